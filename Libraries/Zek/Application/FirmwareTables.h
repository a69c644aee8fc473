#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace zek
{

//==============================================================================
/**
    One structure of a firmware (SMBIOS) table, as a view into the table's bytes: its type, its
    formatted area (the header included) and its string set. The view never reaches outside the
    table it was found in; it is valid as long as the table's memory is.
*/
struct SmbiosStructure
{
    /** The structure's type (0 BIOS, 1 system, 2 baseboard, 3 chassis, 4 processor, 127 end). */
    uint8_t type = 0;
    /** The formatted area: byte 0 is the type, byte 1 the length the structure declares. */
    const uint8_t* formatted = nullptr;
    /** The length of the formatted area (the declared length, which the walk has checked). */
    size_t length = 0;
    /** The string set that follows the formatted area, without its final terminating zero. */
    const uint8_t* strings = nullptr;
    size_t stringsLength = 0;

    /** True when the formatted area holds offset + size bytes. */
    bool has (size_t offset, size_t size = 1) const noexcept   { return offset + size <= length; }
    /** The byte at offset, or 0 when the formatted area is shorter. */
    uint8_t getByte (size_t offset) const noexcept;
    /** The 16-bit little-endian value at offset, or 0 when the formatted area is shorter. */
    uint16_t getWord (size_t offset) const noexcept;
    /** The string whose number is held by the byte at offset (see smbiosString). */
    juce::String getString (size_t offset) const;
};

/** The number-th string (1-based) of a structure's string set, as 8-bit text. "Unknown" when
    number is 0, when the set is empty (it starts with a zero byte) or when the set holds fewer
    strings than number. */
juce::String smbiosString (const SmbiosStructure& structure, int number);

/** Walks the structures of a table (the structure data, without any entry-point header) and hands
    each to visit, in order, until the end-of-table structure (type 127, length 4) or the end of
    the data.
    A structure whose declared length is below the 4-byte header, or whose formatted area or string
    set runs past the end of the data, ends the walk without being handed over: nothing outside
    [data, data + size) is ever read. Returns the number of structures handed over. */
int forEachSmbiosStructure (const void* data, size_t size, const std::function<void (const SmbiosStructure&)>& visit);

/** Reads the machine's firmware table: on success fills table with the structure data (without any
    header) and returns true. False when the system does not give the table (unreadable, empty or
    larger than maxSmbiosTableSize). Any thread. */
bool readSmbiosTable (juce::MemoryBlock& table);

/** Tables larger than this are refused: real ones are a few kilobytes. */
constexpr size_t maxSmbiosTableSize = 1u << 20;

} // namespace zek
