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

/** The object model with the graphics and SDK libraries, as the program adds them, every
    declaration's reports collected. */
class MediaTypeClassSweepTest : protected DeclarationReports, public ::testing::Test
{
protected:
    MediaTypeClassSweepTest()
    {
        auto& topLevel = zek::initializeObjectModel();
        topLevel.addLibrary (std::make_unique<graphics::GraphicsLibrary>());
        topLevel.addLibrary (std::make_unique<PalvoSDKLibrary>());
    }

    ~MediaTypeClassSweepTest() override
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

TEST_F (MediaTypeClassSweepTest, EverySDKClassDeclaresCreatesAndRoundTrips)
{
    auto* sdk = zek::TopLevelLibrary::getInstance()->findLibrary ("PalvoSDK");
    ASSERT_NE (sdk, nullptr);
    ASSERT_NE (sdk->findLibrary ("Type"), nullptr);

    // Every class of the SDK's libraries, the media types first, and every class they reach (the
    // generated sizes, intervals and pairs, the custom enumeration's dynamic variable).
    const auto failures = zek::test::sweepClasses (*sdk, reports);

    // A pair without parts equals no pair, not even itself: the plain class makes none.
    const std::vector<KnownSweepFailure> known
    {
        { "ObjectAndSpeed", "", "differs from the default instance" },
        { "ObjectAndSpeed", "", "round trip changed it" },
        { "ObjectAndSpeed", "", "round trip (read-only variables included) changed it" },
    };

    zek::test::expectSweepFindsOnly (failures, known);
}

} // namespace
} // namespace palvo
