#pragma once

#include "Pedid/AMDDisplayLibrary.h"
#include "Pedid/DeviceOutput.h"
#include "Pedid/Edid.h"

namespace pedid
{

class AMDGraphicsCard;

//==============================================================================
/**
    One connector of an AMD board. Made and owned by its AMDGraphicsCard; holds its own library
    context.

    The output is plugged when a real display is connected and forced when the driver emulates a
    display from a forced EDID; the current EDID is the one in effect (forced or read), the default
    EDID the real display's. Its mode lies in the card's display arrangement and exists only while
    a mapped display belongs to the connector ("actived"): without it the getters of the mode give
    0 and its setters fail with their own texts.
*/
class AMDDeviceOutput  : public DeviceOutput
{
public:
    /** display: the mapped display of the connector, or none; adapterIndex: the index its
        connection calls use (the display's logical adapter, else the card's); mode: its record in
        the card's arrangement, or none. */
    AMDDeviceOutput (AMDDisplayLibrary& library, AMDGraphicsCard& card, const adl::DevicePort& port,
                     adl::Mode* mode, bool canForceEdid, const adl::DisplayInfo* display, int adapterIndex);

    /** Destroys the context when releaseContext() has not. */
    ~AMDDeviceOutput() override;

    /** Creates the context and reads the connector's state, EDIDs, connection data and supported
        connections; false when one of them fails (the supported connections excepted). */
    bool initialize();

    /** Refreshes and re-reads the connector's state, and the default EDID when plugged. */
    bool update();

    /** The card's next load gives the output its display, adapter index and mode. */
    void attach (const adl::DisplayInfo* display, int adapterIndex, adl::Mode* mode);

    /** Re-reads the mode from the driver; true without a mode. "Error in the update of the new
        values settings." on failure. */
    bool rereadMode (juce::String& error);

    /** Destroys the output's context; the library's code (0 when it is gone). */
    int releaseContext();

    //==============================================================================
    /** The connector index. */
    int getIndex() override                     { return port.iConnectorIndex; }
    bool canForceEdid() override                { return canForce; }
    bool hasForcedEdid() override               { return forced; }
    bool isPlugged() override                   { return plugged; }

    /** 0 for none, else the library's connection type plus one (1 to 14). */
    int getConnectionType() override            { return connectionType; }

    /** The link properties of the current connection, 0 where the connection type does not
        support them. */
    int getNumberOfLanes() override;
    int getBitRate() override;
    int getOutputBandwidth() override;
    int getLinkColorDepth() override;

    /** Chooses the emulated connection (types 1 to 14) and its link properties; they reach the
        driver with the next forceEdid(). */
    bool setConnection (int type, int lanes, int bitRate, int bandwidth, int colorDepth,
                        juce::String& error) override;

    bool getEdid (Edid& result) override;
    bool getDefaultEdid (Edid& result) override;

    Position getPosition() override;
    Resolution getResolution() override;
    bool setResolution (uint64_t width, uint64_t height, juce::String& error) override;
    int getColorDepth() override;
    float getRefreshRate() override;
    bool setRefreshRate (float rate, juce::String& error) override;
    int getOrientation() override;
    bool setOrientation (int orientation, juce::String& error) override;

    /** From the default EDID's preferred timing and range limits. */
    Resolution getNativeResolution() override;
    float getNativeRefreshRate() override;
    int getMaximumPixelClock() override;

    /** From the modes of the current EDID. */
    bool getSupportedRefreshRates (std::set<float>& rates) override;
    bool getResolutionsAtRefreshRate (float rate, std::vector<Resolution>& resolutions) override;
    bool getSupportedModes (std::vector<DisplayMode>& modes) override;

    /** The current EDID's name. */
    juce::String getName() override;

    /** Makes the driver present this EDID (at most 1024 bytes) on the connector with the chosen
        connection, then updates the card. emulationMode: 0 off, 1 while a display is connected,
        2 while none is, anything else always. On failure the current EDID stays. */
    bool forceEdid (const Edid& edid, juce::String& error, int emulationMode) override;

    /** Ends the emulation and returns to the display's own EDID, then updates the card; true and
        nothing done when no EDID is forced. */
    bool removeForcedEdid (juce::String& error) override;

    bool setPrimary (juce::String& error) override;
    bool setMode (const DisplayMode& mode, juce::String& error) override;
    bool setResolutionAndRefreshRate (Resolution resolution, float rate, juce::String& error) override;

    /** Moves the output in the card's arrangement only: the driver sees it with the card's
        applyDisplaySettings(). */
    bool setPosition (int x, int y, juce::String& error) override;

private:
    bool readState();
    bool readDefaultEdid();
    bool applyMode (juce::String& error);
    int getLinkProperty (int bit, int value) const;
    void restoreConnectionEdid();

    AMDDisplayLibrary& library;
    AMDGraphicsCard& card;
    adl::Context context = nullptr;
    bool initialised = false;
    int adapterIndex;
    adl::DevicePort port;
    bool canForce;
    bool forced = false;
    bool plugged = false;
    Edid currentEdid;
    Edid defaultEdid;
    int connectionType = 0;
    bool hasDisplay = false;
    adl::DisplayInfo display {};
    adl::ConnectionData connectionData {};
    adl::SupportedConnections supportedConnections {};
    adl::Mode* mode = nullptr;

    JUCE_DECLARE_NON_COPYABLE (AMDDeviceOutput)
};

} // namespace pedid
