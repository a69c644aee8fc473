/*
 * Declares the String-based class whose parameter row is given a larger height.
 */
#include "Zek/Atomic/MultiLineString.h"

namespace zek
{

MultiLineStringClass::MultiLineStringClass()
    : CppClassOf ({ "String", false, { { "friendlyName", "\"Multi-line Text\"" }, { "heightWhenUsedInParameterRow", "100" } } })
{
}

} // namespace zek
