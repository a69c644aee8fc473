#pragma once

#include "Pedid/DeviceOutput.h"
#include "Pedid/Edid.h"

namespace pedid
{

//==============================================================================
/**
    One output of the Linux back-end: a DRM connector of a card, or a RandR monitor of an X screen.
    It only reads: every operation that would change a display answers "not supported". Its state
    is the one of the moment the environment was initialised.

    Its name is its EDID's name; an output without an EDID is named after its connector (or its
    RandR monitor), e.g. "HDMI-A-1". Modes, native resolution and rates come from the EDID.
*/
class LinuxDeviceOutput final : public DeviceOutput
{
public:
    /** What the environment found of the output. */
    struct State
    {
        int index = 0;                  ///< the output's place among its card's outputs
        juce::String connectorName;     ///< the connector (e.g. "DP-1") or the RandR monitor's name
        bool plugged = false;
        Edid edid;                      ///< empty when the display gave none
        Position position;
        Resolution resolution;
        int colorDepth = 0;
        float refreshRate = 0.0f;
        int orientation = 0;            ///< degrees: 0, 90, 180 or 270
    };

    explicit LinuxDeviceOutput (State state);

    /** The connector's or monitor's name. */
    const juce::String& getConnectorName() const noexcept { return state.connectorName; }

    int getIndex() override;
    bool isPlugged() override;
    bool getEdid (Edid& edid) override;
    bool getDefaultEdid (Edid& edid) override;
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
    juce::String getName() override;

private:
    State state;
};

} // namespace pedid
