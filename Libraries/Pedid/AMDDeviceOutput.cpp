/*
 * Controls one output port of an AMD card: its connection state, EDIDs, link properties and
 * display mode. initialize() creates the output's own context, reads the plugged and forced flags
 * and, depending on them, the EDIDs and the connection data. connectionData is a working copy that
 * setConnection() and forceEdid() edit and that forceEdid() sends to the library. The mode is a
 * borrowed record, null while the output is not active; setters change it in place and, apart from
 * setPosition(), send it through applyMode(). Forcing or removing an EDID ends with an update of
 * the owning card.
 */
#include "Pedid/AMDDeviceOutput.h"

#include "Pedid/AMDGraphicsCard.h"

#include <algorithm>
#include <cstring>

namespace pedid
{

namespace
{
    /** The EDID of connection data; a size outside what the record can hold is cut to it. */
    Edid edidOfAMDConnection (const adl::ConnectionData& data)
    {
        // The clamp keeps the read inside the record: a negative size gives an empty EDID, and one
        // above maxEdidDataSize is cut to that limit.
        const auto size = juce::jlimit (0, adl::maxEdidDataSize, data.iDataSize);
        return Edid (data.EdidData, (size_t) size);
    }

    /** Puts EDID bytes into connection data; false when they do not fit. */
    bool putAMDConnectionEdid (adl::ConnectionData& data, const void* bytes, size_t size)
    {
        // The size is checked before anything is written, so a refused EDID leaves the record as
        // it was.
        if (size > (size_t) adl::maxEdidDataSize)
            return false;

        // Clearing the whole field first keeps the tail of a longer EDID from surviving behind a
        // shorter one, such as bytes 128 to 255 when 128 bytes replace 256.
        std::memset (data.EdidData, 0, sizeof (data.EdidData));

        if (size > 0)
            std::memcpy (data.EdidData, bytes, size);

        data.iDataSize = (int) size;
        return true;
    }
}

AMDDeviceOutput::AMDDeviceOutput (AMDDisplayLibrary& libraryToUse, AMDGraphicsCard& owner, const adl::DevicePort& devicePort,
                                  adl::Mode* modeInArrangement, bool canForceEdid, const adl::DisplayInfo* mappedDisplay,
                                  int adapter)
    : library (libraryToUse),
      card (owner),
      adapterIndex (adapter),
      port (devicePort),
      canForce (canForceEdid)
{
    attach (mappedDisplay, adapter, modeInArrangement);
}

AMDDeviceOutput::~AMDDeviceOutput()
{
    releaseContext();
}

// Points the output at a new display, adapter and mode without touching its context, flags or
// EDIDs. The display record is copied, or zeroed when there is none, but the mode is kept as a
// pointer: it must stay valid until the next attach().
void AMDDeviceOutput::attach (const adl::DisplayInfo* mappedDisplay, int adapter, adl::Mode* modeInArrangement)
{
    hasDisplay = mappedDisplay != nullptr;
    display = hasDisplay ? *mappedDisplay : adl::DisplayInfo {};
    adapterIndex = adapter;
    mode = modeInArrangement;
}

int AMDDeviceOutput::releaseContext()
{
    return library.destroyContext (context);
}

// Refreshes the forced and plugged flags from the library; when the call fails both keep their
// last values.
bool AMDDeviceOutput::readState()
{
    adl::ConnectionState state {};

    if (AMDDisplayLibrary::call (library.entries().connectionStateGet, context, adapterIndex, port, &state) != 0)
        return false;

    // Index -1 counts as no display at all, so the emulation fields are not looked at.
    if (state.iDisplayIndex == -1)
    {
        forced = false;
        plugged = false;
    }
    else
    {
        // The two flags are independent: emulation mode 2 with status 1 is both forced and
        // plugged, while mode 2 with status 0 is forced with nothing plugged in. Only bit 0 of the
        // status counts.
        forced = state.iEmulationMode >= 1 && state.iEmulationMode <= 3;
        plugged = (state.iEmulationStatus & 1) != 0;
    }

    return true;
}

// Asks for the real data of the port, whereas currentEdid comes from the current data. Keeping
// them apart lets the native values be told from those of a forced EDID.
bool AMDDeviceOutput::readDefaultEdid()
{
    adl::ConnectionData realData {};

    if (AMDDisplayLibrary::call (library.entries().connectionDataGet, context, adapterIndex, port,
                                 (int) adl::queryRealData, &realData) != 0)
        return false;

    defaultEdid = edidOfAMDConnection (realData);
    return true;
}

// The context has to exist before any query, and the flags decide which queries follow: real data
// needs a plugged display, current data a plugged or forced one. After a failure the context is
// left for releaseContext() or the destructor.
bool AMDDeviceOutput::initialize()
{
    if (library.createContext (context) != 0 || ! readState())
        return false;

    if (plugged && ! readDefaultEdid())
        return false;

    if (plugged || forced)
    {
        if (AMDDisplayLibrary::call (library.entries().connectionDataGet, context, adapterIndex, port,
                                     (int) adl::queryCurrentData, &connectionData) != 0)
            return false;

        const auto type = connectionData.iConnectionType;
        // Stored one above the library's number so that 0 can mean no type: library type 0 becomes
        // 1, and a value out of range becomes 0, which forceEdid() refuses.
        connectionType = type >= 0 && type <= adl::lastConnectionType ? type + 1 : 0;
        currentEdid = edidOfAMDConnection (connectionData);
    }

    // Older drivers cannot tell; the link properties then read 0.
    AMDDisplayLibrary::call (library.entries().supportedConnectionsGet, context, adapterIndex, port,
                             &supportedConnections);

    initialised = true;
    return true;
}

bool AMDDeviceOutput::update()
{
    // The library is refreshed first so that readState() sees the present state of the port.
    // currentEdid is not read again here.
    if (AMDDisplayLibrary::call (library.entries().mainControlRefresh, context) != 0 || ! readState())
        return false;

    if (! plugged && ! forced)
        return true;

    // Forced with nothing plugged in: there is no real display to describe, so the default EDID is
    // emptied.
    if (! plugged)
    {
        defaultEdid = Edid();
        return true;
    }

    return readDefaultEdid();
}

//==============================================================================
int AMDDeviceOutput::getLinkProperty (int bit, int value) const
{
    // The type indexes the array of supported properties, so it is range-checked first. A value is
    // passed on only when the library reports that property for the type; otherwise the caller
    // reads 0.
    const auto type = connectionData.iConnectionType;

    if (type < 0 || type >= adl::maxConnectionTypes)
        return 0;

    return (supportedConnections.iSupportedProperties[type] & bit) != 0 ? value : 0;
}

int AMDDeviceOutput::getNumberOfLanes()
{
    return getLinkProperty (adl::propertyNumberOfLanes, connectionData.aConnectionProperties.iNumberOfLanes);
}

int AMDDeviceOutput::getBitRate()
{
    return getLinkProperty (adl::propertyBitRate, connectionData.aConnectionProperties.iBitrate);
}

int AMDDeviceOutput::getOutputBandwidth()
{
    return getLinkProperty (adl::propertyOutputBandwidth, connectionData.aConnectionProperties.iOutputBandwidth);
}

int AMDDeviceOutput::getLinkColorDepth()
{
    return getLinkProperty (adl::propertyColorDepth, connectionData.aConnectionProperties.iColorDepth);
}

// Prepares the cached connection data only; the library receives it when forceEdid() sends the
// record. Callers pass the type counted from 1, as connectionType holds it.
bool AMDDeviceOutput::setConnection (int type, int lanes, int bitRate, int bandwidth, int colorDepth,
                                     juce::String& error)
{
    if (type < 1 || type > adl::lastConnectionType + 1)
    {
        error = "The connector type can't be used.";
        return false;
    }

    const int libraryType = type - 1;
    auto& properties = connectionData.aConnectionProperties;
    properties.iOutputBandwidth = bandwidth;
    properties.iColorDepth = colorDepth;
    properties.iNumberOfLanes = lanes;
    properties.iBitrate = bitRate;

    // Support is asked for again on each call rather than taken from the values read in
    // initialize().
    if (auto code = AMDDisplayLibrary::call (library.entries().supportedConnectionsGet, context, adapterIndex, port,
                                             &supportedConnections))
    {
        error = "Can't verify if the connection type is supported by the graphic card.\n"
              + AMDDisplayLibrary::getMessage (code);
        return false;
    }

    properties.iValidProperties = 0;
    properties.iStereo3DCaps = 0;

    // Type 3 from the caller is library type 2 and is tested with bit 1 << 2 = 4. Both stored
    // types change only after this test has passed.
    if ((supportedConnections.iSupportedConnections & (1 << libraryType)) == 0)
    {
        error = "Provided connection type is not supported on this port.";
        return false;
    }

    connectionData.iConnectionType = libraryType;
    const auto supported = supportedConnections.iSupportedProperties[libraryType];

    // The mask was reset to 0 above, so it ends up with just those of the five bits that the new
    // type supports and nothing left from the previous type.
    for (auto bit : { adl::propertyBitRate, adl::propertyColorDepth, adl::propertyNumberOfLanes,
                      adl::propertyOutputBandwidth, adl::propertyStereo3dCaps })
        if ((supported & bit) != 0)
            properties.iValidProperties |= bit;

    connectionType = type;
    return true;
}

//==============================================================================
bool AMDDeviceOutput::getEdid (Edid& result)
{
    result = currentEdid;
    return true;
}

bool AMDDeviceOutput::getDefaultEdid (Edid& result)
{
    result = defaultEdid;
    return true;
}

Position AMDDeviceOutput::getPosition()
{
    if (mode == nullptr)
        return {};

    return { mode->iXPos, mode->iYPos };
}

Resolution AMDDeviceOutput::getResolution()
{
    if (mode == nullptr)
        return {};

    // Negative sizes are raised to 0 before the cast; -1 would otherwise turn into a huge unsigned
    // number.
    return { (uint64_t) juce::jmax (0, mode->iXRes), (uint64_t) juce::jmax (0, mode->iYRes) };
}

int AMDDeviceOutput::getColorDepth()
{
    return mode != nullptr ? mode->iColourDepth : 0;
}

float AMDDeviceOutput::getRefreshRate()
{
    return mode != nullptr ? mode->fRefreshRate : 0.0f;
}

int AMDDeviceOutput::getOrientation()
{
    return mode != nullptr ? mode->iOrientation : 0;
}

// Edits the borrowed mode and sends it. On success applyMode() reads the mode back, so the getters
// then show what the library reports, which may differ from what was asked for.
bool AMDDeviceOutput::setResolution (uint64_t width, uint64_t height, juce::String& error)
{
    if (mode == nullptr)
    {
        error = "Unable to set resolution, the output is not actived.";
        return false;
    }

    mode->iXRes = (int) width;
    mode->iYRes = (int) height;
    return applyMode (error);
}

bool AMDDeviceOutput::setRefreshRate (float rate, juce::String& error)
{
    if (mode == nullptr)
    {
        error = "Unable to set refresh rate, the output is not actived.";
        return false;
    }

    mode->fRefreshRate = rate;
    return applyMode (error);
}

bool AMDDeviceOutput::setOrientation (int orientation, juce::String& error)
{
    if (mode == nullptr)
    {
        error = "Unable to set orientation, the output is not actived.";
        return false;
    }

    mode->iOrientation = orientation;
    return applyMode (error);
}

bool AMDDeviceOutput::setMode (const DisplayMode& displayMode, juce::String& error)
{
    return setResolutionAndRefreshRate ({ displayMode.width, displayMode.height }, displayMode.refreshRate, error);
}

// Changes size and rate together and applies them once, so the library is not given the new size
// with the old rate in between.
bool AMDDeviceOutput::setResolutionAndRefreshRate (Resolution resolution, float rate, juce::String& error)
{
    if (mode == nullptr)
    {
        error = "Unable to resolution, the output is not actived.";
        return false;
    }

    mode->iXRes = (int) resolution.width;
    mode->iYRes = (int) resolution.height;
    mode->fRefreshRate = rate;
    return applyMode (error);
}

// Only stores the position, without a call to the library. applyMode() sends the whole record, so
// a later change of resolution, rate or orientation on this output carries the position with it.
bool AMDDeviceOutput::setPosition (int x, int y, juce::String& error)
{
    if (mode == nullptr)
    {
        error = "Unable to set position, the output is not actived.";
        return false;
    }

    mode->iXPos = x;
    mode->iYPos = y;
    return true;
}

// Sends the one mode of this output, addressed by the logical adapter and display indices of the
// attached display rather than by adapterIndex.
bool AMDDeviceOutput::applyMode (juce::String& error)
{
    if (AMDDisplayLibrary::call (library.entries().displayModesSet, context, display.displayID.iDisplayLogicalAdapterIndex,
                                 display.displayID.iDisplayLogicalIndex, 1, mode) != 0)
    {
        error = "Error in the application of your settings.";
        return false;
    }

    return rereadMode (error);
}

bool AMDDeviceOutput::rereadMode (juce::String& error)
{
    if (mode == nullptr)
        return true;

    int count = 0;
    adl::Mode* returned = nullptr;
    const auto code = AMDDisplayLibrary::call (library.entries().displayModesGet, context,
                                               display.displayID.iDisplayLogicalAdapterIndex,
                                               display.displayID.iDisplayLogicalIndex, &count, &returned);
    // Handed to its owner before the code is checked, so the error return does not skip the
    // clean-up.
    AMDLibraryArray<adl::Mode> modes (returned);

    if (code != 0)
    {
        error = "Error in the update of the new values settings.";
        return false;
    }

    // Written through the pointer, so others that hold the same record see the values too. With an
    // empty answer the mode stays as it was sent.
    if (modes != nullptr && count > 0)
        *mode = modes.get()[0];

    return true;
}

//==============================================================================
Resolution AMDDeviceOutput::getNativeResolution()
{
    // The native values come from the default EDID, so forcing another one does not by itself
    // change them; the name and the supported modes come from currentEdid and do follow it.
    return defaultEdid.getPreferredResolution();
}

float AMDDeviceOutput::getNativeRefreshRate()
{
    return defaultEdid.getRefreshRate();
}

int AMDDeviceOutput::getMaximumPixelClock()
{
    return defaultEdid.getMaximumPixelClock();
}

bool AMDDeviceOutput::getSupportedModes (std::vector<DisplayMode>& modes)
{
    return currentEdid.getModes (modes);
}

bool AMDDeviceOutput::getSupportedRefreshRates (std::set<float>& rates)
{
    return collectSupportedRefreshRates (rates);
}

bool AMDDeviceOutput::getResolutionsAtRefreshRate (float rate, std::vector<Resolution>& resolutions)
{
    return collectResolutionsAtRefreshRate (rate, resolutions);
}

juce::String AMDDeviceOutput::getName()
{
    return currentEdid.getName();
}

//==============================================================================
void AMDDeviceOutput::restoreConnectionEdid()
{
    // Takes back only the EDID bytes and their size; the connection type and link properties stay
    // as set. The result needs no check: currentEdid is empty, was cut to the record's limit or
    // has already passed the size test in forceEdid().
    putAMDConnectionEdid (connectionData, currentEdid.getData(), (size_t) currentEdid.getSize());
}

// Sends the connection data with the new EDID, then switches emulation on, and finally updates the
// card. currentEdid and forced change only after both library calls have succeeded; until then a
// failure puts the old EDID back into the working copy.
bool AMDDeviceOutput::forceEdid (const Edid& edid, juce::String& error, int emulationMode)
{
    if (! canForce)
    {
        error = "Edid is not supported for this output type.";
        return false;
    }

    if (connectionType == 0)
    {
        error = "The output have no type.";
        return false;
    }

    const auto size = (size_t) edid.getSize();

    if (size == 0 || ! putAMDConnectionEdid (connectionData, edid.getData(), size))
    {
        error = "The edid emulated is not standard (empty or too big).";
        return false;
    }

    // This is a notice, not a failure: the text is set but the work goes on, so the error text can
    // be filled although the answer is true.
    if (edid.getName() == currentEdid.getName())
        error = "It's necessary to change the name before initialize from new value.";

    const auto& entries = library.entries();

    if (auto code = AMDDisplayLibrary::call (entries.connectionDataSet, context, adapterIndex, port, connectionData))
    {
        restoreConnectionEdid();
        error = "Echec to force Edid.\n" + AMDDisplayLibrary::getMessage (code);
        return false;
    }

    // Modes 0 to 2 are passed on as they are and any other number becomes 3, so both -1 and 7 are
    // sent as 3.
    const int sentMode = emulationMode >= 0 && emulationMode <= 2 ? emulationMode : 3;

    if (auto code = AMDDisplayLibrary::call (entries.emulationModeSet, context, adapterIndex, port, sentMode))
    {
        restoreConnectionEdid();
        error = "Echec to force Edid.\n" + AMDDisplayLibrary::getMessage (code);
        return false;
    }

    currentEdid = edid;
    forced = true;
    return card.update (error);
}

bool AMDDeviceOutput::removeForcedEdid (juce::String& error)
{
    if (! canForce)
    {
        error = "Edid is not supported for that output type.";
        return false;
    }

    // Nothing is forced, so this succeeds without a library call and without updating the card.
    if (! forced)
        return true;

    const auto& entries = library.entries();

    // The cached flags may be out of date, and plugged decides below which EDIDs remain, so the
    // state is read again before anything is removed.
    if (AMDDisplayLibrary::call (entries.mainControlRefresh, context) != 0 || ! readState())
    {
        error = "Error to update the output state.";
        return false;
    }

    if (auto code = AMDDisplayLibrary::call (entries.connectionDataRemove, context, adapterIndex, port))
    {
        error = "Error during the remove of forced edid.\n" + AMDDisplayLibrary::getMessage (code);
        return false;
    }

    if (auto code = AMDDisplayLibrary::call (entries.emulationModeSet, context, adapterIndex, port, 0))
    {
        error = "Error during the remove of forced edid.\n" + AMDDisplayLibrary::getMessage (code);
        return false;
    }

    // With no display left there is nothing to describe and both EDIDs become empty.
    if (! plugged)
    {
        currentEdid = Edid();
        defaultEdid = Edid();
    }
    else
    {
        // The override is gone by now, so the current data is taken as the display's own and
        // serves as both the current and the default EDID.
        if (auto code = AMDDisplayLibrary::call (entries.connectionDataGet, context, adapterIndex, port,
                                                 (int) adl::queryCurrentData, &connectionData))
        {
            error = "Error to recover the default edid.\n" + AMDDisplayLibrary::getMessage (code);
            return false;
        }

        currentEdid = edidOfAMDConnection (connectionData);
        defaultEdid = currentEdid;
    }

    // Cleared only at the end: after an earlier error the flag keeps what readState() found, so if
    // it is still set a repeated call does not stop at the early return.
    forced = false;
    return card.update (error);
}

// Relies on the flags from the last state read without refreshing them. The library sets the
// primary screen by adapter, so only adapterIndex is passed, not the port or the display.
bool AMDDeviceOutput::setPrimary (juce::String& error)
{
    if (! plugged && ! forced)
    {
        error = "This output can't be primary screen (not emulated or not active).";
        return false;
    }

    if (auto code = AMDDisplayLibrary::call (library.entries().adapterPrimarySet, context, adapterIndex))
    {
        error = "Error during the primary setting.\n" + AMDDisplayLibrary::getMessage (code);
        return false;
    }

    return true;
}

} // namespace pedid
