/*
 * Answers every query from one State that the constructor takes over and no method changes
 * afterwards, so an output never notices a later change of the display. Questions about the
 * present picture return a field directly. Native resolution, native rate, pixel clock and name
 * ask the EDID first and have a fallback for an empty one: the current resolution, zero, zero and
 * the connector's name.
 */
#include "Pedid/native/LinuxDeviceOutput.h"

namespace pedid
{

LinuxDeviceOutput::LinuxDeviceOutput (State initialState) : state (std::move (initialState)) {}

int LinuxDeviceOutput::getIndex()                   { return state.index; }
bool LinuxDeviceOutput::isPlugged()                 { return state.plugged; }
Position LinuxDeviceOutput::getPosition()           { return state.position; }
Resolution LinuxDeviceOutput::getResolution()       { return state.resolution; }
int LinuxDeviceOutput::getColorDepth()              { return state.colorDepth; }
float LinuxDeviceOutput::getRefreshRate()           { return state.refreshRate; }
int LinuxDeviceOutput::getOrientation()             { return state.orientation; }

// On false the caller's Edid keeps whatever it held before.
bool LinuxDeviceOutput::getEdid (Edid& edid)
{
    if (state.edid.isEmpty())
        return false;

    edid = state.edid;
    return true;
}

bool LinuxDeviceOutput::getDefaultEdid (Edid& edid)
{
    // Nothing forces an EDID here: the one in effect is the display's own.
    return getEdid (edid);
}

Resolution LinuxDeviceOutput::getNativeResolution()
{
    if (! state.edid.isEmpty())
    {
        const auto preferred = state.edid.getPreferredResolution();

        // A preferred size with a zero side, say 1920 x 0, counts as unknown and falls through to
        // the current resolution.
        if (preferred.width != 0 && preferred.height != 0)
            return preferred;
    }

    return state.resolution;
}

float LinuxDeviceOutput::getNativeRefreshRate()
{
    return state.edid.isEmpty() ? 0.0f : state.edid.getRefreshRate();
}

int LinuxDeviceOutput::getMaximumPixelClock()
{
    return state.edid.isEmpty() ? 0 : state.edid.getMaximumPixelClock();
}

bool LinuxDeviceOutput::getSupportedModes (std::vector<DisplayMode>& modes)
{
    // The caller may pass a used vector: its old entries are dropped even when the EDID is empty.
    modes.clear();
    return state.edid.getModes (modes);
}

bool LinuxDeviceOutput::getSupportedRefreshRates (std::set<float>& rates)
{
    return collectSupportedRefreshRates (rates);
}

bool LinuxDeviceOutput::getResolutionsAtRefreshRate (float rate, std::vector<Resolution>& resolutions)
{
    return collectResolutionsAtRefreshRate (rate, resolutions);
}

juce::String LinuxDeviceOutput::getName()
{
    return state.edid.isEmpty() ? state.connectorName : state.edid.getName();
}

} // namespace pedid
