/*
 * Makes a whole universe, or one channel of it, usable as a controller: each identifier names its
 * value class, its text and a 64-bit merge key. Both kinds also read older States. There, load and
 * loadVariable work as a pair: load takes the older variables itself, and loadVariable accepts
 * their names without reading them again.
 */
#include "PalvoSDK/Engine/Device/UniverseControllerIdentifier.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Standard/VectorBuffer.h"

namespace palvo
{

UniverseControllerIdentifier::UniverseControllerIdentifier()
{
    // Neither constructor delegates to the other, so each sets the parent itself; a further
    // constructor has to do the same.
    universe.setParent (this);
}

UniverseControllerIdentifier::UniverseControllerIdentifier (juce::uint16 universeIndex)
    : universe ((juce::int32) universeIndex)
{
    universe.setParent (this);
}

zek::Class* UniverseControllerIdentifier::getValueClass() const
{
    return zek::UInt8BufferClass::getInstance();
}

bool UniverseControllerIdentifier::getMergeKey (juce::uint64& key) const
{
    key = (juce::uint64) (juce::uint32) universe.getValue();
    return true;
}

juce::String UniverseControllerIdentifier::toString() const
{
    return universe.toString();
}

bool UniverseControllerIdentifier::load (zek::ObjectImporter& importer)
{
    const auto loaded = ControllerIdentifier::load (importer);
    // Runs after the base load because it adds to the universe already read; in the other order
    // the loaded value would replace the sum.
    UniverseComponentSelector::addOlderNetwork (importer, universe, { "network", "subNet", "subnet" });
    return loaded;
}

bool UniverseControllerIdentifier::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // The same three names that load passes to addOlderNetwork; the two lists have to stay in
    // step.
    if (name == "network" || name == "subNet" || name == "subnet")
        return true;

    return ControllerIdentifier::loadVariable (importer, name);
}

//==============================================================================
UniverseComponentControllerIdentifier::UniverseComponentControllerIdentifier (juce::int32 channelIndex, juce::uint16 universeIndex)
    : universeComponent (channelIndex, universeIndex)
{
    universeComponent.setParent (this);
}

UniverseComponentControllerIdentifier::UniverseComponentControllerIdentifier (const UniverseComponentSelector& component)
    : universeComponent (component.channel.getValue(), (juce::uint16) component.universe.getValue())
{
    universeComponent.setParent (this);
}

zek::Class* UniverseComponentControllerIdentifier::getValueClass() const
{
    return zek::PositiveInteger8BitsClass::getInstance();
}

bool UniverseComponentControllerIdentifier::getMergeKey (juce::uint64& key) const
{
    // The universe fills the upper 32 bits and the channel the lower 32, so two different pairs
    // cannot share a key. Channel 5 of universe 2 gives 2 × 4294967296 + 5 = 8589934597.
    key = ((juce::uint64) (juce::uint32) universeComponent.universe.getValue() << 32)
          | (juce::uint64) (juce::uint32) universeComponent.channel.getValue();
    return true;
}

juce::String UniverseComponentControllerIdentifier::toString() const
{
    return universeComponent.toString();
}

bool UniverseComponentControllerIdentifier::load (zek::ObjectImporter& importer)
{
    auto loaded = true;

    // The flat form is recognised by the absence of "universeComponent"; the component then reads
    // channel, universe and older network from this same State.
    if (importer.getStateType() == zek::State::Type::variables && importer.findVariableValue ("universeComponent") == nullptr)
        loaded = universeComponent.load (importer);

    // The base load stands left of && so that it runs even when the component failed to load.
    return ControllerIdentifier::load (importer) && loaded;
}

bool UniverseComponentControllerIdentifier::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "channel" || name == "universe" || name == "network" || name == "subNet")
        return true;

    return ControllerIdentifier::loadVariable (importer, name);
}

PALVO_DEFINE_STATIC_CLASS (UniverseControllerIdentifier)
PALVO_DEFINE_STATIC_CLASS (UniverseComponentControllerIdentifier)

UniverseControllerIdentifierClass::UniverseControllerIdentifierClass()
    : CppClassOf ({ "ControllerIdentifier", false, {},
                    { ZEK_VARIABLE (UniverseControllerIdentifier, universe, "UniverseSelector", false) } })
{
}

UniverseComponentControllerIdentifierClass::UniverseComponentControllerIdentifierClass()
    : CppClassOf ({ "ControllerIdentifier", false, {},
                    { ZEK_VARIABLE (UniverseComponentControllerIdentifier, universeComponent, "UniverseComponentSelector", false) } })
{
}

} // namespace palvo
