#pragma once

#include "PalvoSDK/Engine/Device/UniverseSelector.h"

namespace palvo
{

//==============================================================================
/**
    One channel of one universe: `channel` (PositiveInteger9Bits, 0 to 511, shown counted from 1) and
    `universe` (UniverseSelector). Both are 0 when the class makes an instance.

    Its text is the universe's text, a point when that is not empty, and the 0-based channel in at
    least three digits: channel 5 of universe 0 is "1.005" with the Art-Net numbering, "005" with none.
    The thread that owns it.
*/
class UniverseComponentSelector : public zek::Object
{
public:
    explicit UniverseComponentSelector (juce::int32 channelIndex = 0, juce::uint16 universeIndex = 0);

    zek::PositiveInteger9Bits channel;
    UniverseSelector universe;

    /** The number of channels in a universe. */
    static constexpr int channelsPerUniverse = 512;

    /** `channel` + `universe` × 512. */
    juce::int64 getAbsoluteChannel() const noexcept;
    /** `universe` = absolute >> 9 and `channel` = its low 9 bits, each kept in 16 bits, notified. */
    void setAbsoluteChannel (juce::int64 absolute);
    /** setAbsoluteChannel (getAbsoluteChannel() + numChannels). */
    void advanceChannels (juce::int64 numChannels);
    /** Channel 0 of the next universe; after 65535 comes universe 0. Notified. */
    void moveToNextUniverse();
    /** Whether numChannels channels from `channel` on stay inside the universe. */
    bool fitsChannels (juce::int64 numChannels) const noexcept;

    /** See the class comment. */
    juce::String toString() const override;
    /** The variables, then the older network numbering: the last variable "network" or "subNet" of the
        State, when it is an integer other than 0, adds 256 universes per unit (kept in 16 bits). */
    bool load (zek::ObjectImporter& importer) override;
    /** "network" and "subNet" are read by load. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    /** The older network numbering of the State importer is in (see load): adds it to universeValue,
        notified. The names are those an older State may hold. */
    static void addOlderNetwork (zek::ObjectImporter& importer, UniverseSelector& universeValue,
                                 std::initializer_list<const char*> names);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UniverseComponentSelector" (base "Object"). */
class UniverseComponentSelectorClass : public zek::CppClassOf<UniverseComponentSelector, UniverseComponentSelectorClass>
{ public: UniverseComponentSelectorClass(); };

} // namespace palvo
