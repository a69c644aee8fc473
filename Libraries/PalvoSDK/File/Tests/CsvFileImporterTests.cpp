#include "PalvoSDK/File/CsvFileImporter.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Network/Service.h"

#include <gtest/gtest.h>

#include <random>

namespace palvo::csvimporttest
{

using CsvTestRows = std::vector<std::vector<juce::String>>;

/** Keeps what it receives; refuses the header when told, and the row at refuseRow (0 = the first
    after the header), or any row without fields when refuseEmptyRows is set. */
class CsvTestReceiver : public RowReceiver
{
public:
    bool readHeader (const std::vector<juce::String>& columns) override
    {
        ++headerCalls;
        header = columns;
        return acceptHeader;
    }

    bool readRow (const std::vector<juce::String>& values) override
    {
        if ((int) rows.size() == refuseRow || (refuseEmptyRows && values.empty()))
            return false;

        rows.push_back (values);
        return true;
    }

    bool acceptHeader = true;
    int refuseRow = -1;
    bool refuseEmptyRows = false;
    int headerCalls = 0;
    std::vector<juce::String> header;
    CsvTestRows rows;
};

/** Hands out at most chunk bytes per read, so that lines and line ends straddle every read. */
class CsvTestTricklingStream : public juce::InputStream
{
public:
    CsvTestTricklingStream (const juce::MemoryBlock& b, int c) : block (b), chunk (c) {}

    juce::int64 getTotalLength() override       { return (juce::int64) block.getSize(); }
    bool isExhausted() override                 { return position >= block.getSize(); }
    juce::int64 getPosition() override          { return (juce::int64) position; }
    bool setPosition (juce::int64) override     { return false; }

    int read (void* dest, int size) override
    {
        const auto n = (size_t) juce::jmin (size, chunk, (int) (block.getSize() - position));
        std::memcpy (dest, static_cast<const char*> (block.getData()) + position, n);
        position += n;
        return (int) n;
    }

private:
    const juce::MemoryBlock& block;
    const int chunk;
    size_t position = 0;
};

/** Endless "a": a line that never ends, never held in memory. Counts what was read. */
class CsvTestEndlessStream : public juce::InputStream
{
public:
    explicit CsvTestEndlessStream (juce::String prefixText) : prefix (std::move (prefixText)) {}

    juce::int64 getTotalLength() override       { return -1; }
    bool isExhausted() override                 { return false; }
    juce::int64 getPosition() override          { return bytesRead; }
    bool setPosition (juce::int64) override     { return false; }

    int read (void* dest, int size) override
    {
        auto* out = static_cast<char*> (dest);

        for (int i = 0; i < size; ++i, ++bytesRead)
            out[i] = bytesRead < prefix.length() ? prefix[(int) bytesRead] : 'a';

        return size;
    }

    const juce::String prefix;
    juce::int64 bytesRead = 0;
};

/** The SDK's object model, a temporary folder, and a service current on the test's thread whose
    context reports into `lines`. */
class CsvFileImporterTest : public test::SdkObjectModelTest
{
protected:
    CsvFileImporterTest()
    {
        folder.createDirectory();
        service.getExecutionContext().addView (std::make_unique<filetest::ReportedLines> (lines));
    }

    ~CsvFileImporterTest() override     { folder.deleteRecursively(); }

    juce::File write (const juce::String& name, const juce::String& text)
    {
        const auto path = folder.getChildFile (name);
        path.replaceWithText (text, false, false, nullptr);
        return path;
    }

    /** The fields of a line given as raw bytes. */
    static std::vector<juce::String> split (const CsvFileImporter& importer, const std::string& line)
    {
        std::vector<juce::String> fields { "stale" };
        importer.splitLine (line.data(), line.data() + line.size(), fields);
        return fields;
    }

    CsvFileImporter importer;
    juce::StringArray lines;
    zek::Service service { "csv" };
    zek::Service::ScopedCurrent current { &service };
    const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("CsvFileImporterTests", {}) };
};

//==============================================================================
TEST_F (CsvFileImporterTest, LinesSplitAtSeparatorsOutsideQuotes)
{
    struct Case
    {
        const char* separator;
        const char* line;
        std::vector<juce::String> fields;
    };

    const Case cases[] =
    {
        { ",",  "a,\"b,c\",d",          { "a", "\"b,c\"", "d" } },
        { ",",  "",                     {} },
        { ",",  "a",                    { "a" } },
        { ",",  "a,,b,",                { "a", "", "b", "" } },
        { ",",  ",",                    { "", "" } },
        { ",",  "\"x\"\"y,z\",w",       { "\"x\"\"y,z\"", "w" } },     // doubled quotes close and reopen
        { ",",  "\"open,to the end",    { "\"open,to the end" } },
        { ",",  " a , b ",              { " a ", " b " } },            // no trimming
        { ";,", "a;b,c\td",             { "a", "b", "c\td" } },
        { "\t", "a\tb,c",               { "a", "b,c" } },
        { ",",  "caf\xc3\xa9,\xc3\xbc", { juce::String::fromUTF8 ("caf\xc3\xa9"), juce::String::fromUTF8 ("\xc3\xbc") } },
        { ",",  "x\xff,y",              { juce::String ("x") + juce::String::charToString ((juce::juce_wchar) 0xff), "y" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("[") + c.separator + "] " + c.line);
        importer.separator = c.separator;
        EXPECT_EQ (split (importer, c.line), c.fields);
    }

    // A separator beyond ASCII splits too, and quotes still protect it.
    importer.separator = juce::String::fromUTF8 ("\xc2\xa7");
    const auto line = juce::String::fromUTF8 ("a\xc2\xa7" "b\xc2\xa7\"c\xc2\xa7" "d\"");
    EXPECT_EQ (split (importer, line.toStdString()), (std::vector<juce::String> { "a", "b", juce::String::fromUTF8 ("\"c\xc2\xa7" "d\"") }));
}

TEST_F (CsvFileImporterTest, HeaderAndRowsReachTheReceiver)
{
    struct Case
    {
        const char* text;
        std::vector<juce::String> header;
        CsvTestRows rows;
    };

    const Case cases[] =
    {
        { "h1,h2",                  { "h1", "h2" }, {} },
        { "h1,h2\n",                { "h1", "h2" }, {} },
        { "",                       {},             {} },
        { "h\n1,2\n3,4",            { "h" },        { { "1", "2" }, { "3", "4" } } },
        { "h\r\n1,2\r\n3,4\r\n",    { "h" },        { { "1", "2" }, { "3", "4" } } },
        { "h\r1\r2",                { "h" },        { { "1" }, { "2" } } },
        { "h\n\n1\n",               { "h" },        { {}, { "1" } } },
        { "h\n1\n\n",               { "h" },        { { "1" }, {} } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text).replace ("\n", "\\n").replace ("\r", "\\r"));
        CsvTestReceiver receiver;
        EXPECT_TRUE (importer.importRows (write ("rows.csv", c.text), receiver));
        EXPECT_EQ (receiver.headerCalls, 1);
        EXPECT_EQ (receiver.header, c.header);
        EXPECT_EQ (receiver.rows, c.rows);
    }

    EXPECT_TRUE (lines.isEmpty()) << lines.joinIntoString ("\n");
}

TEST_F (CsvFileImporterTest, RefusalsEndTheImport)
{
    // A refused header: false, and no row is read.
    {
        CsvTestReceiver receiver;
        receiver.acceptHeader = false;
        EXPECT_FALSE (importer.importRows (write ("a.csv", "h\n1\n2\n"), receiver));
        EXPECT_TRUE (receiver.rows.empty());
    }

    // An empty line in the middle is refused: the import ends there, with the error.
    {
        CsvTestReceiver receiver;
        receiver.refuseEmptyRows = true;
        EXPECT_TRUE (importer.importRows (write ("b.csv", "h\n1\n\n2\n"), receiver));
        EXPECT_EQ (receiver.rows, (CsvTestRows { { "1" } }));
        EXPECT_EQ (lines, juce::StringArray ("error Empty line in files; import ended prematurely"));
    }

    // A refused last line, with or without a line end after it: silent.
    for (auto* text : { "h\n1\n2", "h\n1\n2\n" })
    {
        lines.clear();
        CsvTestReceiver receiver;
        receiver.refuseRow = 1;
        EXPECT_TRUE (importer.importRows (write ("c.csv", text), receiver));
        EXPECT_EQ (receiver.rows, (CsvTestRows { { "1" } }));
        EXPECT_TRUE (lines.isEmpty()) << lines.joinIntoString ("\n");
    }

    // A file that cannot be opened: false, and nothing said.
    lines.clear();
    CsvTestReceiver receiver;
    EXPECT_FALSE (importer.importRows (folder.getChildFile ("missing.csv"), receiver));
    EXPECT_FALSE (importer.importRows (folder, receiver));
    EXPECT_EQ (receiver.headerCalls, 0);
    EXPECT_TRUE (lines.isEmpty());
}

TEST_F (CsvFileImporterTest, LinesStraddlingReadsComeOutWhole)
{
    // Seeded random rows, some longer than a whole read, some with quoted commas, written with mixed line ends and read
    // through streams that hand out a few bytes at a time as well as through the file.
    std::mt19937 random (7);
    CsvTestRows expected;
    juce::MemoryOutputStream text;
    text << "x,y\n";

    for (int row = 0; row < 300; ++row)
    {
        std::vector<juce::String> fields;
        const auto numFields = 1 + (int) (random() % 5);

        for (int f = 0; f < numFields; ++f)
        {
            const auto length = (random() % 50 == 0) ? 70000 + (int) (random() % 1000) : 1 + (int) (random() % 12);
            auto field = juce::String::repeatedString ("v", length);

            if (random() % 4 == 0)
                field = "\"q," + field + "\"";

            fields.push_back (field);
        }

        expected.push_back (fields);
        text << juce::StringArray (fields.data(), (int) fields.size()).joinIntoString (",");
        text << std::array<const char*, 3> { "\n", "\r\n", "\r" } [random() % 3];
    }

    const auto block = text.getMemoryBlock();

    for (int chunk : { 1, 7, 4096, 65536 })
    {
        SCOPED_TRACE (chunk);
        CsvTestTricklingStream stream (block, chunk);
        CsvTestReceiver receiver;
        EXPECT_TRUE (importer.importRows (stream, receiver));
        EXPECT_EQ (receiver.header, (std::vector<juce::String> { "x", "y" }));
        EXPECT_EQ (receiver.rows.size(), expected.size());
        EXPECT_TRUE (receiver.rows == expected);
    }

    const auto path = folder.getChildFile ("long.csv");
    path.replaceWithData (block.getData(), block.getSize());
    CsvTestReceiver receiver;
    EXPECT_TRUE (importer.importRows (path, receiver));
    EXPECT_TRUE (receiver.rows == expected);
}

TEST_F (CsvFileImporterTest, OverlongLinesEndTheImportWithTheirNumber)
{
    const auto limit = CsvFileImporter::maximumLineLength;

    // A line of exactly the limit is read; one byte more is not.
    {
        CsvTestReceiver receiver;
        const auto longest = juce::String::repeatedString ("b", limit);
        EXPECT_TRUE (importer.importRows (write ("fits.csv", "h\n" + longest + "\nlast"), receiver));
        ASSERT_EQ (receiver.rows.size(), 2u);
        EXPECT_EQ (receiver.rows[0][0].length(), limit);
        EXPECT_TRUE (lines.isEmpty());
    }

    for (auto* end : { "\nnext\n", "" })
    {
        lines.clear();
        CsvTestReceiver receiver;
        const auto tooLong = juce::String::repeatedString ("b", limit + 1);
        EXPECT_FALSE (importer.importRows (write ("long.csv", "h\n1\n" + tooLong + end), receiver));
        EXPECT_EQ (receiver.rows, (CsvTestRows { { "1" } }));
        EXPECT_EQ (lines, juce::StringArray ("error Line 3 is longer than 1048576 bytes; import ended prematurely"));
    }

    // A line without end (a gigabyte would do the same) is given up after the limit and one read.
    for (auto* prefix : { "", "h\n" })
    {
        lines.clear();
        CsvTestEndlessStream stream (prefix);
        CsvTestReceiver receiver;
        EXPECT_FALSE (importer.importRows (stream, receiver));
        EXPECT_LE (stream.bytesRead, limit + 2 * 65536);
        EXPECT_EQ (lines, juce::StringArray (juce::String ("error Line ") + (*prefix == 0 ? "1" : "2")
                                             + " is longer than 1048576 bytes; import ended prematurely"));
    }
}

TEST_F (CsvFileImporterTest, TheImporterIsRegistered)
{
    auto importerObject = create ("CsvFileImporter");
    ASSERT_NE (importerObject, nullptr);
    EXPECT_NE (dynamic_cast<CsvFileImporter*> (importerObject.get()), nullptr);
    EXPECT_EQ (dynamic_cast<CsvFileImporter&> (*importerObject).separator, ",");
    EXPECT_EQ (create ("RowFileImporter"), nullptr);
    EXPECT_TRUE (zek::findClass ("CsvFileImporter")->inheritsFrom (zek::findClass ("RowFileImporter")));
}

} // namespace palvo::csvimporttest
