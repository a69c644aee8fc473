/*
 * Checks how firmware tables, processor flags, network addresses and operating system data become
 * the variables and the text report of SystemStats. Most tests build a table in memory with
 * SmbiosTableBuilder and pass it to parseSmbiosTable together with a made-up processor topology,
 * so their results do not depend on the machine. The same example table serves the full report,
 * the walk over its truncated prefixes and the file reading test. The last test runs update on the
 * real machine and compares it with values obtained separately.
 */
#include "Zek/Application/FirmwareTables.h"
#include "Zek/Application/SystemStats.h"
#include "Zek/Application/native/SystemInformation.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zek
{
namespace
{
using SystemStatsTest = standardtest::StandardModelTest;

/** Builds a firmware structure table byte by byte: each structure is its 4-byte header (type,
    length, handle), the rest of its formatted area and its strings. */
struct SmbiosTableBuilder
{
    std::vector<uint8_t> bytes;

    /** fields: the formatted area from offset 4 on (so fields[0] is offset 4). */
    SmbiosTableBuilder& add (uint8_t type, std::vector<uint8_t> fields, std::vector<std::string> strings)
    {
        bytes.push_back (type);
        // The length byte counts the header and the formatted area but not the strings. It is one
        // byte wide, so fields may hold at most 251 bytes.
        bytes.push_back ((uint8_t) (4 + fields.size()));
        // The handle 0x1234, low byte first.
        bytes.push_back (0x34);
        bytes.push_back (0x12);
        bytes.insert (bytes.end(), fields.begin(), fields.end());

        for (auto& s : strings)
        {
            bytes.insert (bytes.end(), s.begin(), s.end());
            bytes.push_back (0);
        }

        // Each string ends in a zero and one more zero closes the structure: "A" gives 'A', 0, 0.
        // Without strings the area must still be two zeros, so the first of them is added here.
        if (strings.empty())
            bytes.push_back (0);

        bytes.push_back (0);
        return *this;
    }

    // The end marker is type 127 with length 4. Both values matter, since a structure of type 127
    // with another length does not end the table.
    SmbiosTableBuilder& end()   { return add (127, {}, {}); }
};

/** A formatted area of length fields + 4 with the given bytes set at their offsets. */
std::vector<uint8_t> fieldsOf (size_t length, std::map<size_t, uint8_t> values)
{
    // length is that of the whole structure and must be at least 4, or the unsigned subtraction
    // wraps round.
    std::vector<uint8_t> fields (length - 4, 0);

    // Offsets count from the start of the structure, so offset 4 is fields[0]. at throws for an
    // offset outside the formatted area instead of writing past it.
    for (auto& [offset, value] : values)
        fields.at (offset - 4) = value;

    return fields;
}

// socket, manufacturer and version are string numbers counted from 1, not the texts. The speeds
// are 16-bit values, low byte first: 4700 is 0x125C, so offset 20 gets 0x5C and offset 21 gets
// 0x12.
std::vector<uint8_t> processorFields (uint8_t socket, uint8_t manufacturer, uint8_t version, int external, int max, int current)
{
    return fieldsOf (26, { { 4, socket }, { 7, manufacturer }, { 16, version },
                           { 18, (uint8_t) external }, { 19, (uint8_t) (external >> 8) },
                           { 20, (uint8_t) max }, { 21, (uint8_t) (max >> 8) },
                           { 22, (uint8_t) current }, { 23, (uint8_t) (current >> 8) } });
}

// Seven structures come before the end marker, including a memory device that no variable uses;
// the prefix test relies on this count.
SmbiosTableBuilder exampleTable()
{
    SmbiosTableBuilder table;

    table.add (0, fieldsOf (24, { { 4, 1 }, { 5, 2 }, { 8, 3 }, { 20, 5 }, { 21, 13 }, { 22, 255 }, { 23, 255 } }),
               { "Firmware Works", "F.42", "03/14/2025" });

    auto system = fieldsOf (27, { { 7, 1 } });
    // Byte i of the UUID is 0x11 times i, from 00 to FF, so a swapped or shifted byte would show
    // in the expected text. It begins at offset 8 of the structure, hence index 4 in the fields.
    for (int i = 0; i < 16; ++i)
        system[(size_t) (8 + i - 4)] = (uint8_t) (0x10 * i + i);
    table.add (1, system, { "SN-0001" });

    table.add (2, fieldsOf (8, { { 4, 1 }, { 5, 2 }, { 6, 3 }, { 7, 4 } }), { "Boards Inc", "B650", "1.0", "MB-77" });
    table.add (3, fieldsOf (9, { { 8, 1 } }), { "Asset 9" });
    table.add (17, fieldsOf (10, { { 4, 1 } }), { "ignored memory device" });
    table.add (4, processorFields (1, 2, 3, 100, 4700, 3600), { "CPU0", "Chips Ltd", "Chip 9000" });
    table.add (4, processorFields (1, 2, 3, 100, 4700, 3600), { "CPU1", "Chips Ltd", "Chip 9000" });
    table.end();
    // Bytes after the end-of-table structure are never read as structures.
    table.add (0, fieldsOf (24, { { 4, 1 } }), { "after the end" });
    return table;
}

/** Two sockets: processors 0 and 2 on node 0, 1 and 3 on node 1, 4 unknown. */
SystemStats::ProcessorTopology twoNodes()
{
    // The count 5 is one more than the nodes account for: processor 4 answers -1, which tests that
    // an unknown node adds it to no socket.
    return { 5, [] (int processor) { return processor == 4 ? -1 : processor % 2; } };
}

std::vector<int> logicalProcessorsOf (const ExtentedProcessorStats& processor)
{
    std::vector<int> numbers;

    for (int i = 0; i < processor.logicalProcessors.getNumElements(); ++i)
        numbers.push_back (processor.logicalProcessors.getTypedElement (i)->getValue());

    return numbers;
}

TEST_F (SystemStatsTest, FirmwareTableFillsEveryFirmwareVariableAndTheReport)
{
    const auto table = exampleTable().bytes;
    SystemStats stats;
    stats.parseSmbiosTable (table.data(), table.size(), twoNodes());

    EXPECT_EQ (stats.biosVendor.getValue(), "Firmware Works");
    EXPECT_EQ (stats.biosVersion.getValue(), "F.42");
    EXPECT_EQ (stats.biosReleaseDate.getValue(), "03/14/2025");
    // The two version bytes are joined as decimal numbers, 5 and 13, and 255 is shown like any
    // other value.
    EXPECT_EQ (stats.biosSystemVersion.getValue(), "5.13");
    EXPECT_EQ (stats.biosFrimwareVersion.getValue(), "255.255");
    EXPECT_EQ (stats.systemSerialNumber.getValue(), "SN-0001");
    EXPECT_EQ (stats.systemUUID.getValue(), "00112233-4455-6677-8899-AABBCCDDEEFF");
    EXPECT_EQ (stats.motherBoardManufacturer.getValue(), "Boards Inc");
    EXPECT_EQ (stats.motherBoardProductName.getValue(), "B650");
    EXPECT_EQ (stats.motherBoardRevision.getValue(), "1.0");
    EXPECT_EQ (stats.motherBoardSerialNumber.getValue(), "MB-77");
    EXPECT_EQ (stats.chassisAssetTag.getValue(), "Asset 9");

    // The two type 4 structures become two entries in table order, and that position is also the
    // node number used to hand out logical processors.
    ASSERT_EQ (stats.processorsStats.getNumElements(), 2);
    auto& first = *stats.processorsStats.getTypedElement (0);
    auto& second = *stats.processorsStats.getTypedElement (1);
    EXPECT_EQ (first.socketDesignation.getValue(), "CPU0");
    EXPECT_EQ (first.manufacturer.getValue(), "Chips Ltd");
    EXPECT_EQ (first.version.getValue(), "Chip 9000");
    EXPECT_EQ (first.externalClockSpeed.getValue(), "100MHz");
    EXPECT_EQ (first.maxSpeed.getValue(), "4700MHz");
    EXPECT_EQ (first.currentSpeed.getValue(), "3600MHz");
    EXPECT_EQ (second.socketDesignation.getValue(), "CPU1");

    // Each socket holds the processors of its own node; one whose node is unknown is in none.
    EXPECT_EQ (logicalProcessorsOf (first), (std::vector<int> { 0, 2 }));
    EXPECT_EQ (logicalProcessorsOf (second), (std::vector<int> { 1, 3 }));

    // The parts that do not come from the firmware table are filled in by hand, so that the whole
    // report can be compared with fixed text.
    stats.computerName.setValue ("stage-left");
    stats.IpAddresses.setValue ("10.0.0.2, 192.168.1.4");
    stats.operatingSystemName.setValue ("Linux");
    stats.operatingSystem64Bit.setValue (true);
    stats.numCpuCores.setValue (4);
    stats.numCpuThreads.setValue (8);
    stats.cpuCapabilities.hasSSE.setValue (true);
    stats.cpuCapabilities.hasMMX.setValue (true);

    const juce::String processorText = "CPU Manufacturer: Chips Ltd\nCPU Version: Chip 9000\nCPU Socket: CPU0\n"
                                       "CPU External Clock Speed: 100MHz\nCPU Max Speed: 4700MHz\nCPU Current Speed: 3600MHz\n";
    EXPECT_EQ (first.toString(), processorText);

    // The comma and space after "SSE" belong to the expected text: a name in the feature list
    // brings its own separator, whether or not another follows. The second processor differs from
    // the first just in its socket, so its text is made by replacement.
    EXPECT_EQ (stats.toString(),
               "Host Name: stage-left\n"
               "IP(s): 10.0.0.2, 192.168.1.4\n"
               "OS Type: Linux 64 bits\n"
               "CPU Core: 4 (Threads: 8)\n"
               "CPU Features: MMX, SSE, \n\n"
               + processorText + processorText.replace ("CPU0", "CPU1")
               + "\n"
               "BIOS Vendor: Firmware Works\n"
               "BIOS Release Date: 03/14/2025\n"
               "BIOS Version: F.42\n"
               "BIOS System Version: 5.13\n"
               "BIOS Firmware Version: 255.255\n\n"
               "Mother Board Manufacturer: Boards Inc\n"
               "Mother Board Name: B650\n"
               "Mother Board Revision: 1.0\n"
               "Mother Board Id: MB-77\n\n"
               "Chassis Asset Tag: Asset 9\n"
               "System Id: SN-0001\n"
               "System UUId: 00112233-4455-6677-8899-AABBCCDDEEFF");
}

TEST_F (SystemStatsTest, ShortStructuresAndMissingStringsReadAsUnknownOrEmpty)
{
    struct Case
    {
        const char* name;
        SmbiosTableBuilder table;
        std::function<void (const SystemStats&)> check;
    };

    // Two kinds of absence are told apart. A text whose string number is 0, too high or beyond the
    // formatted area reads "Unknown", while a version, speed or UUID whose bytes do not fit in the
    // structure stays empty. The 8-bit case expects the byte E9 to become the character of the
    // same code, which is C3 A9 in UTF-8.
    const Case cases[] =
    {
        { "BIOS of length 20 has no versions",
          SmbiosTableBuilder().add (0, fieldsOf (20, { { 4, 1 } }), { "Vendor" }),
          [] (const SystemStats& s) { EXPECT_EQ (s.biosVendor.getValue(), "Vendor");
                                      EXPECT_EQ (s.biosSystemVersion.getValue(), "");
                                      EXPECT_EQ (s.biosFrimwareVersion.getValue(), ""); } },
        { "BIOS of length 22 has the system version only",
          SmbiosTableBuilder().add (0, fieldsOf (22, { { 20, 2 }, { 21, 7 } }), {}),
          [] (const SystemStats& s) { EXPECT_EQ (s.biosSystemVersion.getValue(), "2.7");
                                      // Length 22 covers offsets 20 and 21, which give "2.7", but
                                      // ends just before the firmware version at 22 and 23.
                                      EXPECT_EQ (s.biosFrimwareVersion.getValue(), ""); } },
        { "string number 0",
          SmbiosTableBuilder().add (2, fieldsOf (8, { { 4, 0 }, { 5, 1 } }), { "Name" }),
          [] (const SystemStats& s) { EXPECT_EQ (s.motherBoardManufacturer.getValue(), "Unknown");
                                      EXPECT_EQ (s.motherBoardProductName.getValue(), "Name"); } },
        { "string number past the strings",
          SmbiosTableBuilder().add (2, fieldsOf (8, { { 4, 3 }, { 5, 2 } }), { "One", "Two" }),
          [] (const SystemStats& s) { EXPECT_EQ (s.motherBoardManufacturer.getValue(), "Unknown");
                                      EXPECT_EQ (s.motherBoardProductName.getValue(), "Two"); } },
        { "no strings at all",
          SmbiosTableBuilder().add (3, fieldsOf (9, { { 8, 1 } }), {}),
          [] (const SystemStats& s) { EXPECT_EQ (s.chassisAssetTag.getValue(), "Unknown"); } },
        { "a field beyond the formatted area",
          SmbiosTableBuilder().add (2, fieldsOf (6, { { 4, 1 }, { 5, 2 } }), { "Maker", "Board", "3", "4" }),
          [] (const SystemStats& s) { EXPECT_EQ (s.motherBoardProductName.getValue(), "Board");
                                      // Strings 3 and 4 are in the table, but their numbers would
                                      // stand at offsets 6 and 7, past the length of 6, so the
                                      // parser must not take them from the bytes that follow.
                                      EXPECT_EQ (s.motherBoardRevision.getValue(), "Unknown");
                                      EXPECT_EQ (s.motherBoardSerialNumber.getValue(), "Unknown"); } },
        { "system structure too short for its UUID",
          SmbiosTableBuilder().add (1, fieldsOf (12, { { 7, 1 }, { 8, 0xAB } }), { "Serial" }),
          [] (const SystemStats& s) { EXPECT_EQ (s.systemSerialNumber.getValue(), "Serial");
                                      // Length 12 leaves room for four of the sixteen UUID bytes,
                                      // and a partial UUID is not shown.
                                      EXPECT_EQ (s.systemUUID.getValue(), ""); } },
        { "processor structure too short for its speeds",
          SmbiosTableBuilder().add (4, fieldsOf (20, { { 4, 1 }, { 18, 100 } }), { "Socket" }),
          [] (const SystemStats& s) { ASSERT_EQ (s.processorsStats.getNumElements(), 1);
                                      auto& p = *s.processorsStats.getTypedElement (0);
                                      EXPECT_EQ (p.socketDesignation.getValue(), "Socket");
                                      EXPECT_EQ (p.manufacturer.getValue(), "Unknown");
                                      EXPECT_EQ (p.version.getValue(), "Unknown");
                                      EXPECT_EQ (p.externalClockSpeed.getValue(), "100MHz");
                                      // Length 20 holds the external clock at offsets 18 and 19
                                      // and stops before the other two speeds.
                                      EXPECT_EQ (p.maxSpeed.getValue(), "");
                                      EXPECT_EQ (p.currentSpeed.getValue(), ""); } },
        { "8-bit strings are kept byte for byte",
          SmbiosTableBuilder().add (3, fieldsOf (9, { { 8, 1 } }), { "Caf\xE9" }),
          [] (const SystemStats& s) { EXPECT_EQ (s.chassisAssetTag.getValue(), juce::String (juce::CharPointer_UTF8 ("Caf\xC3\xA9"))); } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SystemStats stats;
        // An exact-size copy, so that any read past the end is caught by the address sanitizer.
        const std::vector<uint8_t> table (c.table.bytes);
        stats.parseSmbiosTable (table.data(), table.size(), twoNodes());
        c.check (stats);
    }
}

TEST_F (SystemStatsTest, TruncatedAndHostileTablesAreReadWithinTheirBounds)
{
    const auto full = exampleTable().bytes;

    // Every prefix of a valid table: the structures that fit whole are read, nothing else.
    int previousCount = 0;

    // The loop includes size 0 and the full size. Cutting more off can only lower the count, so it
    // must not fall as the prefix grows, and the last round has to reach all seven.
    for (size_t size = 0; size <= full.size(); ++size)
    {
        // Each prefix is a vector of exactly that size, so a read past the cut is outside the
        // allocation rather than inside the full table.
        const std::vector<uint8_t> prefix (full.begin(), full.begin() + (std::ptrdiff_t) size);
        SystemStats stats;
        stats.parseSmbiosTable (prefix.data(), prefix.size(), twoNodes());

        const int count = forEachSmbiosStructure (prefix.data(), prefix.size(), [] (const SmbiosStructure&) {});
        EXPECT_GE (count, previousCount) << size;
        previousCount = count;
    }

    EXPECT_EQ (previousCount, 7);

    struct Case { const char* name; std::vector<uint8_t> bytes; int structures; };

    // A length that cannot be right stops the walk instead of being skipped: after "length 3"
    // comes a header with a possible length, and still nothing is counted. "One structure then
    // garbage" keeps what was complete before the stray 9. A type 127 of length 5 counts as an
    // ordinary structure, and the one after it makes two.
    const Case cases[] =
    {
        { "length below the header", { 2, 0, 0, 0, 0, 0 }, 0 },
        { "length 3", { 2, 3, 0, 0, 0, 0, 2, 8, 0, 0, 0, 0 }, 0 },
        { "length past the end", { 2, 200, 0, 0, 1, 2, 0, 0 }, 0 },
        { "strings without their double zero", { 3, 9, 0, 0, 0, 0, 0, 0, 1, 'a', 'b', 'c' }, 0 },
        { "one structure then garbage", { 3, 4, 0, 0, 0, 0, 9 }, 1 },
        { "end-of-table first", { 127, 4, 0, 0, 0, 0, 3, 4, 0, 0, 0, 0 }, 0 },
        { "type 127 of another length does not end the table", { 127, 5, 0, 0, 0, 0, 0, 3, 4, 0, 0, 0, 0 }, 2 },
        { "empty", {}, 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (forEachSmbiosStructure (c.bytes.data(), c.bytes.size(), [] (const SmbiosStructure&) {}), c.structures);

        SystemStats stats;
        stats.parseSmbiosTable (c.bytes.data(), c.bytes.size(), twoNodes());
        // Empty rather than "Unknown", which shows that no board structure was handled at all,
        // even where the bytes begin with type 2.
        EXPECT_EQ (stats.motherBoardManufacturer.getValue(), "");
    }
}

TEST_F (SystemStatsTest, CapabilitiesTextListsTheSetFlagsInReportOrder)
{
    struct Case { std::vector<const char*> flags; juce::String text; };

    // The order is that of the report, not of the flags set: 3DNow comes before MMX. Names are
    // followed by a comma and a space except AVX512VPOPCNTDQ, the last, so a list without it ends
    // in a separator.
    const Case cases[] =
    {
        { {}, "" },
        { { "hasMMX", "hasSSE", "hasSSE2" }, "MMX, SSE, SSE2, " },
        { { "hasMMX", "has3DNow" }, "3DNow, MMX, " },
        { { "hasAVX512VPOPCNTDQ" }, "AVX512VPOPCNTDQ" },
        { { "hasSSE41", "hasSSE42", "hasAVX512VL", "hasAVX512VPOPCNTDQ" }, "SSE4.1, SSE4.2, AVX512VL, AVX512VPOPCNTDQ" },
        { { "hasMMX", "has3DNow", "hasSSE", "hasSSE2", "hasSSE3", "hasSSE41", "hasSSE42", "hasAVX", "hasAVX2",
            "hasAVX512F", "hasAVX512BW", "hasAVX512CD", "hasAVX512DQ", "hasAVX512ER", "hasAVX512IFMA",
            "hasAVX512PF", "hasAVX512VBMI", "hasAVX512VL", "hasAVX512VPOPCNTDQ" },
          "3DNow, MMX, SSE, SSE2, SSE3, SSE4.1, SSE4.2, AVX, AVX2, AVX512F, AVX512BW, AVX512CD, AVX512DQ, "
          "AVX512ER, AVX512IFMA, AVX512PF, AVX512VBMI, AVX512VL, AVX512VPOPCNTDQ" },
    };

    for (auto& c : cases)
    {
        ProcessorCapabilities capabilities;

        for (auto* name : c.flags)
        {
            // The flags are looked up by name, so a misspelt or renamed variable gives null and
            // ends the test with that name.
            auto* flag = dynamic_cast<Boolean*> (capabilities.findVariable (name));
            ASSERT_NE (flag, nullptr) << name;
            flag->setValue (true);
        }

        EXPECT_EQ (capabilities.toString(), c.text);
    }
}

TEST_F (SystemStatsTest, AddressesLeaveOutLoopbackAndIPv6)
{
    using A = juce::IPAddress;

    EXPECT_EQ (SystemStats::formatIpAddresses ({ A ("127.0.0.1") }), "");
    EXPECT_EQ (SystemStats::formatIpAddresses ({}), "");
    EXPECT_EQ (SystemStats::formatIpAddresses ({ A ("10.0.0.2"), A ("127.0.0.1"), A ("::1"), A ("fe80::1"), A ("192.168.1.4") }),
               "10.0.0.2, 192.168.1.4");

    // Without addresses the report has no address line.
    SystemStats stats;
    stats.computerName.setValue ("alone");
    // A fresh object has an empty system name and a false 64-bit flag, hence the two spaces before
    // "32 bits".
    EXPECT_TRUE (stats.toString().startsWith ("Host Name: alone\nOS Type:  32 bits\n")) << stats.toString();
}

TEST_F (SystemStatsTest, TableFilesAreReadWholeAndBounded)
{
    const juce::TemporaryFile file;
    const auto path = file.getFile().getFullPathName();
    const auto table = exampleTable().bytes;

    struct Case { const char* name; size_t fileSize; size_t maxSize; bool ok; };
    // The limit is inclusive: a file of exactly maxSize bytes is read, one byte more is refused.
    // An empty file counts as a failure, since it holds no table.
    const Case cases[] =
    {
        { "whole table", table.size(), maxSmbiosTableSize, true },
        { "exactly the limit", table.size(), table.size(), true },
        { "one byte over the limit", table.size(), table.size() - 1, false },
        { "empty", 0, maxSmbiosTableSize, false },
        { "larger than the read buffer", 10000, maxSmbiosTableSize, true },
        { "larger than the limit by far", 10000, 4096, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::MemoryBlock content;

        // Table bytes are repeated until the size is reached, so a file of 10000 bytes has varied
        // content in which lost or reordered pieces would be noticed.
        for (size_t i = 0; i < c.fileSize; ++i)
            content.append (&table[i % table.size()], 1);

        ASSERT_TRUE (file.getFile().replaceWithData (content.getData(), content.getSize()));

        // Filled beforehand to show that a failed read leaves the caller's block alone; 9 is the
        // length of "untouched" without its closing zero.
        juce::MemoryBlock read ("untouched", 9);
        EXPECT_EQ (native::readWholeFile (path.toRawUTF8(), read, c.maxSize), c.ok);
        EXPECT_TRUE (c.ok ? read == content : read == juce::MemoryBlock ("untouched", 9));
    }

    juce::MemoryBlock none;
    EXPECT_FALSE (native::readWholeFile ("/nonexistent/firmware/table", none, maxSmbiosTableSize));
}

TEST_F (SystemStatsTest, UpdateDescribesThisMachine)
{
    SystemStats stats;
    stats.update();

    // Ties this test to Linux, and the check for 64 bits two lines on to a 64-bit system.
    EXPECT_EQ (stats.operatingSystemType.getValue(), (juce::int64) OperatingSystemType::linuxOS);
    EXPECT_TRUE (stats.operatingSystemName.getValue().isNotEmpty());
    EXPECT_TRUE (stats.operatingSystem64Bit.getValue());
    EXPECT_EQ (stats.computerName.getValue(), juce::SystemStats::getComputerName());
    EXPECT_EQ (stats.IpAddresses.getValue(), SystemStats::getIpAddressesText());
    EXPECT_GE (stats.numCpuThreads.getValue(), 1);
    EXPECT_GE (stats.numCpuThreads.getValue(), stats.numCpuCores.getValue());
    EXPECT_GT (stats.memorySizeInMegabytes.getValue(), 0);
    EXPECT_EQ (stats.cpuCapabilities.hasSSE2.getValue(), juce::SystemStats::hasSSE2());

    // The firmware part is what the system's table gives, and empty without one.
    juce::MemoryBlock table;
    SystemStats fromTable;

    // Reading the table can fail, for instance without the needed rights. fromTable then stays
    // empty, and update is expected to have left the same variables empty, so the comparisons hold
    // in both cases.
    if (readSmbiosTable (table))
        fromTable.parseSmbiosTable (table.getData(), table.getSize());

    EXPECT_EQ (stats.biosVendor.getValue(), fromTable.biosVendor.getValue());
    EXPECT_EQ (stats.systemUUID.getValue(), fromTable.systemUUID.getValue());
    EXPECT_EQ (stats.processorsStats.getNumElements(), fromTable.processorsStats.getNumElements());
    // The address line may appear only with an address behind it; a machine without a network
    // passes because the line is left out.
    EXPECT_FALSE (stats.toString().contains ("IP(s): ") && stats.IpAddresses.getValue().isEmpty());
}

} // namespace
} // namespace zek
