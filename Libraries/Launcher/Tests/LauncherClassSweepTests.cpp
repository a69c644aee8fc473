#include "Zek/Application/Tests/ClassSweep.h"

#include "Launcher/Tests/LauncherTestSupport.h"

namespace launcher
{
namespace
{
using zek::test::DeclarationReports;
using zek::test::KnownSweepFailure;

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
    // The console's clients table editor declares its table model as "OwnedPointer(Table)", a class of
    // the UI layer, which this model does not load (the UI library's tests check it with the layer).
    const std::vector<KnownSweepFailure> known
    {
        { "LauncherClientsTableEditor", "table", "Could not parse class name: OwnedPointer(Table)" },
        { "LauncherClientsTableEditor", "table", "is declared Void" },
        // The SDK's plain value-and-speed pair has no parts, and a pair without parts equals no pair,
        // not even itself (the SDK's own sweep says the same).
        { "ObjectAndSpeed", "", "differs from the default instance" },
        { "ObjectAndSpeed", "", "round trip changed it" },
        { "ObjectAndSpeed", "", "round trip (read-only variables included) changed it" },
        // The rendering service's standard graphics resources come with the SDK's graphics module,
        // which has no class yet (the SDK's own sweep says the same).
        { "RenderingService", "standardResources", "Could not parse class name: OwnedPointer(GraphicsStandardResources)" },
        { "RenderingService", "standardResources", "is declared Void" },
    };

    zek::test::expectSweepFindsOnly (failures, known);
}

} // namespace
} // namespace launcher
