/*
 * Holds the answers an output gives for what its back-end does not override, and two helpers that
 * derive lists from the output's modes. Queries answer with a fixed neutral value, while the
 * changing operations go through notSupported(), which sets the error text and the false result
 * together. The helpers call the virtual getSupportedModes(), so they work on whatever modes the
 * derived class reports.
 */
#include "Pedid/DeviceOutput.h"

#include "Pedid/Edid.h"

namespace pedid
{

DeviceOutput::~DeviceOutput() = default;

bool DeviceOutput::canForceEdid() { return false; }
bool DeviceOutput::hasForcedEdid() { return false; }
bool DeviceOutput::isPlugged() { return false; }
int DeviceOutput::getConnectionType() { return noConnection; }
int DeviceOutput::getNumberOfLanes() { return 0; }
int DeviceOutput::getBitRate() { return 0; }
int DeviceOutput::getOutputBandwidth() { return 0; }
int DeviceOutput::getLinkColorDepth() { return 0; }

bool DeviceOutput::setConnection (int, int, int, int, int, juce::String& error) { return notSupported (error); }

bool DeviceOutput::getEdid (Edid&) { return false; }
bool DeviceOutput::getDefaultEdid (Edid&) { return false; }

bool DeviceOutput::setResolution (uint64_t, uint64_t, juce::String& error) { return notSupported (error); }
bool DeviceOutput::setRefreshRate (float, juce::String& error) { return notSupported (error); }
bool DeviceOutput::setOrientation (int, juce::String& error) { return notSupported (error); }
bool DeviceOutput::forceEdid (const Edid&, juce::String& error, int) { return notSupported (error); }
bool DeviceOutput::removeForcedEdid (juce::String& error) { return notSupported (error); }
bool DeviceOutput::setPrimary (juce::String& error) { return notSupported (error); }
bool DeviceOutput::setMode (const DisplayMode&, juce::String& error) { return notSupported (error); }
bool DeviceOutput::setResolutionAndRefreshRate (Resolution, float, juce::String& error) { return notSupported (error); }
bool DeviceOutput::setPosition (int, int, juce::String& error) { return notSupported (error); }

bool DeviceOutput::notSupported (juce::String& error)
{
    error = "not supported";
    return false;
}

// Reads into a local list first, so that a failure leaves rates as it was. The set drops
// duplicates: modes at 60, 60 and 75 Hz give 60 and 75.
bool DeviceOutput::collectSupportedRefreshRates (std::set<float>& rates)
{
    std::vector<DisplayMode> modes;

    if (! getSupportedModes (modes))
        return false;

    rates.clear();

    for (auto& mode : modes)
        rates.insert (mode.refreshRate);

    return true;
}

bool DeviceOutput::collectResolutionsAtRefreshRate (float rate, std::vector<Resolution>& resolutions)
{
    std::vector<DisplayMode> modes;

    if (! getSupportedModes (modes))
        return false;

    resolutions.clear();

    // The comparison is exact, so 59.94 does not match 60; a rate taken from
    // collectSupportedRefreshRates() does match. Resolutions keep the order of the modes,
    // duplicates included, and a rate that no mode has gives an empty list and true.
    for (auto& mode : modes)
        if (mode.refreshRate == rate)
            resolutions.push_back ({ mode.width, mode.height });

    return true;
}

} // namespace pedid
