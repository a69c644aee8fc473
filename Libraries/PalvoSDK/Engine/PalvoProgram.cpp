#include "PalvoSDK/Engine/PalvoProgram.h"

namespace palvo
{

PalvoProgramClass::PalvoProgramClass()
    : CppClassOf ({ "Program", true, {}, {} })
{
}

} // namespace palvo
