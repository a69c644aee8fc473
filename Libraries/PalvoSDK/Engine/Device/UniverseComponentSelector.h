#pragma once

#include "PalvoSDK/Engine/Device/UniverseSelector.h"

namespace palvo
{

//==============================================================================
/**
    One channel of one universe: `channel` (PositiveInteger9Bits, 0 to 511, shown counted from 1) and
    `universe` (UniverseSelector). Both are 0 when the class makes an instance.
*/
class UniverseComponentSelector : public zek::Object
{
public:
    explicit UniverseComponentSelector (juce::int32 channelIndex = 0, juce::uint16 universeIndex = 0);

    zek::PositiveInteger9Bits channel;
    UniverseSelector universe;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UniverseComponentSelector" (base "Object"). */
class UniverseComponentSelectorClass : public zek::CppClassOf<UniverseComponentSelector, UniverseComponentSelectorClass>
{ public: UniverseComponentSelectorClass(); };

} // namespace palvo
