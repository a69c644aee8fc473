/*
 * Makes the device factories of an engine enumerate their devices again, either when the message
 * is executed or when refreshEnumerations is called directly with an engine.
 */
#include "PalvoSDK/Engine/Device/RefreshDeviceEnumerationMessage.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

void RefreshDeviceEnumerationMessage::execute (zek::ExecutionContext&)
{
    if (auto* engine = findEngine (*this))
        refreshEnumerations (*engine);
}

void RefreshDeviceEnumerationMessage::refreshEnumerations (Engine& engine)
{
    // The null test comes first in the condition, so an empty slot is skipped before
    // enumeratesDevices is asked. The count is read again on each turn.
    for (int i = 0; i < engine.deviceFactories.getNumElements(); ++i)
        if (auto* factory = engine.deviceFactories.getTypedElement (i); factory != nullptr && factory->enumeratesDevices())
            factory->refreshEnumeration (engine);
}

PALVO_DEFINE_STATIC_CLASS (RefreshDeviceEnumerationMessage)

RefreshDeviceEnumerationMessageClass::RefreshDeviceEnumerationMessageClass() : CppClassOf ({ "Message", false, {}, {} }) {}

} // namespace palvo
