/*
 * Registers the meta-class under MultiLineString, with both attributes switched off.
 */
#include "Zek/Atomic/SourceCode.h"

namespace zek
{

SourceCodeClass::SourceCodeClass()
    : CppClassOf ({ "MultiLineString", false, { { "displayInParameters", "false" }, { "animatable", "false" } } })
{
}

} // namespace zek
