/*
 * Turns the raw bytes of a display's EDID into a name, timings and modes, and writes edits back
 * into the same bytes. Most queries decode the buffer on each call, while the established bits and
 * standard timings are also kept as fields that readTimingsFromBytes fills. An edit first refuses
 * an empty record, then changes a field or descriptor bytes, brings the buffer in line, and ends
 * in finishEdit, which has to come last because the checksum covers what was just written. Loading
 * replaces the buffer only after its checks have passed, and saving writes the buffer as it
 * stands.
 */
#include "Pedid/Edid.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace pedid
{

namespace
{

// Byte positions within the base block. The four descriptors fill bytes 54 to 125 (54 + 4 * 18 =
// 126), which leaves byte 126 for the extension count and 127 for the checksum.
constexpr size_t establishedTimingsOffset = 35;
constexpr size_t standardTimingsOffset = 38;
constexpr size_t maximumStandardTimings = 8;
constexpr size_t firstDescriptorOffset = 54;
constexpr size_t descriptorSize = 18;
constexpr int numberOfDescriptors = 4;
constexpr size_t checksumOffset = 127;

// Tags are found in byte 3 of a descriptor whose bytes 0, 1, 2 and 4 are zero (see
// findDescriptor).
constexpr uint8_t monitorNameTag = 0xfc;
constexpr uint8_t rangeLimitsTag = 0xfd;
constexpr uint8_t dummyDescriptorTag = 0x10;
// The text takes bytes 5 to 17 of the 18-byte descriptor, hence 13 characters.
constexpr size_t descriptorTextLength = 13;

// The timing's dimensions no detailed timing can exceed (12 bits each), and its 16-bit pixel clock.
constexpr uint64_t maximumDetailedTimingSize = 4095;
constexpr float maximumPixelClock = 65535.0f;

const char* const edidEmptyMessage = "The edid is empty. You can't edit this one.";

// Ties one established-timing bit to the mode it stands for and to its line in the report, so that
// getModes and print walk the same table.
struct EstablishedTimingEntry
{
    int32_t bit;
    uint64_t width, height;
    int refreshRate;
    const char* reportName;
};

// In the order of the report and of the mode list.
const EstablishedTimingEntry establishedTimingTable[] = {
    { Edid::timing1280x1024at75, 1280, 1024, 75, "TIMING_1280_X_1024_75HZ" },
    { Edid::timing1024x768at75, 1024, 768, 75, "TIMING_1024_X_768_75HZ" },
    { Edid::timing1024x768at70, 1024, 768, 70, "TIMING_1024_X_768_70HZ" },
    { Edid::timing1024x768at60, 1024, 768, 60, "TIMING_1024_X_768_60HZ" },
    { Edid::timing1024x768at87, 1024, 768, 87, "TIMING_1024_X_768_87HZ" },
    { Edid::timing832x624at75, 832, 624, 75, "TIMING_832_X_624_75HZ" },
    { Edid::timing800x600at75, 800, 600, 75, "TIMING_800_X_600_75HZ" },
    { Edid::timing800x600at72, 800, 600, 72, "TIMING_800_X_600_72HZ" },
    { Edid::timing800x600at60, 800, 600, 60, "TIMING_800_X_600_60HZ" },
    { Edid::timing800x600at56, 800, 600, 56, "TIMING_800_X_600_56HZ" },
    { Edid::timing640x480at75, 640, 480, 75, "TIMING_640_X_480_75HZ" },
    { Edid::timing640x480at72, 640, 480, 72, "TIMING_640_X_480_72HZ" },
    { Edid::timing640x480at67, 640, 480, 67, "TIMING_640_X_480_67HZ" },
    { Edid::timing640x480at60, 640, 480, 60, "TIMING_640_X_480_60HZ" },
    { Edid::timing720x400at88, 720, 400, 88, "TIMING_720_X_400_88HZ" },
    { Edid::timing720x400at70, 720, 400, 70, "TIMING_720_X_400_70HZ" },
    { Edid::timing1152x870at75, 1152, 870, 75, "TIMING_1152_X_870_75HZ" },
};

// Bits 16 to 22 have no row: they add no mode and no report line, yet they stay in the field and
// are written back unchanged.
static_assert (std::size (establishedTimingTable) == 17, "every established timing of the block has its row");

// One line of getDump: a label and the range of bytes it shows.
struct EdidPart
{
    const char* name;
    size_t offset, length;
};

// The ranges follow on without gap or overlap from byte 0 to byte 127, so the dump shows each byte
// of the base block once. Bytes of an extension block are not part of it.
const EdidPart edidDumpParts[] = {
    { "header", 0, 8 },
    { "vendor/product identification", 8, 10 },
    { "edid struct version/revision", 18, 2 },
    { "basic display parameters/features", 20, 5 },
    { "color characteristics", 25, 10 },
    { "established timings", 35, 3 },
    { "standard timing identification", 38, 16 },
    { "detailed timing 0", 54, 18 },
    { "detailed timing 1", 72, 18 },
    { "detailed timing 2", 90, 18 },
    { "detailed timing 3", 108, 18 },
    { "extensions", 126, 1 },
    { "checksum", 127, 1 },
};

/** The frame's total pixels (active plus blanking, each total kept to 16 bits) at a size. */
float edidFramePixels (uint64_t width, uint64_t height, Edid::Span blanking) noexcept
{
    // For example 1920 + 280 = 2200 across and 1080 + 45 = 1125 down give 2475000 pixels. The
    // product is taken in float because two 16-bit totals can exceed what a signed 32-bit integer
    // holds.
    const auto totalWidth = (uint64_t) ((width + (uint64_t) blanking.horizontal) % 65536);
    const auto totalHeight = (uint64_t) ((height + (uint64_t) blanking.vertical) % 65536);
    return (float) totalWidth * (float) totalHeight;
}

} // namespace

//==============================================================================
double Edid::ColorCharacteristics::toFraction (int tenBitValue) noexcept
{
    // Adds up the weights of the set bits, which for 0 to 1023 equals the value over 1024: 640 has
    // bits 9 and 7 set, so 0.5 + 0.125 = 0.625. Bits above the tenth are ignored.
    double fraction = 0.0;
    double weight = 0.5;

    for (int bit = 9; bit >= 0; --bit, weight /= 2.0)
        if ((tenBitValue >> bit) & 1)
            fraction += weight;

    return fraction;
}

//==============================================================================
Edid::Edid() noexcept = default;

Edid::Edid (const void* bytes, size_t numBytes)
{
    const size_t count = std::min (numBytes, maximumSize);

    if (count == 0 || bytes == nullptr)
        return;

    // The buffer has 256 zeroed bytes however few are given. The decoders rely on this: they test
    // only for a null buffer, then read anywhere in the base block without looking at size.
    data.reset (new uint8_t[maximumSize]());
    std::memcpy (data.get(), bytes, count);
    size = count;
    readTimingsFromBytes();
}

// The data member starts out null and stays so when the other record is empty. Otherwise the whole
// buffer is copied, not just size bytes, so the zeros past the end come along.
Edid::Edid (const Edid& other)
    : size (other.size),
      establishedTimings (other.establishedTimings),
      standardTimings (other.standardTimings)
{
    if (other.data != nullptr)
    {
        data.reset (new uint8_t[maximumSize]);
        std::memcpy (data.get(), other.data.get(), maximumSize);
    }
}

Edid& Edid::operator= (const Edid& other)
{
    if (this != &other)
    {
        // The copy is made first and then moved in: if an allocation throws, this record still has
        // its old contents.
        Edid copy (other);
        *this = std::move (copy);
    }

    return *this;
}

// The source is left as a proper empty record, with a null buffer, size 0 and no decoded timings,
// so its queries and edits behave as on a default one.
Edid::Edid (Edid&& other) noexcept
    : size (std::exchange (other.size, 0)),
      data (std::move (other.data)),
      establishedTimings (std::exchange (other.establishedTimings, 0)),
      standardTimings (std::move (other.standardTimings))
{
    other.standardTimings.clear();
}

Edid& Edid::operator= (Edid&& other) noexcept
{
    size = std::exchange (other.size, 0);
    data = std::move (other.data);
    establishedTimings = std::exchange (other.establishedTimings, 0);
    standardTimings = std::move (other.standardTimings);
    // A vector that was moved from by assignment is valid but has unspecified contents, so it is
    // cleared to match the null buffer.
    other.standardTimings.clear();
    return *this;
}

Edid::~Edid() = default;

bool Edid::operator== (const Edid& other) const noexcept
{
    // This has to come before memcmp, which needs two real buffers; one empty and one filled
    // record compare as different.
    if (data == nullptr || other.data == nullptr)
        return data == nullptr && other.data == nullptr;

    return size == other.size && std::memcmp (data.get(), other.data.get(), (size_t) size) == 0;
}

//==============================================================================
void Edid::readTimingsFromBytes() noexcept
{
    // Needs a buffer, so callers set data first. The three bytes are joined lowest first, the
    // order writeEstablishedTimings uses to split them again.
    const uint8_t* bytes = data.get();
    establishedTimings = (int32_t) bytes[establishedTimingsOffset]
                       | ((int32_t) bytes[establishedTimingsOffset + 1] << 8)
                       | ((int32_t) bytes[establishedTimingsOffset + 2] << 16);

    standardTimings.clear();

    for (size_t i = 0; i < maximumStandardTimings; ++i)
    {
        const uint8_t first = bytes[standardTimingsOffset + 2 * i];
        const uint8_t second = bytes[standardTimingsOffset + 2 * i + 1];

        // The pair 1, 1 marks an unused entry. Skipping it closes gaps, so an index into the list
        // need not match the entry's position in the block until the list is written back.
        if (first == 1 && second == 1)
            continue;

        StandardTiming timing;
        // Bytes 129 and 143 give (129 + 31) * 8 = 1280 pixels, aspect code 143 >> 6 = 2 and (143 &
        // 63) + 60 = 75 Hz. The height is not stored; it follows from width and aspect code.
        timing.width = ((uint64_t) first + 31) * 8;
        timing.aspectRatio = second >> 6;
        timing.refreshRate = (second & 63) + 60;
        standardTimings.push_back (timing);
    }
}

// Answers the slot of the first descriptor with this tag, or -1 when there is none or the record
// is empty. Callers that test for a negative slot may therefore use the buffer without a null
// check of their own.
int Edid::findDescriptor (uint8_t tag) const noexcept
{
    if (data == nullptr)
        return -1;

    for (int slot = 0; slot < numberOfDescriptors; ++slot)
    {
        const uint8_t* d = data.get() + firstDescriptorOffset + descriptorSize * (size_t) slot;

        // A detailed timing starts with its pixel clock, so two leading zero bytes tell the tagged
        // descriptors from timings.
        if (d[0] == 0 && d[1] == 0 && d[2] == 0 && d[4] == 0 && d[3] == tag)
            return slot;
    }

    return -1;
}

juce::String Edid::getName() const
{
    if (data == nullptr)
        return "<No EDID>";

    const int slot = findDescriptor (monitorNameTag);

    if (slot < 0)
        return "<Unnamed EDID?>";

    const uint8_t* text = data.get() + firstDescriptorOffset + descriptorSize * (size_t) slot + 5;
    juce::String name;

    // Each byte becomes the character with the same code, so 0xe9 reads as U+00E9. This mirrors
    // setName, which keeps the low 8 bits of each character.
    for (size_t i = 0; i < descriptorTextLength && text[i] != 10 && text[i] != 0; ++i)
        name += juce::String::charToString ((juce::juce_wchar) text[i]);

    return name;
}

Resolution Edid::getPreferredResolution() const noexcept
{
    if (data == nullptr)
        return {};

    // Each size is a low byte plus four upper bits from the high half of a shared byte: d[2] =
    // 0x80 and d[4] = 0x71 give 128 + 256 * 7 = 1920. The low half of that byte belongs to the
    // blanking.
    const uint8_t* d = data.get() + firstDescriptorOffset;
    return { (uint64_t) d[2] + 256 * (uint64_t) (d[4] >> 4), (uint64_t) d[5] + 256 * (uint64_t) (d[7] >> 4) };
}

Edid::Span Edid::getBlanking() const noexcept
{
    if (data == nullptr)
        return {};

    // Takes the low halves of the bytes shared with the active size: d[3] = 0x18 and d[4] = 0x71
    // give 24 + 256 * 1 = 280.
    const uint8_t* d = data.get() + firstDescriptorOffset;
    return { d[3] + 256 * (d[4] & 15), d[6] + 256 * (d[7] & 15) };
}

Edid::Span Edid::getSyncOffset() const noexcept
{
    if (data == nullptr)
        return {};

    // Byte 11 holds the upper bits of all four sync values: bits 7-6 and 3-2 for the offsets, 5-4
    // and 1-0 for the pulse widths. The horizontal values thus have 10 bits (up to 1023) and the
    // vertical ones 6 (up to 63).
    const uint8_t* d = data.get() + firstDescriptorOffset;
    return { d[8] + 256 * (d[11] >> 6), (d[10] >> 4) + 16 * ((d[11] >> 2) & 3) };
}

Edid::Span Edid::getSyncPulseWidth() const noexcept
{
    if (data == nullptr)
        return {};

    const uint8_t* d = data.get() + firstDescriptorOffset;
    return { d[9] + 256 * ((d[11] >> 4) & 3), (d[10] & 15) + 16 * (d[11] & 3) };
}

int Edid::getPixelClock() const noexcept
{
    if (data == nullptr)
        return 0;

    // Low byte first: 0x02 and 0x3a give 2 + 58 * 256 = 14850, which is 148.5 MHz.
    const uint8_t* d = data.get() + firstDescriptorOffset;
    return d[0] | (d[1] << 8);
}

float Edid::getRefreshRate() const noexcept
{
    if (data == nullptr)
        return 0.0f;

    const auto resolution = getPreferredResolution();
    const float pixels = edidFramePixels (resolution.width, resolution.height, getBlanking());

    // A default descriptor of zeros has no pixels, and the division below would not give a usable
    // rate.
    if (pixels == 0.0f)
        return 0.0f;

    // The clock counts 10 kHz steps, hence the 10000: a clock of 14850 over 2475000 pixels gives
    // 60 Hz.
    return (float) getPixelClock() * 10000.0f / pixels;
}

int Edid::getMaximumPixelClock() const noexcept
{
    const int slot = findDescriptor (rangeLimitsTag);

    if (slot < 0)
        return 0;

    // The descriptor counts in 10 MHz steps, so 1000 brings it to the 10 kHz unit of
    // getPixelClock: 17 becomes 17000, or 170 MHz.
    return data[firstDescriptorOffset + descriptorSize * (size_t) slot + 9] * 1000;
}

bool Edid::getModes (std::vector<DisplayMode>& modes) const
{
    modes.clear();

    if (data == nullptr)
        return false;

    for (const auto& entry : establishedTimingTable)
        if ((establishedTimings & entry.bit) != 0)
            modes.push_back ({ entry.width, entry.height, (float) entry.refreshRate });

    for (const auto& timing : standardTimings)
        modes.push_back ({ timing.width, timing.getHeight(), (float) timing.refreshRate });

    const auto preferred = getPreferredResolution();
    const DisplayMode preferredMode { preferred.width, preferred.height, getRefreshRate() };

    // The rates are compared exactly, so a preferred timing at 59.94 Hz is listed beside a 60 Hz
    // mode of the same size. Only the preferred mode is checked; an established and a standard
    // timing that agree both stay in the list.
    if (std::find (modes.begin(), modes.end(), preferredMode) == modes.end())
        modes.push_back (preferredMode);

    // setPreferredResolution relies on this order when it takes the last entry as the largest
    // mode.
    std::sort (modes.begin(), modes.end());
    return true;
}

uint8_t Edid::computeChecksum() const noexcept
{
    if (data == nullptr)
        return 0;

    unsigned sum = 0;

    // Byte 127 itself is left out, so a stale checksum does not affect the result.
    for (size_t i = 0; i < checksumOffset; ++i)
        sum += data[i];

    // With a sum of 1000 the remainder is 232 and the answer 24. The outer modulo matters when the
    // remainder is 0: 256 would otherwise come out where 0 is meant.
    return (uint8_t) ((256 - sum % 256) % 256);
}

bool Edid::hasValidChecksum() const noexcept
{
    if (data == nullptr)
        return false;

    unsigned sum = 0;

    // Includes byte 127, unlike computeChecksum. For a record shorter than a block, the zeroed
    // rest of the buffer is counted.
    for (size_t i = 0; i < blockSize; ++i)
        sum += data[i];

    return sum % 256 == 0;
}

juce::String Edid::getDump() const
{
    static const char* const hexDigits = "0123456789abcdef";
    juce::String dump;

    for (const auto& part : edidDumpParts)
    {
        dump << "\t" << part.name << ":  ";

        // An empty record still gets every label, with no bytes after it.
        if (data != nullptr)
        {
            for (size_t i = part.offset; i < part.offset + part.length; ++i)
            {
                // The closing zero ends the text that is appended to the dump; 0x3a becomes "3a ".
                const char digits[] = { hexDigits[data[i] >> 4], hexDigits[data[i] & 15], ' ', 0 };
                dump << digits;
            }
        }

        dump << "\n";
    }

    return dump;
}

//==============================================================================
Edid::ColorCharacteristics Edid::getColorCharacteristics() const noexcept
{
    ColorCharacteristics c;

    if (data == nullptr)
        return c;

    const uint8_t* b = data.get();
    // Joins the upper 8 bits from a byte of their own with 2 low bits packed four pairs to a byte,
    // in bytes 25 and 26. With 163 in byte 27 and 0x80 in byte 25, redX is 163 * 4 + 2 = 654,
    // about 0.639 as a fraction.
    const auto value = [b] (size_t highByte, uint8_t lowBits, int shift) { return (b[highByte] << 2) | ((lowBits >> shift) & 3); };

    c.redX = value (27, b[25], 6);
    c.redY = value (28, b[25], 4);
    c.greenX = value (29, b[25], 2);
    c.greenY = value (30, b[25], 0);
    c.blueX = value (31, b[26], 6);
    c.blueY = value (32, b[26], 4);
    c.whiteX = value (33, b[26], 2);
    c.whiteY = value (34, b[26], 0);
    return c;
}

Edid::Span Edid::getImageSize (int slot) const noexcept
{
    if (data == nullptr || slot < 0 || slot >= numberOfDescriptors)
        return {};

    // Byte 14 holds the upper four bits of both sizes, the horizontal ones in its high half: 0x13,
    // 0x2b and 0x21 in bytes 12 to 14 give 531 by 299. The kind of descriptor is not checked, so
    // the numbers are a size only where the slot holds a timing.
    const uint8_t* d = data.get() + firstDescriptorOffset + descriptorSize * (size_t) slot;
    return { d[12] + 256 * (d[14] >> 4), d[13] + 256 * (d[14] & 15) };
}

int Edid::getStereoBits (int slot) const noexcept
{
    if (data == nullptr || slot < 0 || slot >= numberOfDescriptors)
        return 0;

    const uint8_t b17 = data[firstDescriptorOffset + descriptorSize * (size_t) slot + 17];
    // Bits 6 and 5 become the upper part and bit 0 the lowest, with bit 1 of the result always 0:
    // 0x61 gives 3 * 4 + 1 = 13.
    return ((b17 >> 5) & 3) * 4 + (b17 & 1);
}

float Edid::getGamma() const noexcept
{
    if (data == nullptr)
        return 0.0f;

    // A stored 120 gives 2.2.
    return ((float) data[23] + 100.0f) / 100.0f;
}

juce::String Edid::getManufacturer() const
{
    if (data == nullptr)
        return {};

    const uint8_t b8 = data[8], b9 = data[9];
    // Three 5-bit codes run across the two bytes, the middle one split between them. Bytes 0x04
    // and 0x43 give 1, 2 and 3; setting bit 64 turns these into "ABC".
    const int codes[] = { (b8 >> 2) & 31, ((b8 & 3) << 3) | (b9 >> 5), b9 & 31 };
    juce::String letters;

    for (int code : codes)
        letters += juce::String::charToString ((juce::juce_wchar) (code | 64));

    return letters;
}

uint64_t Edid::getIntegerHeight (uint64_t width, int32_t aspectCode) noexcept
{
    // Multiplying before dividing keeps the loss below one line: 1366 * 9 / 16 is 768, while
    // dividing first would give 85 * 9 = 765.
    switch (aspectCode)
    {
        case aspect16x10: return width * 10 / 16;
        case aspect4x3:   return width * 3 / 4;
        case aspect5x4:   return width * 4 / 5;
        case aspect16x9:  return width * 9 / 16;
        default:          return 0;
    }
}

//==============================================================================
bool Edid::failWhenEmpty (juce::String& error) const
{
    // True means the edit has to stop, with the message already set. The edits that touch the
    // buffer call this first, which is what lets the writers below use data without a null check.
    if (data != nullptr)
        return false;

    error = edidEmptyMessage;
    return true;
}

void Edid::writeEstablishedTimings() noexcept
{
    data[establishedTimingsOffset] = (uint8_t) (establishedTimings & 255);
    data[establishedTimingsOffset + 1] = (uint8_t) ((establishedTimings >> 8) & 255);
    data[establishedTimingsOffset + 2] = (uint8_t) ((establishedTimings >> 16) & 255);
}

void Edid::writeStandardTimings() noexcept
{
    // All eight entries are rewritten, so after a removal the later timings move up and the freed
    // places get the 1, 1 pair that reading skips.
    for (size_t i = 0; i < maximumStandardTimings; ++i)
    {
        uint8_t* entry = data.get() + standardTimingsOffset + 2 * i;

        if (i < standardTimings.size())
        {
            const auto& timing = standardTimings[i];
            // The rate has 6 bits counted from 60 Hz, so 60 + 63 = 123 is the highest. Without the
            // limit a larger rate would spill into the aspect code in the upper two bits.
            const int rate = juce::jlimit (60, 123, (int) timing.refreshRate);
            // The reverse of the decoding: width 1280 gives 1280 / 8 - 31 = 129, and code 2 at 75
            // Hz gives 2 * 64 + 15 = 143.
            entry[0] = (uint8_t) ((timing.width / 8 - 31) & 255);
            entry[1] = (uint8_t) ((timing.aspectRatio * 64 + rate - 60) & 255);
        }
        else
        {
            entry[0] = 1;
            entry[1] = 1;
        }
    }
}

void Edid::finishEdit() noexcept
{
    // The edited block is whole now, checksum included: a shorter record grows to a block.
    size = std::max (size, (uint64_t) blockSize);
    data[checksumOffset] = computeChecksum();
}

bool Edid::addEstablishedTimings (int32_t bits, juce::String& error)
{
    // Only merges the bits; the check for an empty record, the write and the checksum are left to
    // setEstablishedTimings. On an empty record the field is 0 and stays so.
    return setEstablishedTimings (establishedTimings | bits, error);
}

bool Edid::removeEstablishedTimings (int32_t bits, juce::String& error)
{
    return setEstablishedTimings (establishedTimings & ~bits, error);
}

bool Edid::setEstablishedTimings (int32_t bits, juce::String& error)
{
    if (failWhenEmpty (error))
        return false;

    // Only the 24 bits the block holds.
    establishedTimings = bits & 0xffffff;
    writeEstablishedTimings();
    finishEdit();
    return true;
}

bool Edid::clearEstablishedTimings (juce::String& error)
{
    return setEstablishedTimings (0, error);
}

bool Edid::addStandardTiming (const StandardTiming& timing, juce::String& error)
{
    if (failWhenEmpty (error))
        return false;

    if (standardTimings.size() >= maximumStandardTimings)
    {
        error = "You can't add more standard timings. You're limited to 8.";
        return false;
    }

    const auto preferred = getPreferredResolution();

    // A warning only: there is no return here, so the timing is still added and the answer is
    // true. Callers have to look at the error text as well as the answer.
    if (timing.width > preferred.width || timing.getHeight() > preferred.height)
        error = "CAUTION: The resolution that you want add is bigger than the edid preferred resolution. That can cause problems with the OS.";

    standardTimings.push_back (timing);
    writeStandardTimings();
    finishEdit();
    return true;
}

bool Edid::removeStandardTiming (int index, juce::String& error)
{
    if (failWhenEmpty (error))
        return false;

    // An index out of range skips just the erase; the list is still written back and the checksum
    // renewed.
    if (index >= 0 && (size_t) index < standardTimings.size())
        standardTimings.erase (standardTimings.begin() + index);

    writeStandardTimings();
    finishEdit();
    return true;
}

bool Edid::clearStandardTimings (juce::String& error)
{
    if (failWhenEmpty (error))
        return false;

    standardTimings.clear();
    writeStandardTimings();
    finishEdit();
    return true;
}

bool Edid::setPreferredResolution (uint64_t width, uint64_t height, juce::String& error)
{
    if (failWhenEmpty (error))
        return false;

    // Read before anything is written, since the rate comes from the very size and clock bytes
    // that change below.
    const float rate = getRefreshRate();
    const auto blanking = getBlanking();
    // The clock is cut to whole 10 kHz steps, so the rate can shift slightly. Going to 1280 x 720
    // at 60 Hz with blanking 280 and 45 gives 1560 * 765 * 60 / 10000 = 7160.4, stored as 7160,
    // which reads back as about 59.997 Hz.
    const float pixelClock = std::trunc (edidFramePixels (width, height, blanking) * rate / 10000.0f);

    // The block keeps 12 bits of each size and 16 of the clock: larger values would wrap into a
    // different timing.
    if (width > maximumDetailedTimingSize || height > maximumDetailedTimingSize || pixelClock > maximumPixelClock)
    {
        error = "The resolution is out of range.";
        return false;
    }

    std::vector<DisplayMode> modes;
    getModes (modes);

    if (! modes.empty())
    {
        // Compared with the largest mode but one (the only one when it stands alone).
        DisplayMode compared = modes.back();

        if (modes.size() > 1)
        {
            modes.pop_back();
            compared = *std::max_element (modes.begin(), modes.end());
        }

        if (width < compared.width || height < compared.height)
            error = "CAUTION: The resolution that you want set is not the biggest of the Edid. That can cause problems with the OS.";
    }

    uint8_t* d = data.get() + firstDescriptorOffset;
    d[2] = (uint8_t) (width & 255);
    // Only the high half is replaced; the low half holds upper bits of the blanking, which the
    // clock above was computed with. The same goes for d[7].
    d[4] = (uint8_t) ((((width >> 8) & 15) << 4) | (d[4] & 15));
    d[5] = (uint8_t) (height & 255);
    d[7] = (uint8_t) ((((height >> 8) & 15) << 4) | (d[7] & 15));

    const auto clock = (uint32_t) pixelClock;
    d[0] = (uint8_t) (clock & 255);
    d[1] = (uint8_t) ((clock >> 8) & 255);
    finishEdit();
    return true;
}

bool Edid::setName (const juce::String& name, juce::String& error)
{
    if (failWhenEmpty (error))
        return false;

    if (name.length() >= 14)
    {
        error = "The edid is too long";
        return false;
    }

    // An existing name descriptor is reused and only its text replaced, so its other bytes stay as
    // they were.
    int slot = findDescriptor (monitorNameTag);

    if (slot < 0)
    {
        // A block without a name gets one in its first unused descriptor slot (never the preferred
        // timing's): a dummy descriptor, or one left all zero.
        for (int candidate = 1; candidate < numberOfDescriptors && slot < 0; ++candidate)
        {
            const uint8_t* d = data.get() + firstDescriptorOffset + descriptorSize * (size_t) candidate;
            const bool dummy = d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == dummyDescriptorTag && d[4] == 0;
            const bool unused = std::all_of (d, d + descriptorSize, [] (uint8_t b) { return b == 0; });

            if (dummy || unused)
                slot = candidate;
        }

        if (slot < 0)
        {
            error = "The edid has no room for a name.";
            return false;
        }

        uint8_t* d = data.get() + firstDescriptorOffset + descriptorSize * (size_t) slot;
        // Clearing the slot also zeroes bytes 0, 1, 2 and 4, which findDescriptor needs in order
        // to recognise the new tag.
        std::memset (d, 0, descriptorSize);
        d[3] = monitorNameTag;
    }

    uint8_t* text = data.get() + firstDescriptorOffset + descriptorSize * (size_t) slot + 5;
    auto characters = name.getCharPointer();

    // All 13 places are written, so nothing of a longer old name remains: a five-letter name is
    // followed by eight line feeds, and getName stops at the first.
    for (size_t i = 0; i < descriptorTextLength; ++i)
        text[i] = characters.isEmpty() ? (uint8_t) 10 : (uint8_t) (characters.getAndAdvance() & 255);

    finishEdit();
    return true;
}

bool Edid::setRefreshRate (float rate, juce::String& error)
{
    if (failWhenEmpty (error))
        return false;

    const auto resolution = getPreferredResolution();
    const float pixelClock = std::trunc (edidFramePixels (resolution.width, resolution.height, getBlanking()) * rate / 10000.0f);

    // Written as a negated range so that a rate that is not a number, for which both comparisons
    // are false, is refused too. It also keeps the conversion to an integer below within range.
    if (! (pixelClock >= 0.0f && pixelClock <= maximumPixelClock))
    {
        error = "The refresh rate is out of range.";
        return false;
    }

    // For 2475000 pixels at 60 Hz the clock is 14850, or 0x3a02, stored as 0x02 and then 0x3a.
    const auto clock = (uint32_t) pixelClock;
    data[firstDescriptorOffset] = (uint8_t) (clock & 255);
    data[firstDescriptorOffset + 1] = (uint8_t) ((clock >> 8) & 255);
    finishEdit();
    return true;
}

//==============================================================================
bool Edid::loadFromFile (const juce::File& file, juce::String& error)
{
    // The comparison is case-sensitive: a path ending in ".BIN" is refused.
    if (! file.getFullPathName().endsWith (".bin"))
    {
        error = "The file that you try to use is not a .bin file.";
        return false;
    }

    juce::FileInputStream stream (file);

    if (! file.existsAsFile() || ! stream.openedOk())
    {
        error = "Unable to open file.";
        return false;
    }

    const juce::int64 length = stream.getTotalLength();

    if (length < (juce::int64) blockSize)
    {
        error = "Invalid file.";
        return false;
    }

    // At most two blocks are kept, whatever the file's length says.
    const auto count = (size_t) std::min<juce::int64> (length, (juce::int64) maximumSize);
    std::unique_ptr<uint8_t[]> bytes (new uint8_t[maximumSize]());

    // A short read counts as a failure, so a file that yields fewer bytes than its length promised
    // is not taken as a record padded with zeros.
    if (stream.read (bytes.get(), (int) count) != (int) count)
    {
        error = "Invalid file.";
        return false;
    }

    // The record changes only from here on, after the last check, so a failed load keeps the old
    // one. The decoded fields have to be read again after the swap, or later edits would write the
    // old timings into the new block.
    data = std::move (bytes);
    size = count;
    readTimingsFromBytes();
    return true;
}

bool Edid::saveToFile (const juce::File& file, juce::String& error) const
{
    if (! file.getFullPathName().endsWith (".bin"))
    {
        error = "The file that you try to use is not a .bin file.";
        return false;
    }

    if (data == nullptr)
    {
        error = "The edid is empty. There is nothing to write.";
        return false;
    }

    // Written beside the file and moved over it: a failed write leaves the old file whole.
    juce::TemporaryFile temporary (file);

    {
        // The stream lives in its own scope so that the file is closed before it is moved over the
        // target; some systems refuse to move an open file.
        juce::FileOutputStream stream (temporary.getFile());

        // The flush comes before the status is read because buffered bytes may fail only when they
        // reach the disk.
        if (! stream.openedOk() || ! stream.write (data.get(), (size_t) size) || (stream.flush(), stream.getStatus().failed()))
        {
            error = "Unable to write file.";
            return false;
        }
    }

    if (! temporary.overwriteTargetFileWithTemporary())
    {
        error = "Unable to write file.";
        return false;
    }

    return true;
}

// Works on an empty record as well: the name reads "<No EDID>", the numbers are 0, the timing
// lists are blank and the dump shows labels only. The two timing lists come from the decoded
// fields, the dump from the bytes.
void Edid::print (std::ostream& stream) const
{
    const auto preferred = getPreferredResolution();
    const auto blanking = getBlanking();
    const auto syncOffset = getSyncOffset();
    const auto syncPulseWidth = getSyncPulseWidth();

    stream << "Edid\n--------------------------\n"
           << "  Name: " << getName() << "\n"
           << "  Size: " << size << "\n"
           << "  Active Res X: " << preferred.width << "\n"
           << "  Active Res Y: " << preferred.height << "\n"
           << "  Blanck X: " << blanking.horizontal << "\n"
           << "  Blanck Y: " << blanking.vertical << "\n"
           << "  Synchro Offset X: " << syncOffset.horizontal << "\n"
           << "  Synchro Offset Y: " << syncOffset.vertical << "\n"
           << "  Synchro Pulse Width X: " << syncPulseWidth.horizontal << "\n"
           << "  Synchro Pulse Width Y: " << syncPulseWidth.vertical << "\n"
           << "  Refresh Rate: " << getRefreshRate() << "\n"
           << "  Pixel Clock: " << getPixelClock() << "\n"
           << "  Max Pixel Clock: " << getMaximumPixelClock() << "\n";

    stream << "  Establish Timings: \n";

    for (const auto& entry : establishedTimingTable)
        if ((establishedTimings & entry.bit) != 0)
            stream << "    " << entry.reportName << "\n";

    stream << "  Standard Timings: \n";

    for (const auto& timing : standardTimings)
        stream << "    TIMING_" << timing.width << "_X_" << timing.getHeight() << "_" << timing.refreshRate << "HZ\n";

    stream << "  Data: \n" << getDump();
}

} // namespace pedid
