#pragma once

#include "Zek/Core/State.h"

namespace zek
{

//==============================================================================
/**
    Reading the binary syntax with a bound on what one read may make, for input from peers: the bytes
    of a frame bound its size, but a few bytes per entry still let millions of entries through.
*/
struct StateBinaryLimits
{
    /** The most values the State of one network message may hold. */
    static constexpr juce::uint64 maxValuesPerMessage = 1u << 20;

    /** Reads as State::readBinary does, making at most maxValues values below the top (variable
        entries, owned children, template parameters): a larger tree fails with "Unexpected State with
        more than N values", found before its entries are made. */
    static StatePtr readBinary (juce::InputStream& stream, juce::String& error, juce::uint64 maxValues);
};

} // namespace zek
