#include "PalvoSDK/Project/Pipeline/VideoOutput.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

VideoOutput::VideoOutput()
{
    outputDevice.setParent (this);
    source.setParent (this);
}

VideoOutput::~VideoOutput() = default;

bool VideoOutput::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "device")
        return importer.importObject (outputDevice);

    return Element::loadVariable (importer, name);
}

PALVO_DEFINE_STATIC_CLASS (VideoOutput)

VideoOutputClass::VideoOutputClass()
    : CppClassOf ({ "Element", false, { { "mainValue", "\"source\"" }, { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (VideoOutput, source, "PipelineSourceWeakPointer", false),
                      ZEK_VARIABLE (VideoOutput, outputDevice, "VideoOutputDeviceSelector", false) } })
{
}

} // namespace palvo
