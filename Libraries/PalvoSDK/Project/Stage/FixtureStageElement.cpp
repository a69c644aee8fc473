/*
 * Ties a stage fixture's type, DMX address and footprint to their parent and meta-class, and
 * rejects a footprint that does not fit at its address.
 */
#include "PalvoSDK/Project/Stage/FixtureStageElement.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

FixtureStageElement::FixtureStageElement()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &type, &dmxAddress, &dmxFootprint })
        variable->setParent (this);
}

FixtureStageElement::~FixtureStageElement() = default;

// The footprint is tested before the inherited checks, so its error is the one reported and the
// base check is then not run. A disabled address counts as none, and any footprint passes this
// test.
bool FixtureStageElement::checkStatus (zek::SuccessStatus& status)
{
    auto* address = dmxAddress.isEnabled() ? dmxAddress.getTypedValue() : nullptr;
    const auto footprint = (juce::int64) dmxFootprint.getValue();

    if (address != nullptr && ! address->fitsChannels (footprint))
    {
        // Channels are stored from 0 but shown from 1: a stored channel of 509 is reported as
        // channel 510.
        status.setError ("DMX footprint of " + juce::String (footprint) + " channels from channel "
                         + juce::String (address->channel.getValue() + 1) + " passes channel "
                         + juce::String (UniverseComponentSelector::channelsPerUniverse) + " of its universe");
        return false;
    }

    return StageElement::checkStatus (status);
}

PALVO_DEFINE_STATIC_CLASS (FixtureStageElement)

FixtureStageElementClass::FixtureStageElementClass()
    : CppClassOf ({ "StageElement", true, { { "mainValue", "\"type\"" } },
                    { ZEK_VARIABLE (FixtureStageElement, type, "WeakPointer(FixtureType)", false),
                      ZEK_VARIABLE (FixtureStageElement, dmxAddress, "Option(UniverseComponentSelector)", false),
                      ZEK_VARIABLE (FixtureStageElement, dmxFootprint, "PositiveInteger", true) } })
{
}

} // namespace palvo
