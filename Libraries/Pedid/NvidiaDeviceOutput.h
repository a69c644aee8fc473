#pragma once

#include "Pedid/DeviceOutput.h"
#include "Pedid/Edid.h"
#include "Pedid/NvidiaDriverInterface.h"

namespace pedid
{

//==============================================================================
/**
    One target of an active display path of an NVIDIA GPU: a display that is connected and shown,
    so it always answers plugged. It reports the path's source mode (position, resolution, colour
    depth) and the name of the EDID the driver gave when the environment was initialised; it knows
    no refresh rate, orientation or mode list, and changes nothing ("not supported"). Owned by its
    NvidiaGraphicsCard; used on the thread that owns the environment.
*/
class NvidiaDeviceOutput : public DeviceOutput
{
public:
    /** edid is empty when the driver gave none. */
    NvidiaDeviceOutput (uint32_t outputId, const nvapi::SourceModeInfo& sourceMode, Edid edid);
    ~NvidiaDeviceOutput() override;

    /** The driver's output identifier (a mask with one bit set). */
    int getIndex() override;
    bool isPlugged() override;

    Position getPosition() override;
    Resolution getResolution() override;
    int getColorDepth() override;
    float getRefreshRate() override;
    int getOrientation() override;
    Resolution getNativeResolution() override;
    float getNativeRefreshRate() override;
    int getMaximumPixelClock() override;
    bool getSupportedRefreshRates (std::set<float>& rates) override;
    bool getResolutionsAtRefreshRate (float rate, std::vector<Resolution>& resolutions) override;
    bool getSupportedModes (std::vector<DisplayMode>& modes) override;

    /** The name of the EDID ("<No EDID>" without one). */
    juce::String getName() override;

    /** The EDID the driver gave for this output (its first 256 bytes), empty when it gave none.
        getEdid and getDefaultEdid keep the base's answer: this back-end reads EDIDs, it does not
        manage them. */
    const Edid& getDriverEdid() const noexcept { return edid; }

private:
    Edid edid;
    uint32_t outputId = 0;
    nvapi::SourceModeInfo sourceMode {};

    JUCE_DECLARE_NON_COPYABLE (NvidiaDeviceOutput)
};

} // namespace pedid
