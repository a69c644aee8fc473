/*
 * Checks how the application classes appear to the object model: their bases and variables, the
 * read-only state inside a Program, which Program counts as the process's own, what new instances
 * hold, and the names under which SystemStats is stored. Most tests look a class up by name with
 * findClass and make instances with createObject, so they go through the registered class rather
 * than only the C++ constructors. The expected names are written out as strings, so renaming or
 * reordering a declared variable has to be matched here on purpose.
 */
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

#include "Zek/Application/Program.h"
#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Application/SystemStats.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

namespace zek
{
namespace
{
using declarationstest::ExpectedClass;
using declarationstest::expectDeclaration;
using standardtest::expectRoundTrips;

using ApplicationDeclarationsTest = standardtest::StandardModelTest;

TEST_F (ApplicationDeclarationsTest, EveryClassHasItsBaseAbstractnessAndVariablesInOrder)
{
    const char* const capabilities[] =
    {
        "hasMMX", "has3DNow", "hasSSE", "hasSSE2", "hasSSE3", "hasSSE41", "hasSSE42", "hasAVX", "hasAVX2",
        "hasAVX512F", "hasAVX512BW", "hasAVX512CD", "hasAVX512DQ", "hasAVX512ER", "hasAVX512IFMA",
        "hasAVX512PF", "hasAVX512VBMI", "hasAVX512VL", "hasAVX512VPOPCNTDQ"
    };

    // Built apart from the table because all 19 capabilities share one type. The pairs hold only
    // pointers, which stay valid because they point to string literals.
    std::vector<std::pair<const char*, const char*>> capabilityVariables;

    for (auto* name : capabilities)
        capabilityVariables.emplace_back (name, "Boolean");

    // Each row gives the class name, its base, whether it is abstract, and its variables in
    // declaration order. Spellings such as "ExtentedProcessorStats" and "biosFrimwareVersion" are
    // the declared names, so correcting them only here would make the row disagree with the class.
    const ExpectedClass table[] =
    {
        { "SoftwareVersion", "Object", false,
          { { "programName", "String" }, { "branchName", "String" }, { "majorVersion", "PositiveInteger" },
            { "minorVersion", "PositiveInteger" }, { "buildRevision", "PositiveInteger" },
            { "commitHash", "String" }, { "targetPlatform", "String" } } },
        { "ExtentedProcessorStats", "Object", false,
          { { "manufacturer", "String" }, { "version", "String" }, { "socketDesignation", "String" },
            { "externalClockSpeed", "String" }, { "maxSpeed", "String" }, { "currentSpeed", "String" },
            { "logicalProcessors", "OwnedVector(PositiveInteger)" } } },
        { "ProcessorCapabilities", "Object", false, capabilityVariables },
        { "SystemStats", "Object", false,
          { { "operatingSystemType", "OperatingSystemType" }, { "operatingSystemName", "String" },
            { "operatingSystem64Bit", "Boolean" }, { "computerName", "String" }, { "IpAddresses", "String" },
            { "numCpuCores", "PositiveInteger" }, { "numCpuThreads", "PositiveInteger" },
            { "cpuCapabilities", "ProcessorCapabilities" }, { "memorySizeInMegabytes", "PositiveInteger" },
            { "biosVendor", "String" }, { "biosReleaseDate", "String" }, { "biosVersion", "String" },
            { "biosSystemVersion", "String" }, { "biosFrimwareVersion", "String" },
            { "motherBoardManufacturer", "String" }, { "motherBoardProductName", "String" },
            { "motherBoardRevision", "String" }, { "motherBoardSerialNumber", "String" },
            { "chassisAssetTag", "String" }, { "systemSerialNumber", "String" }, { "systemUUID", "String" },
            { "processorsStats", "OwnedVector(ExtentedProcessorStats)" } } },
        { "Program", "Object", false, { { "startTime", "Time" }, { "softwareVersion", "SoftwareVersion" } } },
    };

    for (auto& row : table)
        expectDeclaration (row);
}

TEST_F (ApplicationDeclarationsTest, ProgramReportsItsDescriptionAsReadOnly)
{
    Program program ("decl");

    // An assertion rather than an expectation: the index lookups below mean nothing if the object
    // reports another class.
    ASSERT_EQ (program.getClass(), findClass ("Program"));
    // Compares addresses, so the index must lead to the member itself and not to an equal copy.
    // Indices 0 and 1 follow the order of the "Program" row in the table above.
    EXPECT_EQ (program.getVariable (0), &program.startTime);
    EXPECT_EQ (program.getVariable (1), &program.softwareVersion);

    // Only the program describes itself: what the version holds is read-only too.
    EXPECT_TRUE (program.startTime.isReadOnly());
    EXPECT_TRUE (program.softwareVersion.isReadOnly());
    EXPECT_TRUE (program.softwareVersion.majorVersion.isReadOnly());
    EXPECT_TRUE (program.softwareVersion.commitHash.isReadOnly());
    EXPECT_FALSE (program.isReadOnly());

    // The same classes outside a program are writable.
    SoftwareVersion free;
    EXPECT_FALSE (free.majorVersion.isReadOnly());
}

TEST_F (ApplicationDeclarationsTest, AProgramMadeByItsClassDescribesButNeverBecomesTheProcessProgram)
{
    // Without a running program, and with one: the class's instances leave the process's program alone.
    for (const bool withRunningProgram : { false, true })
    {
        SCOPED_TRACE (withRunningProgram ? "with a running program" : "without a program");
        // Declared before the instance made below, so it is still alive when that one is
        // destroyed. In the first pass it is null, so every getInstance check then expects null;
        // in the second, each expects this same object.
        std::unique_ptr<Program> running (withRunningProgram ? new Program ("running") : nullptr);

        std::unique_ptr<Object> made (findClass ("Program")->createObject());
        auto* program = dynamic_cast<Program*> (made.get());
        ASSERT_NE (program, nullptr);
        EXPECT_EQ (program->getClass(), findClass ("Program"));
        EXPECT_EQ (program->getVariable (1), &program->softwareVersion);
        EXPECT_EQ (Program::getInstance(), running.get());

        // The default object is a further instance of the class, so obtaining it must not change
        // the process's program either.
        ASSERT_NE (findClass ("Program")->getDefaultObject(), nullptr);
        EXPECT_EQ (Program::getInstance(), running.get());

        // Destroyed by hand, ahead of the end of the scope, to check that its destructor leaves
        // the registered program in place.
        made.reset();
        EXPECT_EQ (Program::getInstance(), running.get());
    }
}

TEST_F (ApplicationDeclarationsTest, NewInstancesStartEmpty)
{
    std::unique_ptr<Object> versionObject (findClass ("SoftwareVersion")->createObject());
    auto* version = dynamic_cast<SoftwareVersion*> (versionObject.get());
    ASSERT_NE (version, nullptr);
    EXPECT_TRUE (version->programName.getValue().isEmpty());
    EXPECT_EQ (version->majorVersion.getValue(), 0);
    EXPECT_TRUE (version->targetPlatform.getValue().isEmpty());

    std::unique_ptr<Object> statsObject (findClass ("SystemStats")->createObject());
    auto* stats = dynamic_cast<SystemStats*> (statsObject.get());
    ASSERT_NE (stats, nullptr);
    EXPECT_EQ (stats->operatingSystemType.getValue(), (juce::int64) OperatingSystemType::unknownOS);
    EXPECT_FALSE (stats->operatingSystem64Bit.getValue());
    EXPECT_FALSE (stats->cpuCapabilities.hasAVX512VPOPCNTDQ.getValue());
    EXPECT_EQ (stats->processorsStats.getNumElements(), 0);

    // The arguments fill the first six variables in declared order, so 5 lands in minorVersion and
    // 117 in buildRevision. No argument is given for targetPlatform, which stays empty.
    const SoftwareVersion built ("launcher", "main", 2, 5, 117, "0a1b2c");
    EXPECT_EQ (built.programName.getValue(), "launcher");
    EXPECT_EQ (built.branchName.getValue(), "main");
    EXPECT_EQ (built.minorVersion.getValue(), 5);
    EXPECT_EQ (built.buildRevision.getValue(), 117);
    EXPECT_EQ (built.commitHash.getValue(), "0a1b2c");
    EXPECT_TRUE (built.targetPlatform.getValue().isEmpty());
}

TEST_F (ApplicationDeclarationsTest, SystemStatsRoundTripUnderTheirStoredNames)
{
    // The values set below should differ from those of a new instance, as linuxOS does from
    // unknownOS. A variable lost on the way would otherwise come back looking right.
    SystemStats stats;
    stats.operatingSystemType.setValue (OperatingSystemType::linuxOS);
    stats.IpAddresses.setValue ("10.0.0.2");
    stats.biosFrimwareVersion.setValue ("1.07");
    stats.numCpuCores.setValue (8);
    stats.cpuCapabilities.hasSSE42.setValue (true);

    auto* processor = new ExtentedProcessorStats();
    processor->manufacturer.setValue ("Vendor");
    // Gives the test a vector nested inside an element of another vector: one processor holding
    // the single number 3.
    processor->logicalProcessors.append (new PositiveInteger (3), false);
    stats.processorsStats.append (processor, false);

    // The lambda supplies new SystemStats objects, so the values set above can reach them only
    // through the stored state.
    expectRoundTrips (stats, [] { return std::make_unique<SystemStats>(); });

    // The stored names are the historical spellings.
    const auto text = StateObjectExporter::objectToState (stats, 0, true)->toText();
    // The round trip cannot catch a renamed variable, since writing and reading would both use the
    // new name. Looking for the spelling in the text does, and protects states stored earlier.
    EXPECT_TRUE (text.contains ("IpAddresses")) << text;
    EXPECT_TRUE (text.contains ("biosFrimwareVersion")) << text;
}

} // namespace
} // namespace zek
