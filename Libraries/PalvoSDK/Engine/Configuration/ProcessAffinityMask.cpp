/*
 * Registers the processor mask as a class of its own derived from MemorySize, with no variables
 * added.
 */
#include "PalvoSDK/Engine/Configuration/ProcessAffinityMask.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (ProcessAffinityMask)

ProcessAffinityMaskClass::ProcessAffinityMaskClass()
    : CppClassOf ({ "MemorySize", false, {} })
{
}

} // namespace palvo
