#pragma once

#include <cstddef>

namespace zek::utf8
{

/** The index of the first byte that does not begin a well-formed UTF-8 sequence, or size when every
    sequence is well formed. Well formed means the shortest form of a code point up to U+10FFFF that
    is not a surrogate (U+D800 to U+DFFF): overlong forms ("e0 90 8f" for U+040F), encoded surrogates
    ("ed a0 80"), stray continuation bytes and cut sequences are all refused, as every reader of the
    State format refuses them. Zero bytes count as characters. */
size_t findInvalidByte (const char* bytes, size_t size) noexcept;

/** True when findInvalidByte finds none. */
inline bool isWellFormed (const char* bytes, size_t size) noexcept
{
    return findInvalidByte (bytes, size) == size;
}

} // namespace zek::utf8
