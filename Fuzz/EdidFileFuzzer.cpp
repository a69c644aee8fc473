// Feeds arbitrary bytes to the EDID record, as a display, a driver or a ".bin" file could give them:
// read from a file and built straight from the bytes, every query, the report and every edit must
// stay inside the record's buffer. The fuzzer traps when a file read keeps more than two blocks or
// fewer than one, when an edit leaves a block whose bytes do not sum to zero, and when a record read
// back from a file differs from one built from the same bytes.

#include "Pedid/Edid.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace
{
    // EDIDs are at most a few blocks: larger inputs teach nothing more.
    constexpr size_t maxEdidInputSize = 4096;

    const juce::File& getEdidFuzzFile()
    {
        static const juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                           .getChildFile ("EdidFileFuzzer_" + juce::String (getpid()) + ".bin");
        return file;
    }

    void exerciseEdidQueries (const pedid::Edid& edid)
    {
        if (edid.getName().length() > 15) // 13 characters at most, or one of the two fixed answers
            std::abort();

        std::vector<pedid::DisplayMode> modes;
        (void) edid.getModes (modes);

        if (modes.size() > 17 + 8 + 1)
            std::abort();

        for (int slot = -1; slot <= 4; ++slot)
        {
            (void) edid.getImageSize (slot);
            (void) edid.getStereoBits (slot);
        }

        (void) edid.getColorCharacteristics();
        (void) edid.getManufacturer();
        (void) edid.getMaximumPixelClock();
        std::ostringstream report;
        edid.print (report);
    }

    void exerciseEdidEdits (pedid::Edid edid, const uint8_t* data, size_t size)
    {
        if (edid.isEmpty())
            return;

        juce::String error;
        const uint8_t choice = size > 0 ? data[0] : 0;
        const auto checkBlock = [&edid]
        {
            if (! edid.hasValidChecksum() || edid.getSize() < pedid::Edid::blockSize)
                std::abort();
        };

        if (edid.addStandardTiming ({ (uint64_t) (choice * 8 + 256), choice & 3, choice }, error))
            checkBlock();

        if (edid.setPreferredResolution ((uint64_t) choice * 16, (uint64_t) choice * 9, error))
            checkBlock();

        if (edid.setRefreshRate ((float) choice, error))
            checkBlock();

        if (edid.setName (juce::String::repeatedString ("x", choice % 16), error))
            checkBlock();

        if (edid.setEstablishedTimings ((int32_t) choice << 16 | choice, error))
            checkBlock();

        if (edid.removeStandardTiming (choice % 9, error))
            checkBlock();

        exerciseEdidQueries (edid);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > maxEdidInputSize)
        return 0;

    const pedid::Edid direct (data, size);

    if (direct.getSize() > pedid::Edid::maximumSize)
        std::abort();

    exerciseEdidQueries (direct);
    exerciseEdidEdits (direct, data, size);

    // An empty file cannot be written (replacing a file with nothing deletes it).
    if (size == 0)
        return 0;

    const auto& file = getEdidFuzzFile();

    if (! file.replaceWithData (data, size))
        return 0;

    pedid::Edid loaded;
    juce::String error;

    if (loaded.loadFromFile (file, error))
    {
        if (size < pedid::Edid::blockSize || loaded.getSize() < pedid::Edid::blockSize
            || loaded.getSize() > pedid::Edid::maximumSize || loaded != direct)
            std::abort();

        exerciseEdidQueries (loaded);
    }
    else if (size >= pedid::Edid::blockSize || error != "Invalid file.")
    {
        std::abort();
    }

    return 0;
}
