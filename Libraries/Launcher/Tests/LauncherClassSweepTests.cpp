#include "Zek/Application/Tests/ClassSweep.h"

#include "Launcher/Tests/LauncherTestSupport.h"
#include "PalvoSDK/Tests/SdkKnownSweepFailures.h"

namespace launcher
{
namespace
{
using zek::test::DeclarationReports;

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

    // Faults found by the sweep in code mended elsewhere; each entry must still fail: the SDK's own
    // (its sweep finds the same), and the console's clients table editor, which declares its table
    // model as "OwnedPointer(Table)", a class of the UI layer that this model does not load (the UI
    // library's tests check it with the layer).
    auto known = palvo::test::sdkKnownSweepFailures();
    known.push_back ({ "LauncherClientsTableEditor", "table", "Could not parse class name: OwnedPointer(Table)" });
    known.push_back ({ "LauncherClientsTableEditor", "table", "is declared Void" });

    zek::test::expectSweepFindsOnly (failures, known, palvo::test::sdkClassesOnlyPluginsBring());
}

} // namespace
} // namespace launcher
