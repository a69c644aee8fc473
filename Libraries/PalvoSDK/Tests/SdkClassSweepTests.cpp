#include "Zek/Application/Tests/ClassSweep.h"

#include "Graphics/GraphicsLibrary.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "Zek/Application/ZekLibrary.h"

namespace palvo
{
namespace
{
using zek::test::DeclarationReports;
using zek::test::KnownSweepFailure;

/** The object model with the graphics and SDK libraries, as a program adds them, every
    declaration's reports collected. */
class SdkClassSweepTest : protected DeclarationReports, public ::testing::Test
{
protected:
    SdkClassSweepTest()
    {
        auto& topLevel = zek::initializeObjectModel();
        topLevel.addLibrary (std::make_unique<graphics::GraphicsLibrary>());
        topLevel.addLibrary (std::make_unique<PalvoSDKLibrary>());
    }

    ~SdkClassSweepTest() override
    {
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("PalvoSDK");
            topLevel->removeLibrary ("Graphics");
        }

        zek::shutdownObjectModel();
    }
};

TEST_F (SdkClassSweepTest, EverySDKClassDeclaresCreatesAndRoundTrips)
{
    auto* sdk = zek::TopLevelLibrary::getInstance()->findLibrary ("PalvoSDK");
    ASSERT_NE (sdk, nullptr);

    const auto failures = zek::test::sweepClasses (*sdk, reports);

    const std::vector<KnownSweepFailure> known
    {
        // A pair without parts equals no pair, not even itself: the plain class makes none.
        { "ObjectAndSpeed", "", "differs from the default instance" },
        { "ObjectAndSpeed", "", "round trip changed it" },
        { "ObjectAndSpeed", "", "round trip (read-only variables included) changed it" },
        // The standard graphics resources come with the SDK's graphics module, which has no class yet.
        { "RenderingService", "standardResources", "Could not parse class name: OwnedPointer(GraphicsStandardResources)" },
        { "RenderingService", "standardResources", "is declared Void" },
    };

    zek::test::expectSweepFindsOnly (failures, known);
}

} // namespace
} // namespace palvo
