#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace pedid
{

//==============================================================================
/**
    Reads the kernel's attribute files (sysfs). Their size on disk tells nothing (often 0 or a page),
    so each is read until its end, but never past a limit: whatever a folder standing in for sysfs
    holds, a read stays small. Any thread may read.
*/
struct SysfsAttribute
{
    /** The longest text attribute read. */
    static constexpr size_t maximumTextSize = 4096;

    /** At most limit bytes of the file; empty when it cannot be read. */
    static juce::MemoryBlock readBytes (const juce::File& file, size_t limit);

    /** The file's text without surrounding white space; empty when it cannot be read. */
    static juce::String readText (const juce::File& file);

    /** A decimal count of the file ("8573157376\n"); 0 when the file is missing or holds anything else. */
    static uint64_t readUnsigned (const juce::File& file);

    /** A hexadecimal number of the file, with or without "0x" ("0x1002\n"); -1 when the file is missing
        or holds anything else (or more than 8 digits). */
    static int64_t readHexadecimal (const juce::File& file);

    /** The last part of a symbolic link's target ("../../../0000:03:00.0" gives "0000:03:00.0"); empty
        when the file is not a link. */
    static juce::String readLinkName (const juce::File& file);
};

} // namespace pedid
