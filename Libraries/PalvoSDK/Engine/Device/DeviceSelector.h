#pragma once

#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "Zek/Core/View.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class Engine;

//==============================================================================
/**
    The value through which an element, a cue or an output names the device it works with: on this
    machine, the name of a device configuration of the engine; on another machine, a device name
    there. Its reflected state is exactly a remote device identifier's (`factory`, `machine`,
    `deviceName`), so it compares equal to the identifier of the proxy device the engine makes for it.
    A new selector names nothing on this machine.

    The configuration and the device it finds are cached behind two invalidators, views that mark
    their cache stale when an object it was computed from changes: nothing is walked while nothing
    changed. A selector naming another machine registers itself, on the rendering thread, in the
    engine's `pendingDeviceSelectors`, so that the engine makes the proxy; it never removes itself.

    Used on the thread that owns its object space; nothing throws, lookups answer null.
*/
class DeviceSelector : public RemoteDeviceIdentifier
{
public:
    DeviceSelector();
    ~DeviceSelector() override;

    /** Marks its cache stale on any change of an object it observes; as a declarator, observes each
        object declared. Owned by the selector it serves. */
    class Invalidator : public zek::ViewVariableDependenciesDeclarator
    {
    public:
        explicit Invalidator (DeviceSelector& ownerSelector) : owner (ownerSelector) {}

        void objectChanged (zek::Object&, zek::Object&) override    { invalid = true; }

        DeviceSelector& owner;
        bool invalid = true;
    };

    /** The invalidator of the cached configuration. */
    class CachedConfigurationInvalidator : public Invalidator { public: using Invalidator::Invalidator; };
    /** The invalidator of the cached device. */
    class CachedDeviceInvalidator : public Invalidator { public: using Invalidator::Invalidator; };

    //==============================================================================
    /** The class a selected device must inherit from: Device here, the device kind in a typed selector. */
    virtual zek::Class* getDeviceClass() const;
    /** Whether deviceClass inherits from getDeviceClass. */
    virtual bool acceptsDeviceClass (zek::Class* deviceClass) const;
    /** acceptsDeviceClass of the object's class. */
    virtual bool acceptsDevice (zek::Object& object) const;

    /** Whether the selector names a device: a device name is set. */
    bool isSet() const                              { return deviceName.get().isNotEmpty(); }

    /** The configuration of engine named `deviceName` (whatever its device class), or null. Cached
        until the configuration, the vector that holds it or (when none is found) the engine
        configuration changes. */
    DeviceConfiguration* getConfiguration (Engine& engine);
    /** The selected device: on this machine, the bound device of the configuration when its class is
        accepted; on another machine, the engine's device whose identifier equals the selector (its
        proxy). Null when none, or when no engine is reachable (the caches then stay stale). */
    Device* getDevice();
    /** Whether the selected device is usable. When not, an error saying why is set in status and
        false returned. engine may be null (found from the selector). With reportEmptySelection, a
        selector naming nothing is an error ("No selected " + the device class's friendly name). */
    bool checkStatus (Engine* engine, zek::SuccessStatus& status, bool reportEmptySelection);

    /** Sets `factory` (notifying) to the name of the factory of proxies of the device class: "Remote "
        and the class's friendly name cut before its first " Device". */
    void updateFactoryName();
    /** Names nothing on this machine (notifying). */
    void clear();
    /** Selects what identifier designates: nothing for null; a remote identifier's machine and device
        name; else, on this machine, the name of the configuration bound to the engine's device of
        that identifier (cleared when the engine or that device is missing). */
    void setFromIdentifier (const DeviceIdentifier* identifier);
    /** setFromIdentifier with the device's identifier (null for no device). */
    void setFromDevice (Device* device);
    /** Copies newMachine (unless it is `machine` itself) and sets the device name, notifying. */
    void setMachineAndDeviceName (const RemoteMachineSelector& newMachine, const juce::String& newDeviceName);
    /** Selects the first configuration of the engine whose bound device is accepted; nothing changes
        when there is none (or no engine). */
    void selectFirstCompatibleDevice();

    //==============================================================================
    /** The bare device name on this machine; else the machine's text, " - " and the device name. */
    juce::String toString() const override;
    /** The default name (that of the variable holding it), not the identifier's text. */
    juce::String getName() const override           { return zek::Object::getName(); }
    /** A string State names that device configuration on this machine; anything else loads as usual. */
    bool load (zek::ObjectImporter& importer) override;
    /** Every change invalidates both caches; a change of the host name or the device name registers
        the selector with the engine (see the class comment). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Rewrites `factory` from the device class, then attaches as usual. */
    void attachVariables() override;
    /** `factory` is hidden. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;

private:
    zek::WeakPointer<DeviceConfiguration> cachedConfiguration;
    CachedConfigurationInvalidator configurationInvalidator { *this };
    zek::WeakPointer<Device> cachedDevice;
    CachedDeviceInvalidator deviceInvalidator { *this };

    void registerWithEngine (bool addToSet);
};

/** A selector of devices of the class T. Not reflected itself. */
template <class T>
class TypedDeviceSelector : public DeviceSelector
{
public:
    zek::Class* getDeviceClass() const override     { return T::getStaticClass(); }
};

/** Selects a clock device. */
class ClockDeviceSelector : public TypedDeviceSelector<ClockDevice>
{ public: static zek::Class* getStaticClass() noexcept; };

/**
    Selects a control device. Placed under a controller identifier (its parent, or the nearest
    ancestor that is one), it accepts only the devices whose class names an identifier class
    ("controllerIdentifier") from which that identifier's class inherits.
*/
class ControlDeviceSelector : public TypedDeviceSelector<ControlDevice>
{
public:
    /** The class test of every selector, then the controller identifier test above. */
    bool acceptsDevice (zek::Object& object) const override;
    /** The controller identifier the selector stands under: its parent or the nearest ancestor
        that is one; null when none. */
    ControllerIdentifier* findControllerIdentifier() const;

    static zek::Class* getStaticClass() noexcept;
};

/** Selects a control device of a universe. The controller identifier test of ControlDeviceSelector
    does not apply to it. */
class UniverseControlDeviceSelector : public TypedDeviceSelector<ControlDevice>
{
public:
    /** Whether deviceClass inherits from the class registered as "UniverseControlDevice", or from the
        one registered as "RemoteControlDevice" (the proxy of another machine's control device, which
        a plug-in may bring). */
    bool acceptsDeviceClass (zek::Class* deviceClass) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** Selects a MIDI control device (MidiControlDevice). */
class MidiControlDeviceSelector : public ControlDeviceSelector
{
public:
    zek::Class* getDeviceClass() const override;
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "DeviceSelector" (base "RemoteDeviceIdentifier", nothing of its own). */
class DeviceSelectorClass : public zek::CppClassOf<DeviceSelector, DeviceSelectorClass>
{ public: DeviceSelectorClass(); };
/** The meta-class "ClockDeviceSelector" (base "DeviceSelector"). */
class ClockDeviceSelectorClass : public zek::CppClassOf<ClockDeviceSelector, ClockDeviceSelectorClass>
{ public: ClockDeviceSelectorClass(); };
/** The meta-class "ControlDeviceSelector" (base "DeviceSelector"). */
class ControlDeviceSelectorClass : public zek::CppClassOf<ControlDeviceSelector, ControlDeviceSelectorClass>
{ public: ControlDeviceSelectorClass(); };
/** The meta-class "UniverseControlDeviceSelector" (base "DeviceSelector"). */
class UniverseControlDeviceSelectorClass : public zek::CppClassOf<UniverseControlDeviceSelector, UniverseControlDeviceSelectorClass>
{ public: UniverseControlDeviceSelectorClass(); };
/** The meta-class "MidiControlDeviceSelector" (base "DeviceSelector"). */
class MidiControlDeviceSelectorClass : public zek::CppClassOf<MidiControlDeviceSelector, MidiControlDeviceSelectorClass>
{ public: MidiControlDeviceSelectorClass(); };

} // namespace palvo
