#pragma once

#include "Pedid/DisplayMode.h"
#include "Pedid/Position.h"
#include "Pedid/Resolution.h"

#include <juce_core/juce_core.h>

#include <set>
#include <vector>

namespace pedid
{

class Edid;

//==============================================================================
/**
    One display output (connector) of a graphics card as a back-end sees it. Back-ends derive from
    it; an operation a back-end lacks keeps the base answer given here: queries answer 0, false or
    nothing, and the operations that change something answer false with "not supported" written
    into error.

    Owned by its GraphicsCard and used on its environment's thread only.
*/
class DeviceOutput
{
public:
    /** Connection types of getConnectionType() and setConnection(): 0 is none, 1 to 14 the display
        library's connector kinds. */
    static constexpr int noConnection = 0;

    virtual ~DeviceOutput();

    /** The back-end's number of the output. */
    virtual int getIndex() = 0;

    /** True when an EDID can be forced on this output; base false. */
    virtual bool canForceEdid();

    /** True when a forced (emulated) EDID is in effect; base false. */
    virtual bool hasForcedEdid();

    /** True when a display is connected and active; base false. */
    virtual bool isPlugged();

    /** The connector kind (see noConnection); base 0. */
    virtual int getConnectionType();

    /** Link properties; 0 when the connection does not report them (the base). */
    virtual int getNumberOfLanes();
    virtual int getBitRate();
    virtual int getOutputBandwidth();
    virtual int getLinkColorDepth();

    /** Emulates a connection of a kind with these link properties; base: "not supported". */
    virtual bool setConnection (int type, int lanes, int bitRate, int bandwidth, int colorDepth, juce::String& error);

    /** Copies the EDID in effect (forced or read) into edid; base: false, edid untouched. */
    virtual bool getEdid (Edid& edid);

    /** Copies the display's own EDID into edid; base: false, edid untouched. */
    virtual bool getDefaultEdid (Edid& edid);

    /** The output's desktop position. */
    virtual Position getPosition() = 0;

    /** The output's current resolution. */
    virtual Resolution getResolution() = 0;

    /** Base: "not supported". */
    virtual bool setResolution (uint64_t width, uint64_t height, juce::String& error);

    /** Bits per pixel of the current mode; 0 when the back-end cannot tell. */
    virtual int getColorDepth() = 0;

    /** The current refresh rate in hertz; 0 when the back-end cannot tell. */
    virtual float getRefreshRate() = 0;

    /** Base: "not supported". */
    virtual bool setRefreshRate (float rate, juce::String& error);

    /** The rotation of the current mode; 0 when the back-end cannot tell. */
    virtual int getOrientation() = 0;

    /** Base: "not supported". */
    virtual bool setOrientation (int orientation, juce::String& error);

    /** The preferred resolution of the display's own EDID, or the current resolution for back-ends
        without EDIDs. */
    virtual Resolution getNativeResolution() = 0;

    /** The refresh rate of the display's own EDID's preferred timing; 0 without one. */
    virtual float getNativeRefreshRate() = 0;

    /** The display's own EDID's maximum pixel clock in units of 10 kHz; 0 without one. */
    virtual int getMaximumPixelClock() = 0;

    /** Replaces rates with the distinct refresh rates of the EDID's modes; false without an EDID. */
    virtual bool getSupportedRefreshRates (std::set<float>& rates) = 0;

    /** Replaces resolutions with those of the EDID's modes at exactly this rate; false without an EDID. */
    virtual bool getResolutionsAtRefreshRate (float rate, std::vector<Resolution>& resolutions) = 0;

    /** Replaces modes with every mode of the EDID in effect; false without an EDID. */
    virtual bool getSupportedModes (std::vector<DisplayMode>& modes) = 0;

    /** The display's name: its EDID's name, or the operating system's device name. */
    virtual juce::String getName() = 0;

    /** Makes the driver present this EDID; base: "not supported". */
    virtual bool forceEdid (const Edid& edid, juce::String& error, int emulationMode);

    /** Returns to the display's own EDID; base: "not supported". */
    virtual bool removeForcedEdid (juce::String& error);

    /** Makes this output the primary display; base: "not supported". */
    virtual bool setPrimary (juce::String& error);

    /** Forwards the mode's resolution and rate to setResolutionAndRefreshRate; base: "not supported". */
    virtual bool setMode (const DisplayMode& mode, juce::String& error);

    /** Base: "not supported". */
    virtual bool setResolutionAndRefreshRate (Resolution resolution, float rate, juce::String& error);

    /** Moves the output on the desktop; base: "not supported". */
    virtual bool setPosition (int x, int y, juce::String& error);

protected:
    DeviceOutput() = default;

    /** Writes "not supported" into error and answers false. */
    static bool notSupported (juce::String& error);

    /** For outputs that know their EDID's modes: the distinct refresh rates of getSupportedModes(),
        replacing rates; false (rates untouched) when there are no modes to read. */
    bool collectSupportedRefreshRates (std::set<float>& rates);
    /** The same for the resolutions of the modes at exactly this rate. */
    bool collectResolutionsAtRefreshRate (float rate, std::vector<Resolution>& resolutions);

private:
    JUCE_DECLARE_NON_COPYABLE (DeviceOutput)
};

} // namespace pedid
