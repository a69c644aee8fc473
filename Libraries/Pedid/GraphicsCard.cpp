/*
 * Default behaviour of a graphics card for whatever a back-end does not override: queries answer
 * empty or 0, and operations go through notSupported. The active-output searches need only the
 * back-end's getNumberOfOutputs and getOutput, so they work unchanged on top of any derived card.
 */
#include "Pedid/GraphicsCard.h"

#include "Pedid/DeviceOutput.h"

namespace pedid
{

GraphicsCard::~GraphicsCard() = default;

juce::String GraphicsCard::getSerialNumber() { return {}; }
juce::String GraphicsCard::getPciIdentifier() { return {}; }

// Only the flag changes here; outputs move when GraphicsEnvironment next commits an arrangement
// and reads isEnabled().
void GraphicsCard::disable() { enabled = false; }
void GraphicsCard::enable() { enabled = true; }
bool GraphicsCard::isEnabled() { return enabled; }

bool GraphicsCard::update (juce::String& error) { return notSupported (error); }
bool GraphicsCard::applyDisplaySettings (juce::String& error) { return notSupported (error); }
bool GraphicsCard::reloadDisplaySettings (juce::String& error) { return notSupported (error); }

uint64_t GraphicsCard::getUsedMemory (bool) { return 0; }
uint64_t GraphicsCard::getDedicatedMemory() { return 0; }
uint64_t GraphicsCard::getSharedSystemMemory() { return 0; }

bool GraphicsCard::getPerformances (Performances& loads)
{
    // Clears loads left from an earlier call, so a caller that ignores the false sees zeros.
    loads = {};
    return false;
}

juce::StringArray GraphicsCard::getDisplayNames() { return {}; }

bool GraphicsCard::getFirstActiveOutputArea (Position& position, Resolution& resolution)
{
    for (size_t i = 0, n = getNumberOfOutputs(); i < n; ++i)
    {
        auto* output = getOutput (i);

        // A forced EDID counts as active even with nothing plugged; hasActiveOutput and
        // applyOutputConfigurations use the same test, so change them together.
        if (output != nullptr && (output->isPlugged() || output->hasForcedEdid()))
        {
            position = output->getPosition();
            resolution = output->getResolution();
            return true;
        }
    }

    return false;
}

bool GraphicsCard::hasActiveOutput()
{
    for (size_t i = 0, n = getNumberOfOutputs(); i < n; ++i)
        if (auto* output = getOutput (i); output != nullptr && (output->isPlugged() || output->hasForcedEdid()))
            return true;

    return false;
}

bool GraphicsCard::notSupported (juce::String& error)
{
    error = "not supported";
    return false;
}

} // namespace pedid
