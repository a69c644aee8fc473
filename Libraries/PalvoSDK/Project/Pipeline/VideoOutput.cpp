/*
 * Ties a pipeline source to a video output device and lets the device selector drive the element's
 * status, default name and dependencies. The selector is handled first in each override, and what
 * is left goes to Element.
 */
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

VideoOutputDevice* VideoOutput::getOutputDevice()
{
    // Null both when the selector yields no device and when the device is of another type.
    return dynamic_cast<VideoOutputDevice*> (outputDevice.getDevice());
}

bool VideoOutput::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // Compared by address, so this holds for this output's own selector and not for another object
    // of the same class.
    if (&variable == &outputDevice)
        return false;

    return Element::isVariableEditable (variable, declarator);
}

void VideoOutput::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    // getDefaultName() reads the selector's device name, so the selector has to be declared for a
    // change of device to reach the name. The cast is needed because this method is const.
    declarator.declareDependency (const_cast<VideoOutputDeviceSelector&> (outputDevice));
    Element::declareVariableDependencies (declarator);
}

bool VideoOutput::checkStatus (zek::SuccessStatus& status)
{
    // Returning at once keeps the element's check from running over the selector's message in
    // status.
    if (! outputDevice.checkStatus (getEngine(), status, true))
        return false;

    return Element::checkStatus (status);
}

juce::String VideoOutput::getDefaultName() const
{
    const auto deviceName = outputDevice.deviceName.get();
    return deviceName.isNotEmpty() ? deviceName : Element::getDefaultName();
}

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
