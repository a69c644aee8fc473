#pragma once

#include <juce_core/juce_core.h>

namespace zek
{

//==============================================================================
/**
    The layout of the binary syntax of States, which its reader and its writer share. A State is a
    16-bit header, a class-expression field, the optional uid, version and change count that the
    header announces, then the value; every number is little-endian.
*/
struct StateBinaryFormat
{
    // The header: the format's version in the low bits, the type of the value, and which of the
    // optional fields follow the class field.
    static constexpr int formatVersion = 1;
    static constexpr juce::uint16 formatVersionMask = 0x003f;
    static constexpr juce::uint16 uidBit = 0x0400;
    static constexpr juce::uint16 versionBit = 0x0800;
    static constexpr juce::uint16 numChangesBit = 0x1000;
    static constexpr int typeShift = 6;
    static constexpr juce::uint16 typeMask = 0x000f;

    /** The most a buffer grows by at a time when the reader's stream cannot say how many bytes remain. */
    static constexpr juce::uint64 bufferChunkSize = 64 * 1024;
};

} // namespace zek
