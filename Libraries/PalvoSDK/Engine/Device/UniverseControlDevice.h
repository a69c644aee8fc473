#pragma once

#include "PalvoSDK/Engine/Device/Device.h"

namespace palvo
{

//==============================================================================
/**
    A control device that exchanges lighting-control universes (frames of up to 512 channels addressed
    by a universe number) with a network, and makes each universe (UniverseControllerIdentifier), or
    each channel of one (UniverseComponentControllerIdentifier), a controller of the engine. Nothing
    declared of its own. Abstract: the concrete interfaces (Art-Net, sACN...) bring the protocol.

    It merges events: several values pushed for one universe or channel within a frame are published
    as one event carrying the latest value.
*/
class UniverseControlDevice : public ControlDevice
{
public:
    /** True: only the latest value of a controller waits for the frame. */
    bool canMergeEvents (const ControllerIdentifier& identifier, const zek::Object& value, double time) const override;

    /** The number of universe ports the interface has; 1 here. */
    virtual int getNumPorts() const;
    /** The interface's description of its ports, owned by the device; none here. */
    virtual zek::Object* getPortsDescription() const;
    /** Whether the device may send now: open, not muted, and either there is no engine configuration
        or its general `outputStatus` is active. The thread that owns the device. */
    virtual bool isSendingEnabled() const;
    /** Sends the bytes of universe (at most 512) to the network; false when it could not. */
    virtual bool sendUniverse (juce::uint16 universe, const juce::uint8* bytes, int numBytes) = 0;
    /** Re-reads which universes the network offers (after a change of network settings). */
    virtual void refreshUniverses() = 0;

    /** The most channels a universe carries. */
    static constexpr int maxChannels = 512;

    /** Pushes what arrived for universe as one message: one event per channel, channel c taking
        bytes[c] (UniverseComponentControllerIdentifier, PositiveInteger8Bits). Only the first
        maxChannels of numBytes count; nothing for null bytes or numBytes below 1. For the device's
        receiving thread; any thread. */
    void pushUniverse (juce::uint16 universe, const juce::uint8* bytes, int numBytes);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UniverseControlDevice" (base "ControlDevice", abstract). */
class UniverseControlDeviceClass : public zek::CppClassOf<UniverseControlDevice, UniverseControlDeviceClass>
{ public: UniverseControlDeviceClass(); };

} // namespace palvo
