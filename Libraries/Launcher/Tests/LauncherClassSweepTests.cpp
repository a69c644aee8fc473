#include "Zek/Application/Tests/ClassSweep.h"

#include "Launcher/Tests/LauncherTestSupport.h"

namespace launcher
{
namespace
{
using zek::test::DeclarationReportCollector;
using zek::test::KnownSweepFailure;

/** Holds the collector; a base before the model's fixture, so it exists before the model starts and
    sees every declaration, and goes after the model has shut down. */
struct DeclarationReports
{
    DeclarationReportCollector reports;
};

/** The object model with the library "Launcher", as the launcher program registers it, every
    declaration's reports collected. */
class LauncherClassSweepTest : protected DeclarationReports, public test::LauncherModelTest
{
};

TEST_F (LauncherClassSweepTest, EveryClassDeclaresCreatesAndRoundTrips)
{
    auto& topLevel = *zek::TopLevelLibrary::getInstance();
    ASSERT_NE (topLevel.findLibrary ("Launcher"), nullptr);

    // The whole tree: zek's classes again, the launcher's, and its console's library "UI".
    const auto failures = zek::test::sweepClasses (topLevel, reports);

    // Faults found by the sweep in code mended elsewhere; each entry must still fail.
    const std::vector<KnownSweepFailure> known;

    zek::test::expectSweepFindsOnly (failures, known);
}

} // namespace
} // namespace launcher
