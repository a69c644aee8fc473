#pragma once

#include "Pedid/ConcreteGraphicsEnvironment.h"
#include "Pedid/native/LinuxGraphicsCard.h"

#include <memory>
#include <vector>

namespace pedid
{

//==============================================================================
/**
    The platform back-end on Linux: the kernel's DRM cards and connectors, placed on the desktop by
    the X server's RandR extension. It only reads.

    - Each folder cardN of the DRM root (not the connectors cardN-*) is a card, in the order of N,
      named "<vendor> <device id> (<driver>)", e.g. "AMD 73BF (amdgpu)": the vendor is "AMD",
      "NVIDIA" or "Intel" for their PCI vendor ids, else the id in 4 hexadecimal digits; the device
      id has 4 upper-case hexadecimal digits; the driver is the name of the device's driver link.
      Its operating-system identifier is the PCI slot (the name of its device link, e.g.
      "0000:03:00.0") and its index N. Memory comes from the driver's mem_info_vram_* (dedicated)
      and mem_info_gtt_* (shared) attributes where it has them, else 0.
    - Its connectors cardN-<connector> are its outputs, in natural order of their names: plugged
      when their status reads "connected", with their EDID. An output whose RandR output has the
      connector's name (e.g. "DP-1") takes that output's position, resolution, rate and rotation;
      the others stay at (0, 0) with no resolution.
    - Without a DRM card, an X server gives one card "X screen N" whose outputs are the RandR
      monitors in the order the server lists them, each plugged.
    - Without either, the environment has no card; initialize still succeeds.

    The DRM root and the X display are given at construction (defaults: "/sys/class/drm" and the
    display $DISPLAY names). Each initialize opens its own connection to the X server and closes it
    before returning. Used by one thread, like every environment.
*/
class LinuxConcreteGraphicsEnvironment final : public ConcreteGraphicsEnvironment
{
public:
    static constexpr const char* defaultDrmRoot = "/sys/class/drm";

    /** An empty display name stands for the display $DISPLAY names. */
    explicit LinuxConcreteGraphicsEnvironment (juce::File drmRoot = juce::File (defaultDrmRoot),
                                               juce::String displayName = {});
    ~LinuxConcreteGraphicsEnvironment() override;

    /** Reads the cards and their outputs anew; never fails and never writes error. */
    bool initialize (juce::String& error) override;

    /** Deletes the cards; true (there is no library to release). */
    bool shutdown() override;

    size_t getNumberOfGraphicsCards() override;
    GraphicsCard* getGraphicsCard (size_t index) override;

    /** The card's name for a PCI vendor and device id and a driver (see the class). */
    static juce::String makeCardName (int64_t vendorId, int64_t deviceId, const juce::String& driver);

private:
    juce::File drmRoot;
    juce::String displayName;
    std::vector<std::unique_ptr<LinuxGraphicsCard>> cards;
};

} // namespace pedid
