#pragma once

#include "Pedid/DisplayMode.h"
#include "Pedid/Resolution.h"
#include "Pedid/StandardTiming.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

namespace pedid
{

//==============================================================================
/**
    The EDID of one display: the 128-byte base block (EDID 1.3 and 1.4 layout) and at most one
    extension block, held in a 256-byte buffer, with its established-timing bits and its standard
    timings decoded into fields that the edits change and write back.

    A default record is empty: no buffer, size 0. Queries on an empty record answer zeros, false, an
    empty list, or "<No EDID>" for the name. Every edit answers false with "The edid is empty. You
    can't edit this one." on an empty record and changes nothing; every successful edit ends by
    rewriting the checksum (byte 127), so that the 128 bytes of the base block sum to 0 modulo 256,
    and a record shorter than a block grows to 128 bytes, the block it now holds.

    Failures answer false and write their message into the error text; warnings (texts starting
    with "CAUTION: ") are written there too while the edit is made and the answer is true. On
    success without a warning the error text is left as it was.

    A plain value: copies are deep, and two records are equal when both are empty, or both hold the
    same number of bytes with the same values (the decoded fields take no part). Not thread-safe: one
    thread at a time per record.
*/
class Edid
{
public:
    /** Bytes of the base block, and the most the record keeps (the base block and one extension). */
    static constexpr size_t blockSize = 128;
    static constexpr size_t maximumSize = 256;

    /** Bits of getEstablishedTimings(): bits 0-7 are byte 35 of the block, 8-15 byte 36, 16-23 byte 37. */
    enum EstablishedTiming : int32_t
    {
        timing800x600at60 = 1 << 0,
        timing800x600at56 = 1 << 1,
        timing640x480at75 = 1 << 2,
        timing640x480at72 = 1 << 3,
        timing640x480at67 = 1 << 4,
        timing640x480at60 = 1 << 5,
        timing720x400at88 = 1 << 6,
        timing720x400at70 = 1 << 7,
        timing1280x1024at75 = 1 << 8,
        timing1024x768at75 = 1 << 9,
        timing1024x768at70 = 1 << 10,
        timing1024x768at60 = 1 << 11,
        timing1024x768at87 = 1 << 12,
        timing832x624at75 = 1 << 13,
        timing800x600at75 = 1 << 14,
        timing800x600at72 = 1 << 15,
        timing1152x870at75 = 1 << 23
    };

    /** A horizontal and a vertical count of pixels or lines of the preferred timing. */
    struct Span
    {
        int horizontal = 0;
        int vertical = 0;

        bool operator== (const Span& other) const noexcept { return horizontal == other.horizontal && vertical == other.vertical; }
    };

    /** The chromaticity coordinates of the block as 10-bit values (see toFraction). */
    struct ColorCharacteristics
    {
        int redX = 0, redY = 0, greenX = 0, greenY = 0, blueX = 0, blueY = 0, whiteX = 0, whiteY = 0;

        /** A 10-bit value as a fraction: its bits weigh 2^-1 (the highest) down to 2^-10. */
        static double toFraction (int tenBitValue) noexcept;
    };

    /** An empty record. */
    Edid() noexcept;

    /** A record of the first min(numBytes, 256) bytes (the rest of the buffer zeroed), with its
        established bits and standard timings decoded. No bytes give an empty record. */
    Edid (const void* bytes, size_t numBytes);

    Edid (const Edid& other);
    Edid& operator= (const Edid& other);
    Edid (Edid&& other) noexcept;
    Edid& operator= (Edid&& other) noexcept;
    ~Edid();

    bool operator== (const Edid& other) const noexcept;
    bool operator!= (const Edid& other) const noexcept { return ! operator== (other); }

    //==============================================================================
    /** True when the record holds no bytes. */
    bool isEmpty() const noexcept { return data == nullptr; }

    /** Number of EDID bytes held, at most 256. */
    uint64_t getSize() const noexcept { return size; }

    /** The 256-byte buffer (bytes past getSize() are zero), or null when the record is empty. */
    const uint8_t* getData() const noexcept { return data.get(); }

    /** The established-timing bits as last read or edited (see EstablishedTiming). */
    int32_t getEstablishedTimings() const noexcept { return establishedTimings; }

    /** The standard timings as last read or edited, at most 8. */
    const std::vector<StandardTiming>& getStandardTimings() const noexcept { return standardTimings; }

    //==============================================================================
    /** The monitor name of the first name descriptor: at most 13 characters, up to a line feed or a
        zero byte; "<Unnamed EDID?>" without a name descriptor, "<No EDID>" for an empty record. */
    juce::String getName() const;

    /** Horizontal and vertical active pixels of the preferred (first detailed) timing. */
    Resolution getPreferredResolution() const noexcept;

    Span getBlanking() const noexcept;
    Span getSyncOffset() const noexcept;
    Span getSyncPulseWidth() const noexcept;

    /** The preferred timing's pixel clock in units of 10 kHz. */
    int getPixelClock() const noexcept;

    /** The preferred timing's refresh rate in hertz: its pixel clock over the total pixels of a frame
        (active plus blanking); 0 when the frame has no pixels. */
    float getRefreshRate() const noexcept;

    /** The range-limits descriptor's maximum pixel clock in units of 10 kHz; 0 without one. */
    int getMaximumPixelClock() const noexcept;

    /** Replaces modes with every mode of the record, ascending: the established timings whose bits
        are set, the standard timings and the preferred timing (unless an equal mode is there).
        False, with modes emptied, for an empty record. */
    bool getModes (std::vector<DisplayMode>& modes) const;

    /** The checksum byte the base block should hold: what makes its 128 bytes sum to 0 modulo 256. */
    uint8_t computeChecksum() const noexcept;

    /** True when the base block's 128 bytes sum to 0 modulo 256; false for an empty record. */
    bool hasValidChecksum() const noexcept;

    /** The bytes of the base block part by part, one line each: a tab, the part's name, ":  ", then
        each byte as two lower-case hexadecimal digits and a space. */
    juce::String getDump() const;

    //==============================================================================
    // Further decoders of the block (no edit uses them).

    /** The chromaticity coordinates (bytes 25 to 34). */
    ColorCharacteristics getColorCharacteristics() const noexcept;

    /** The image size in millimetres of the detailed timing in slot 0 to 3; zeros for another slot. */
    Span getImageSize (int slot) const noexcept;

    /** The stereo bits of the detailed timing in slot 0 to 3 (0 to 13); 0 for another slot. */
    int getStereoBits (int slot) const noexcept;

    /** The display's gamma, (byte 23 + 100) / 100; 0 for an empty record. */
    float getGamma() const noexcept;

    /** The three letters of the manufacturer's identifier (bytes 8 and 9). */
    juce::String getManufacturer() const;

    /** The height of a standard timing in integer arithmetic (16:10, 4:3, 5:4 or 16:9 of the width);
        0 for an unknown aspect code. */
    static uint64_t getIntegerHeight (uint64_t width, int32_t aspectCode) noexcept;

    //==============================================================================
    /** Sets bits in, clears bits from, replaces or clears the established timings, then writes them
        into bytes 35 to 37. */
    bool addEstablishedTimings (int32_t bits, juce::String& error);
    bool removeEstablishedTimings (int32_t bits, juce::String& error);
    bool setEstablishedTimings (int32_t bits, juce::String& error);
    bool clearEstablishedTimings (juce::String& error);

    /** Appends a standard timing and writes the list back. With 8 already: false and "You can't add
        more standard timings. You're limited to 8.". A timing wider or taller than the preferred
        resolution is added with a CAUTION warning. Refresh rates are written within 60 to 123 Hz. */
    bool addStandardTiming (const StandardTiming& timing, juce::String& error);

    /** Removes the standard timing at an index (an index out of range changes nothing) and writes the
        list back; true. */
    bool removeStandardTiming (int index, juce::String& error);

    /** Removes every standard timing and writes the empty list back. */
    bool clearStandardTimings (juce::String& error);

    /** Sets the preferred timing's active size and keeps its refresh rate (the pixel clock follows).
        Warns with a CAUTION text when the new size is smaller than the largest other mode. */
    bool setPreferredResolution (uint64_t width, uint64_t height, juce::String& error);

    /** Writes a monitor name of at most 13 characters (each code kept to 8 bits, padded with line
        feeds) into the name descriptor: "The edid is too long" for 14 or more. A block without a name
        descriptor gets one in its first unused descriptor slot; without such a slot the edit fails
        with "The edid has no room for a name.". */
    bool setName (const juce::String& name, juce::String& error);

    /** Rewrites the preferred timing's pixel clock for this refresh rate, its size and blanking kept.
        A clock that does not fit 16 bits (655.35 MHz) fails with "The refresh rate is out of
        range." and changes nothing. */
    bool setRefreshRate (float rate, juce::String& error);

    //==============================================================================
    /** Reads an EDID file. The path must end with ".bin" (else "The file that you try to use is not a
        .bin file."), the file must open ("Unable to open file.") and hold at least 128 bytes
        ("Invalid file."); then the record holds its first min(length, 256) bytes, decoded anew.
        On failure the record is left as it was. */
    bool loadFromFile (const juce::File& file, juce::String& error);

    /** Writes the record's bytes to a file whose path ends with ".bin" (else "The file that you try
        to use is not a .bin file."), replacing it whole or leaving it untouched ("Unable to write
        file."). An empty record fails with "The edid is empty. There is nothing to write.". */
    bool saveToFile (const juce::File& file, juce::String& error) const;

    /** Writes the record's report: name, size, the preferred timing, the established and standard
        timings, and the dump. */
    void print (std::ostream& stream) const;

private:
    void readTimingsFromBytes() noexcept;
    void writeEstablishedTimings() noexcept;
    void writeStandardTimings() noexcept;
    void finishEdit() noexcept;
    bool failWhenEmpty (juce::String& error) const;
    int findDescriptor (uint8_t tag) const noexcept;

    uint64_t size = 0;
    std::unique_ptr<uint8_t[]> data;
    int32_t establishedTimings = 0;
    std::vector<StandardTiming> standardTimings;
};

} // namespace pedid
