#pragma once

#include "PalvoSDK/Engine/Device/ControllerIdentifier.h"
#include "PalvoSDK/Engine/Device/UniverseComponentSelector.h"

namespace palvo
{

//==============================================================================
/**
    A whole universe as one controller of a universe control device: `universe` (UniverseSelector). Its
    values are the universe's bytes (UInt8Buffer); its text is the universe's. Older States named the
    network apart ("network", "subNet" or "subnet"), which load adds back.
*/
class UniverseControllerIdentifier : public ControllerIdentifier
{
public:
    UniverseControllerIdentifier();
    explicit UniverseControllerIdentifier (juce::uint16 universeIndex);

    UniverseSelector universe;

    /** UInt8Buffer. */
    zek::Class* getValueClass() const override;
    /** The universe index: equal identifiers share it. */
    bool getMergeKey (juce::uint64& key) const override;
    /** The universe's text. */
    juce::String toString() const override;
    /** The variables, then the older network (see UniverseComponentSelector::load). */
    bool load (zek::ObjectImporter& importer) override;
    /** "network", "subNet" and "subnet" are read by load. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;
};

/** One channel of a universe as a controller of a universe control device: `universeComponent`
    (UniverseComponentSelector), made from the channel and the universe given, both 0 when the class
    makes an instance. Its values are the channel's byte (PositiveInteger8Bits); its text is the
    component's. Older States held `channel` and `universe` (and the network) directly, which load
    still reads. */
class UniverseComponentControllerIdentifier : public ControllerIdentifier
{
public:
    explicit UniverseComponentControllerIdentifier (juce::int32 channelIndex = 0, juce::uint16 universeIndex = 0);
    /** A copy of component's channel and universe. */
    explicit UniverseComponentControllerIdentifier (const UniverseComponentSelector& component);

    UniverseComponentSelector universeComponent;

    /** PositiveInteger8Bits. */
    zek::Class* getValueClass() const override;
    /** The absolute channel: equal identifiers share it. */
    bool getMergeKey (juce::uint64& key) const override;
    /** The component's text. */
    juce::String toString() const override;
    /** Without a variable "universeComponent" the State is the older flat form: the component loads
        from it first. Then the variables, as usual. */
    bool load (zek::ObjectImporter& importer) override;
    /** The flat form's variables ("channel", "universe", "network", "subNet") went to the component. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UniverseControllerIdentifier" (base "ControllerIdentifier"). */
class UniverseControllerIdentifierClass : public zek::CppClassOf<UniverseControllerIdentifier, UniverseControllerIdentifierClass>
{ public: UniverseControllerIdentifierClass(); };

/** The meta-class "UniverseComponentControllerIdentifier" (base "ControllerIdentifier"). */
class UniverseComponentControllerIdentifierClass
    : public zek::CppClassOf<UniverseComponentControllerIdentifier, UniverseComponentControllerIdentifierClass>
{ public: UniverseComponentControllerIdentifierClass(); };

} // namespace palvo
