#include "PalvoSDK/Engine/PalvoProgram.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PalvoProgram::PalvoProgram (const juce::String& programName, const juce::String& branchName)
    : zek::Program (programName, branchName)
{
    renderingService.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (PalvoProgram)

PalvoProgramClass::PalvoProgramClass()
    : CppClassOf ({ "Program", true, {}, { ZEK_VARIABLE (PalvoProgram, renderingService, "OwnedPointer(RenderingService)", false) } })
{
}

} // namespace palvo
