/*
 * Keeps a channel and the universe it lies in as two child values, and converts between that pair
 * and one running number, universe * 512 + channel, on which moves by a number of channels are
 * worked out. As text, the universe's own text comes before the channel in three digits. Loading
 * also takes older States with a separate network: the ordinary variables are loaded first, then
 * the network is looked up in the importer and added to the universe.
 */
#include "PalvoSDK/Engine/Device/UniverseComponentSelector.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

UniverseComponentSelector::UniverseComponentSelector (juce::int32 channelIndex, juce::uint16 universeIndex)
    : channel (channelIndex), universe ((juce::int32) universeIndex)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &channel, &universe })
        variable->setParent (this);
}

juce::int64 UniverseComponentSelector::getAbsoluteChannel() const noexcept
{
    return (juce::int64) channel.getValue() + (juce::int64) universe.getValue() * channelsPerUniverse;
}

void UniverseComponentSelector::setAbsoluteChannel (juce::int64 absolute)
{
    // Unsigned shift and mask divide by 512 for negative numbers too: -1 becomes universe 65535,
    // channel 511.
    const auto bits = (juce::uint64) absolute;
    universe.setValue ((juce::int32) (juce::uint16) (bits >> 9));
    channel.setValue ((juce::int32) (bits & 0x1ff));
}

void UniverseComponentSelector::advanceChannels (juce::int64 numChannels)
{
    setAbsoluteChannel (getAbsoluteChannel() + numChannels);
}

void UniverseComponentSelector::moveToNextUniverse()
{
    channel.setValue (0);
    universe.setValue (universe.getValue() >= 65535 ? 0 : universe.getValue() + 1);
}

bool UniverseComponentSelector::fitsChannels (juce::int64 numChannels) const noexcept
{
    return (juce::int64) channel.getValue() + numChannels < channelsPerUniverse + 1;
}

juce::String UniverseComponentSelector::toString() const
{
    auto text = universe.toString();

    if (text.isNotEmpty())
        text << ".";

    const auto c = channel.getValue();
    return text + (c < 10 ? "00" : (c < 100 ? "0" : "")) + juce::String (c);
}

void UniverseComponentSelector::addOlderNetwork (zek::ObjectImporter& importer, UniverseSelector& universeValue,
                                                 std::initializer_list<const char*> names)
{
    if (importer.getStateType() != zek::State::Type::variables)
        return;

    zek::StatePtr network;

    for (int i = 0; i < importer.getNumVariables(); ++i)
    {
        const auto name = importer.getVariableName (i);

        // A later match replaces an earlier one, so with both names present the last in the State
        // counts.
        for (auto* n : names)
            if (name == n)
                network = importer.getVariableValue (i);
    }

    if (network == nullptr || network->getType() != zek::State::Type::integer || network->getInteger() == 0)
        return;

    // Network 1 with universe 2 gives 258; sums past 65535 keep their low 16 bits.
    const auto added = (juce::uint64) universeValue.getValue() + (juce::uint64) network->getInteger() * 256u;
    universeValue.setValue ((juce::int32) (juce::uint16) added);
}

bool UniverseComponentSelector::load (zek::ObjectImporter& importer)
{
    const auto loaded = zek::Object::load (importer);
    // Must follow the base load, which sets the universe this adds to.
    addOlderNetwork (importer, universe, { "network", "subNet" });
    return loaded;
}

bool UniverseComponentSelector::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Reported as handled, because load deals with these names afterwards.
    if (name == "network" || name == "subNet")
        return true;

    return zek::Object::loadVariable (importer, name);
}

PALVO_DEFINE_STATIC_CLASS (UniverseComponentSelector)

UniverseComponentSelectorClass::UniverseComponentSelectorClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (UniverseComponentSelector, channel, "PositiveInteger9Bits", false, { { "oneBased", "true" } }),
                      ZEK_VARIABLE (UniverseComponentSelector, universe, "UniverseSelector", false) } })
{
}

} // namespace palvo
