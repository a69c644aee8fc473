#include "Zek/Application/Tests/ClassSweep.h"

#include "Graphics/GraphicsLibrary.h"
#include "Zek/Application/ZekLibrary.h"

namespace graphics
{
namespace
{
using zek::test::DeclarationReports;
using zek::test::KnownSweepFailure;

/** The object model with the graphics library, as the program adds it, every declaration's reports
    collected. */
class GraphicsClassSweepTest : protected DeclarationReports, public ::testing::Test
{
protected:
    GraphicsClassSweepTest()
    {
        zek::initializeObjectModel().addLibrary (std::make_unique<GraphicsLibrary>());
    }

    ~GraphicsClassSweepTest() override
    {
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("Graphics");
        }

        zek::shutdownObjectModel();
    }
};

TEST_F (GraphicsClassSweepTest, EveryClassDeclaresCreatesAndRoundTrips)
{
    auto* graphicsLibrary = zek::TopLevelLibrary::getInstance()->findLibrary ("Graphics");
    ASSERT_NE (graphicsLibrary, nullptr);

    // Every class of the graphics libraries, and every class they reach.
    const auto failures = zek::test::sweepClasses (*graphicsLibrary, reports);

    const std::vector<KnownSweepFailure> known {};

    zek::test::expectSweepFindsOnly (failures, known);
}

} // namespace
} // namespace graphics
