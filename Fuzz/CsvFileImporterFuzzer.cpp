// Feeds arbitrary bytes to the comma-separated importer, as a media folder may hold any file named
// ".csv". It traps when:
// - the rows do not follow the lines of the input ("\n", "\r" and "\r\n" end one; an empty input
//   is one empty line, and a line end at the very end opens no further line);
// - a line of valid UTF-8 is not given back whole by its fields joined with the separator (quotes
//   stay in the fields, so nothing of the line may be lost or added);
// - a header or row comes twice, or the import says it failed while the receiver took everything.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/File/CsvFileImporter.h"

#include <cstdlib>
#include <vector>

namespace
{
    constexpr size_t maxCsvFuzzInput = 1 << 18;

    void checkCsvImport (bool condition)
    {
        if (! condition)
            std::abort();
    }

    /** Keeps every line it receives, joined again with ",". */
    struct CsvFuzzReceiver : public palvo::RowReceiver
    {
        bool readHeader (const std::vector<juce::String>& columns) override
        {
            checkCsvImport (joined.empty());
            joined.push_back (join (columns));
            return true;
        }

        bool readRow (const std::vector<juce::String>& values) override
        {
            checkCsvImport (! joined.empty());
            joined.push_back (join (values));
            return true;
        }

        static juce::String join (const std::vector<juce::String>& fields)
        {
            juce::String line;

            for (size_t i = 0; i < fields.size(); ++i)
                line << (i > 0 ? "," : "") << fields[i];

            return line;
        }

        std::vector<juce::String> joined;
    };

    /** The lines of the input, cut the way the importer promises. */
    std::vector<std::string> splitCsvFuzzLines (const uint8_t* data, size_t size)
    {
        std::vector<std::string> lines;
        std::string current;
        size_t i = 0;

        do
        {
            current.clear();

            while (i < size && data[i] != '\n' && data[i] != '\r')
                current += (char) data[i++];

            if (i < size && data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
                ++i;

            ++i;
            lines.push_back (current);
        }
        while (i < size);

        return lines;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > maxCsvFuzzInput)
        return 0;

    palvo::fuzz::initialiseSdkObjectModelOnce();

    palvo::CsvFileImporter importer;
    juce::MemoryInputStream stream (data, size, false);
    CsvFuzzReceiver receiver;
    checkCsvImport (importer.importRows (stream, receiver));

    const auto lines = splitCsvFuzzLines (data, size);
    checkCsvImport (receiver.joined.size() == lines.size());

    for (size_t i = 0; i < lines.size(); ++i)
        if (juce::CharPointer_UTF8::isValidString (lines[i].c_str(), (int) lines[i].size())
             && lines[i].find ('\0') == std::string::npos)
            checkCsvImport (receiver.joined[i] == juce::String::fromUTF8 (lines[i].c_str(), (int) lines[i].size()));

    return 0;
}
