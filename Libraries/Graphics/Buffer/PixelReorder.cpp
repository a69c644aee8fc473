/*
 * Swaps two bytes in each four-byte pixel, with an AVX2 loop where the build and the processor
 * allow it and a plain loop otherwise. The wide loop hands its leftover pixels to the plain one,
 * so both paths give the same bytes.
 */
#include "Graphics/Buffer/PixelReorder.h"

#include <utility>

#if defined (__GNUC__) && (defined (__x86_64__) || defined (__i386__))
 #include <immintrin.h>
 #define GRAPHICS_PIXEL_REORDER_AVX2 1
#endif

namespace graphics
{

namespace
{
    void exchangeOneByOne (juce::uint8* pixels, size_t numPixels) noexcept
    {
        for (auto* end = pixels + 4 * numPixels; pixels != end; pixels += 4)
            std::swap (pixels[0], pixels[2]);
    }

   #if GRAPHICS_PIXEL_REORDER_AVX2
    /** Eight pixels at a time; the bytes are usually still in the caches from the copy that put
        them there, so plain stores write them back. */
    __attribute__ ((target ("avx2"))) void exchangeWide (juce::uint8* pixels, size_t numPixels) noexcept
    {
        // Each index names the source byte for its place. The pattern appears twice because the
        // shuffle works on each 128-bit half separately, counting from that half's start.
        const auto order = _mm256_setr_epi8 (2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15,
                                             2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
        size_t i = 0;

        // For 19 pixels, i stops at 16 and the plain loop takes the last 3.
        for (; i + 8 <= numPixels; i += 8)
        {
            auto* lane = reinterpret_cast<__m256i*> (pixels + 4 * i);
            _mm256_storeu_si256 (lane, _mm256_shuffle_epi8 (_mm256_loadu_si256 (lane), order));
        }

        exchangeOneByOne (pixels + 4 * i, numPixels - i);
    }
   #endif
}

void exchangeFirstAndThirdBytes (juce::uint8* pixels, size_t numPixels) noexcept
{
   #if GRAPHICS_PIXEL_REORDER_AVX2
    // The processor is asked once, on the first call; only exchangeWide is compiled for AVX2, so
    // it must not run without this test.
    static const bool wide = __builtin_cpu_supports ("avx2");

    if (wide)
        return exchangeWide (pixels, numPixels);
   #endif

    exchangeOneByOne (pixels, numPixels);
}

} // namespace graphics
