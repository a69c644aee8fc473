// Restores arbitrary State text, as a preferences file holds it, as the snapshot of a device's
// settings, and reads it as the machine of a remote device. Whatever the text says, the device keeps
// its identifier and its read-only state, a snapshot taken after the restore restores to the same
// settings, and a machine prints as the port alone exactly when it has no host name.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"
#include "Zek/Network/NetworkAddress.h"

#include <cstdlib>

namespace
{
    /** A device with settings of several kinds and a read-only one. */
    class FuzzSnapshotDevice : public palvo::ControlDevice
    {
    public:
        FuzzSnapshotDevice()
        {
            for (auto* variable : std::initializer_list<zek::Object*> { &gain, &label, &enabled, &rate, &address, &level })
                variable->setParent (this);
        }

        zek::Integer gain;
        zek::StringObject label;
        zek::Boolean enabled;
        zek::Rational rate;
        zek::NetworkAddress address;
        zek::Integer level;
    };

    class FuzzSnapshotDeviceClass : public zek::CppClassOf<FuzzSnapshotDevice, FuzzSnapshotDeviceClass>
    {
    public:
        FuzzSnapshotDeviceClass()
            : CppClassOf ({ "ControlDevice", false, {},
                            { ZEK_VARIABLE (FuzzSnapshotDevice, gain, "Integer", false),
                              ZEK_VARIABLE (FuzzSnapshotDevice, label, "String", false),
                              ZEK_VARIABLE (FuzzSnapshotDevice, enabled, "Boolean", false),
                              ZEK_VARIABLE (FuzzSnapshotDevice, rate, "Rational", false),
                              ZEK_VARIABLE (FuzzSnapshotDevice, address, "NetworkAddress", false),
                              ZEK_VARIABLE (FuzzSnapshotDevice, level, "Integer", true) } }) {}
    };

    const zek::LibraryRegistration fuzzRegistrations[] = { zek::registerClass<FuzzSnapshotDeviceClass> ("FuzzSnapshotDevice") };

    class FuzzSnapshotLibrary : public zek::Library
    {
    public:
        FuzzSnapshotLibrary()                           { addRegistrations (fuzzRegistrations); }
        juce::String getLibraryName() const override    { return "DeviceSnapshotFuzzer"; }
    };

    void initialiseOnce()
    {
        static const bool initialised = []
        {
            palvo::fuzz::initialiseSdkObjectModelOnce();
            zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<FuzzSnapshotLibrary>());
            return true;
        }();
        juce::ignoreUnused (initialised);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    initialiseOnce();

    const auto text = zek::fuzz::inputAsText (data, size, 1u << 14);

    if (! text.has_value())
        return 0;

    zek::ToStringExecutionContext context;
    const auto state = zek::State::readFromText (context, *text, "fuzz");

    if (state == nullptr)
        return 0;

    palvo::ControlDeviceConfiguration configuration;
    zek::StateObject::setState (configuration.deviceVariables, state, false);

    auto* cls = zek::findClass ("FuzzSnapshotDevice");
    palvo::fuzz::ObjectHandle made (cls != nullptr ? cls->createObject() : nullptr);
    auto* device = dynamic_cast<FuzzSnapshotDevice*> (made.get());

    if (device == nullptr)
        std::abort();

    auto* identifier = new palvo::StringDeviceIdentifier ("Fuzz", "Pad");
    device->identifier.set (identifier, false);
    juce::ignoreUnused (configuration.loadDeviceVariables (*device));

    if (device->identifier.get() != identifier || identifier->toString() != "Pad" || device->level.getValue() != 0
         || device->initialized.getValue() || ! device->status.isSuccess())
        std::abort();

    // What was restored survives its own snapshot.
    configuration.saveDeviceVariables (*device, false);
    palvo::fuzz::ObjectHandle second (cls->createObject());
    auto* restored = dynamic_cast<FuzzSnapshotDevice*> (second.get());

    if (restored == nullptr)
        std::abort();

    restored->identifier.set (new palvo::StringDeviceIdentifier ("Fuzz", "Pad"), false);

    if (! configuration.loadDeviceVariables (*restored) || ! restored->equalsIgnoringReadOnly (*device, false))
        std::abort();

    palvo::RemoteMachineSelector machine;
    zek::loadObjectFromState (machine, context, state, false);

    if ((machine.hostName.get().isEmpty()) != (machine.toString() == juce::String (machine.port.getValue())))
        std::abort();

    return 0;
}
