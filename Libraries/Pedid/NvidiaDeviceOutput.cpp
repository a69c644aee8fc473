/*
 * Answers every question about one display from values copied in at construction, so no method
 * here calls the driver and a later mode change does not show. What the source mode and the EDID
 * cannot tell is answered with 0 or false.
 */
#include "Pedid/NvidiaDeviceOutput.h"

namespace pedid
{

NvidiaDeviceOutput::NvidiaDeviceOutput (uint32_t outputIdentifier, const nvapi::SourceModeInfo& mode, Edid outputEdid)
    : edid (std::move (outputEdid)), outputId (outputIdentifier), sourceMode (mode)
{
}

NvidiaDeviceOutput::~NvidiaDeviceOutput() = default;

int NvidiaDeviceOutput::getIndex()
{
    // The mask itself is the index, not the bit's position: an output on bit 8 answers 256.
    return (int) outputId;
}

bool NvidiaDeviceOutput::isPlugged()
{
    return true;
}

Position NvidiaDeviceOutput::getPosition()
{
    return { sourceMode.x, sourceMode.y };
}

Resolution NvidiaDeviceOutput::getResolution()
{
    return { sourceMode.width, sourceMode.height };
}

int NvidiaDeviceOutput::getColorDepth()
{
    return (int) sourceMode.colorDepth;
}

float NvidiaDeviceOutput::getRefreshRate()
{
    return 0.0f;
}

int NvidiaDeviceOutput::getOrientation()
{
    return 0;
}

Resolution NvidiaDeviceOutput::getNativeResolution()
{
    // This is the desktop size of the current source mode, not a preferred mode taken from the
    // EDID.
    return getResolution();
}

float NvidiaDeviceOutput::getNativeRefreshRate()
{
    return 0.0f;
}

int NvidiaDeviceOutput::getMaximumPixelClock()
{
    return 0;
}

bool NvidiaDeviceOutput::getSupportedRefreshRates (std::set<float>&)
{
    // The caller's set is left as it was, so only the false tells that nothing was read.
    return false;
}

bool NvidiaDeviceOutput::getResolutionsAtRefreshRate (float, std::vector<Resolution>&)
{
    return false;
}

bool NvidiaDeviceOutput::getSupportedModes (std::vector<DisplayMode>&)
{
    return false;
}

juce::String NvidiaDeviceOutput::getName()
{
    return edid.getName();
}

} // namespace pedid
