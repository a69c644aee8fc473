/*
 * Carries one controller change, with the identifier and the value owned by the message and the
 * source device held weakly. When the device no longer resolves, executing the message does
 * nothing and its text merely lacks the device name. The constructor makes the message the parent
 * of its four variables, so that they belong to its object tree.
 */
#include "PalvoSDK/Engine/Device/ControlEventMessage.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ControlEventMessage::ControlEventMessage()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &device, &controllerIdentifier, &value, &timestamp })
        variable->setParent (this);
}

void ControlEventMessage::execute (zek::ExecutionContext&)
{
    if (auto* source = device.get())
        source->handleMirroringMessage (*this);
}

juce::String ControlEventMessage::toString() const
{
    juce::String text;

    if (auto* source = const_cast<zek::WeakPointer<ControlDevice>&> (device).get())
        text << source->getName() << " ";

    const auto identifierText = controllerIdentifier.get() != nullptr ? controllerIdentifier.get()->toString() : juce::String();
    const auto valueText = value.get() != nullptr ? value.get()->toString() : juce::String();
    text << identifierText;

    // The sign needs a text on both sides: "7" and "0.5" give "7=0.5", while an empty value leaves
    // just "7".
    if (identifierText.isNotEmpty() && valueText.isNotEmpty())
        text << "=";

    return text + valueText;
}

PALVO_DEFINE_STATIC_CLASS (ControlEventMessage)

ControlEventMessageClass::ControlEventMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (ControlEventMessage, device, "WeakPointer(ControlDevice)", false),
                      ZEK_VARIABLE (ControlEventMessage, controllerIdentifier, "OwnedPointer(ControllerIdentifier)", false),
                      ZEK_VARIABLE (ControlEventMessage, value, "ObjectOwnedPointer", false),
                      ZEK_VARIABLE (ControlEventMessage, timestamp, "Seconds", false) } })
{
}

} // namespace palvo
