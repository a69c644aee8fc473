/*
 * Passes messages injected by a player on to registered listeners and to the device's own
 * handling. One recursive lock guards the listener list and stays held for the whole delivery, so
 * adding, removing and counting from another thread wait until a message has been fully handled.
 * The rest finds such a device in an engine and describes the device and its factory to the class
 * system.
 */
#include "PalvoSDK/Engine/Device/MidiFilesControlDevice.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"

#include <algorithm>

namespace palvo
{

void MidiFilesControlDevice::sendMidiMessage (const juce::MidiMessage&)
{
}

void MidiFilesControlDevice::addMidiListener (MidiListener* listener)
{
    if (listener == nullptr)
        return;

    const std::lock_guard<std::recursive_mutex> lock (listenersLock);

    // A second entry would make the listener receive each message twice.
    if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void MidiFilesControlDevice::removeMidiListener (MidiListener* listener)
{
    // When another thread is injecting, this waits for it, so after the return that injection no
    // longer calls the listener. Removing an unknown listener changes nothing.
    const std::lock_guard<std::recursive_mutex> lock (listenersLock);
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

int MidiFilesControlDevice::getNumMidiListeners() const
{
    const std::lock_guard<std::recursive_mutex> lock (listenersLock);
    return (int) listeners.size();
}

void MidiFilesControlDevice::injectMidiMessage (const juce::MidiMessage& message)
{
    // The mutex is recursive, so a callback may add or remove listeners on this thread without
    // blocking itself. One added during the walk is not in the copy and first hears the next
    // message.
    const std::lock_guard<std::recursive_mutex> lock (listenersLock);

    // A listener may remove itself from its callback: walk a copy, and skip whoever left meanwhile.
    const auto walked = listeners;

    for (auto* listener : walked)
        if (std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
            listener->handleIncomingMidiMessage (nullptr, message);

    handleMidiMessage (message);
}

MidiFilesControlDevice* MidiFilesControlDevice::findInEngine (const zek::Object& object)
{
    // dynamic_cast yields null for a null element as well as for another kind of device, so both
    // are passed over.
    if (auto* engine = findEngine (object))
        for (int i = 0; i < engine->devices.getNumElements(); ++i)
            if (auto* device = dynamic_cast<MidiFilesControlDevice*> (engine->devices.getTypedElement (i)))
                return device;

    return nullptr;
}

PALVO_DEFINE_STATIC_CLASS (MidiFilesControlDevice)
PALVO_DEFINE_STATIC_CLASS (MidiFilesControlDeviceFactory)

MidiFilesControlDeviceClass::MidiFilesControlDeviceClass()
    : CppClassOf ({ "MidiControlDevice", false, { { "secret", "true" } }, {} })
{
}

MidiFilesControlDeviceFactoryClass::MidiFilesControlDeviceFactoryClass()
    : CppClassOf ({ "SingleDeviceFactory", false,
                    { { "deviceClass", "MidiFilesControlDevice" },
                      { "deviceIdentifier", "\"Midi Files\"" },
                      { "secret", "true" } },
                    {} })
{
}

} // namespace palvo
