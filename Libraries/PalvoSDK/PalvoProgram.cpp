/*
 * Describes an abstract meta-class based on "Program" that adds no variables.
 */
#include "PalvoSDK/PalvoProgram.h"

namespace palvo
{

PalvoProgramClass::PalvoProgramClass()
    : CppClassOf ({ "Program", true, {}, {} })
{
}

} // namespace palvo
