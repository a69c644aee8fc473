#pragma once

#include "Zek/Atomic/Integer.h"

namespace palvo
{

//==============================================================================
/**
    A universe index, 0 to 65535 (class attribute "maximum"), 0 when new. With the Art-Net numbering its
    high byte is the network and its low byte the universe: 65535 is the last universe of the last network.
    Its text admits, besides arithmetic, "[Network " followed by a network number, "] " and a universe
    number (class attributes "allowedCharacters" and "numAllowedCharacters" 17, the longest text typed).
    No declared variables.
*/
class UniverseSelector : public zek::PositiveInteger
{
public:
    UniverseSelector() = default;
    explicit UniverseSelector (juce::int32 initialValue) noexcept : PositiveInteger (initialValue) {}

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UniverseSelector" (base "PositiveInteger"). */
class UniverseSelectorClass : public zek::CppClassOf<UniverseSelector, UniverseSelectorClass>
{ public: UniverseSelectorClass(); };

} // namespace palvo
