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

    State keeps the 0-based index as a plain integer; only the text follows the numbering chosen by the
    engine configuration's `currentUniverseUnit` (Art-Net when the selector reaches no engine):
    - Art-Net: universes counted from 1 within networks of 256, "[Network n] u" from the second network
      on (0 gives "1", 256 gives "[Network 2] 1", 65535 gives "[Network 256] 256");
    - sACN: the index itself;
    - none: the index itself, except that 0 gives the empty text.
*/
class UniverseSelector : public zek::PositiveInteger
{
public:
    UniverseSelector() = default;
    explicit UniverseSelector (juce::int32 initialValue) noexcept : PositiveInteger (initialValue) {}

    /** The numbering conventions, as the values of the UniverseUnit enumeration. */
    enum Numbering : int { artNet = 0, sAcn = 1, none = 2 };

    /** The numbering the selector is shown with: the `currentUniverseUnit` of the engine configuration it
        reaches, Art-Net without one. The thread that owns the selector. */
    int getNumbering() const;

    /** The text of universe index in numbering (an unknown numbering shows the index). */
    static juce::String toText (int index, int numbering);
    /** The universe index a text names in numbering, modulo 65536; never fails. Each number read is
        the text's leading integer (0 when there is none), limited to the 32-bit range, so that a
        runaway digit string cannot overflow. */
    static juce::uint16 parseText (const juce::String& text, int numbering);

    /** toText of the value in getNumbering. */
    juce::String toString() const override;
    /** The static parseText in getNumbering; stored without notification, as every number's parse.
        Always true. */
    bool parseText (const juce::String& text, juce::String& message) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UniverseSelector" (base "PositiveInteger"). */
class UniverseSelectorClass : public zek::CppClassOf<UniverseSelector, UniverseSelectorClass>
{ public: UniverseSelectorClass(); };

} // namespace palvo
