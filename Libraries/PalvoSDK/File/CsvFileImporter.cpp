#include "PalvoSDK/File/CsvFileImporter.h"

#include "PalvoSDK/File/FileFormatInput.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

#include <array>
#include <cstring>

namespace palvo
{

namespace
{
    constexpr size_t csvBlockSize = 65536;

    //==============================================================================
    /** The break characters of a separator: a table for ASCII, the rest kept as text. */
    struct CsvBreaks
    {
        explicit CsvBreaks (const juce::String& separator)
        {
            ascii.fill (false);

            for (auto p = separator.getCharPointer(); ! p.isEmpty(); ++p)
            {
                const auto c = *p;

                if (c < 128 && c != '"')
                    ascii[(size_t) c] = true;
                else if (c >= 128)
                    others += juce::String::charToString (c);
            }
        }

        std::array<bool, 128> ascii;
        juce::String others;
    };

    /** The text of a field's bytes: UTF-8 when they are valid, else each byte as one Latin-1
        character, so that a stray byte never loses the rest of the field. A field known to be ASCII
        (its bytes or-ed together stay below 0x80) skips the check. */
    juce::String makeCsvField (const char* begin, const char* end, bool ascii = false)
    {
        const auto size = (int) (end - begin);

        if (size == 0)
            return {};

        if (ascii || juce::CharPointer_UTF8::isValidString (begin, size))
            return juce::String (juce::CharPointer_UTF8 (begin), juce::CharPointer_UTF8 (end));

        juce::String text;
        text.preallocateBytes ((size_t) size * 2);

        for (auto* p = begin; p < end; ++p)
            text += (juce::juce_wchar) (juce::uint8) *p;

        return text;
    }

    /** Splits a decoded line at the break characters outside double quotes; for separators with
        characters beyond ASCII, which the byte-wise split cannot see. */
    void splitDecodedCsvLine (const juce::String& line, const CsvBreaks& breaks, std::vector<juce::String>& fields)
    {
        bool quoted = false;
        int fieldStart = 0;
        int index = 0;

        for (auto p = line.getCharPointer(); ! p.isEmpty(); ++p, ++index)
        {
            const auto c = *p;

            if (c == '"')
                quoted = ! quoted;
            else if (! quoted && ((c < 128 && breaks.ascii[(size_t) c]) || (c >= 128 && breaks.others.containsChar (c))))
            {
                fields.push_back (line.substring (fieldStart, index));
                fieldStart = index + 1;
            }
        }

        fields.push_back (line.substring (fieldStart));
    }

    void splitCsvLine (const char* begin, const char* end, const CsvBreaks& breaks, std::vector<juce::String>& fields)
    {
        fields.clear();

        if (begin == end)
            return;

        if (breaks.others.isNotEmpty())
        {
            splitDecodedCsvLine (makeCsvField (begin, end), breaks, fields);
            return;
        }

        bool quoted = false;
        auto* fieldStart = begin;
        unsigned int seen = 0;      // the field's bytes or-ed together

        for (auto* p = begin; p < end; ++p)
        {
            const auto c = (unsigned char) *p;
            seen |= c;

            if (c == '"')
            {
                quoted = ! quoted;
            }
            else if (! quoted && c < 128 && breaks.ascii[c])
            {
                fields.push_back (makeCsvField (fieldStart, p, seen < 0x80));
                fieldStart = p + 1;
                seen = 0;
            }
        }

        fields.push_back (makeCsvField (fieldStart, end, seen < 0x80));
    }

    //==============================================================================
    /**
        Cuts a stream into lines ("\n", "\r" or "\r\n" end one) through a buffer filled 64 KiB at a
        time. A line is handed out as a range inside the buffer, valid until the next call. The buffer
        never grows past the longest allowed line and one block: a longer line is refused, whatever
        the stream still holds.
    */
    class CsvLineReader
    {
    public:
        enum class Result { line, tooLong, end };

        explicit CsvLineReader (juce::InputStream& s) : stream (s) {}

        Result next (const char*& lineBegin, const char*& lineEnd)
        {
            size_t scanned = pos;

            for (;;)
            {
                auto* base = data.data();
                size_t terminator = findLineEnd (scanned);

                if (terminator - pos > (size_t) CsvFileImporter::maximumLineLength)
                    return Result::tooLong;

                if (terminator < limit)
                {
                    auto consumed = terminator + 1;

                    if (base[terminator] == '\r')
                    {
                        // A "\r" that ends the buffer may be the first half of "\r\n".
                        if (consumed == limit && ! endOfStream)
                        {
                            const auto lineOffset = terminator - pos;
                            refill();
                            base = data.data();
                            terminator = pos + lineOffset;
                            consumed = terminator + 1;
                        }

                        if (consumed < limit && base[consumed] == '\n')
                            ++consumed;
                    }

                    lineBegin = base + pos;
                    lineEnd = base + terminator;
                    pos = consumed;
                    return Result::line;
                }

                if (endOfStream)
                {
                    if (pos == limit)
                        return Result::end;

                    lineBegin = base + pos;
                    lineEnd = base + limit;
                    pos = limit;
                    return Result::line;
                }

                const auto scannedOffset = terminator - pos;
                refill();
                scanned = pos + scannedOffset;
            }
        }

        /** True when nothing follows what was handed out. */
        bool isExhausted()
        {
            if (pos < limit)
                return false;

            if (! endOfStream)
                refill();

            return pos == limit;
        }

    private:
        juce::InputStream& stream;

        std::vector<char> data;
        size_t pos = 0, limit = 0;
        bool endOfStream = false;

        // The next "\n" found (newlineFound), or how far the buffer is known to hold none: a file
        // whose lines end in "\r" alone would otherwise have the same bytes searched for every line.
        size_t newlineAt = 0;
        bool newlineFound = false;

        /** The first "\n" or "\r" in [from, limit), else limit: memchr passes, which run at memory
            speed where a byte loop does not. */
        size_t findLineEnd (size_t from)
        {
            auto* base = data.data();

            if (newlineFound ? newlineAt < from : true)
            {
                const auto start = (! newlineFound && newlineAt > from) ? newlineAt : from;
                auto* newline = start < limit ? static_cast<const char*> (std::memchr (base + start, '\n', limit - start)) : nullptr;
                newlineFound = newline != nullptr;
                newlineAt = newlineFound ? (size_t) (newline - base) : limit;
            }

            if (newlineAt == from)
                return from;

            auto* carriageReturn = static_cast<const char*> (std::memchr (base + from, '\r', newlineAt - from));
            return carriageReturn != nullptr ? (size_t) (carriageReturn - base) : newlineAt;
        }

        /** Moves what is left to the front and reads one more block behind it. */
        void refill()
        {
            if (pos > 0)
            {
                std::memmove (data.data(), data.data() + pos, limit - pos);
                limit -= pos;
                newlineAt = newlineAt > pos ? newlineAt - pos : 0;
                newlineFound = newlineFound && newlineAt > 0;
                pos = 0;
            }

            if (data.size() < limit + csvBlockSize)
                data.resize (limit + csvBlockSize);

            const auto numRead = stream.read (data.data() + limit, (int) csvBlockSize);

            if (numRead <= 0)
                endOfStream = true;
            else
                limit += (size_t) numRead;
        }
    };

    void reportOverlongCsvLine (juce::int64 lineNumber)
    {
        zek::getCurrentExecutionContext().error ("Line " + juce::String (lineNumber) + " is longer than "
                                                 + juce::String (CsvFileImporter::maximumLineLength)
                                                 + " bytes; import ended prematurely");
    }
}

//==============================================================================
CsvFileImporter::CsvFileImporter() = default;
CsvFileImporter::~CsvFileImporter() = default;

bool CsvFileImporter::importRows (const juce::File& nativeFile, RowReceiver& receiver)
{
    juce::String error;
    auto stream = openFileInputStream (nativeFile, error);
    return stream != nullptr && importRows (*stream, receiver);
}

bool CsvFileImporter::importRows (juce::InputStream& stream, RowReceiver& receiver)
{
    const CsvBreaks breaks (separator);
    CsvLineReader reader (stream);
    std::vector<juce::String> fields;
    const char* begin = nullptr;
    const char* end = nullptr;

    // An empty stream counts as one empty line: the header then has no fields.
    auto result = reader.next (begin, end);

    if (result == CsvLineReader::Result::tooLong)
    {
        reportOverlongCsvLine (1);
        return false;
    }

    if (result == CsvLineReader::Result::line)
        splitCsvLine (begin, end, breaks, fields);

    if (! receiver.readHeader (fields))
        return false;

    for (juce::int64 lineNumber = 2; ! reader.isExhausted(); ++lineNumber)
    {
        result = reader.next (begin, end);

        if (result == CsvLineReader::Result::tooLong)
        {
            reportOverlongCsvLine (lineNumber);
            return false;
        }

        if (result == CsvLineReader::Result::line)
            splitCsvLine (begin, end, breaks, fields);
        else
            fields.clear();

        if (! receiver.readRow (fields))
        {
            if (! reader.isExhausted())
                zek::getCurrentExecutionContext().error ("Empty line in files; import ended prematurely");

            break;
        }
    }

    return true;
}

void CsvFileImporter::splitLine (const char* begin, const char* end, std::vector<juce::String>& fields) const
{
    splitCsvLine (begin, end, CsvBreaks (separator), fields);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (CsvFileImporter)

CsvFileImporterClass::CsvFileImporterClass()
    : CppClassOf ({ "RowFileImporter", false })
{
}

} // namespace palvo
