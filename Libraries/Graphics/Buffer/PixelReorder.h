#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace graphics
{

/** Exchanges the first and third bytes of each of numPixels pixels of four bytes, in place: 8-bit
    rgba becomes bgra and the reverse. The pixels need no alignment. */
void exchangeFirstAndThirdBytes (juce::uint8* pixels, size_t numPixels) noexcept;

} // namespace graphics
