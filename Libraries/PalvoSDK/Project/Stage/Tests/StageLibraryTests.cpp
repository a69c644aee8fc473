// The stage library registers its classes by name in a fixed order, under the project library,
// reports their versions, and leaves none of them behind when it goes.

#include "PalvoSDK/Project/Stage/ColorStoredPixelLocator.h"
#include "PalvoSDK/Project/Stage/FixtureStageElement.h"
#include "PalvoSDK/Project/Stage/FixtureType.h"
#include "PalvoSDK/Project/Stage/FixtureTypeSelection.h"
#include "PalvoSDK/Project/Stage/GroupStageElement.h"
#include "PalvoSDK/Project/Stage/LedScreen.h"
#include "PalvoSDK/Project/Stage/Locator.h"
#include "PalvoSDK/Project/Stage/LocatorDetection.h"
#include "PalvoSDK/Project/Stage/LocatorIdentifier.h"
#include "PalvoSDK/Project/Stage/MapperPoint.h"
#include "PalvoSDK/Project/Stage/MappingStageElement.h"
#include "PalvoSDK/Project/Stage/PixelLocator.h"
#include "PalvoSDK/Project/Stage/Placement3dInvalidator.h"
#include "PalvoSDK/Project/Stage/PointLocator.h"
#include "PalvoSDK/Project/Stage/RootStageElement.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Project/Stage/StageDisplayColorizer.h"
#include "PalvoSDK/Project/Stage/StageDisplaySelection.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/Project/Stage/StageRenderingMode.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/Surface3dMappingFragmentColorShader.h"
#include "PalvoSDK/Project/Stage/SurfaceLightShader.h"
#include "PalvoSDK/Project/Stage/Tracker.h"
#include "PalvoSDK/Project/Stage/TrackerData.h"
#include "PalvoSDK/Project/Stage/TrackerDataHistory.h"
#include "PalvoSDK/Project/Stage/TrackerIdentifier.h"
#include "PalvoSDK/Project/Stage/TrackingSystem.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "PalvoSDK/Project/Stage/VideoProjectorFrustum.h"
#include "PalvoSDK/Project/Stage/VideoProjectorLuminance.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Atomic/EnumerationClass.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** The stage classes in registration order: name, abstract, class version, static class. */
struct StageClassRow
{
    // Serves both as the key for zek::findClass() and as the expected class expression text.
    const char* name;
    // True means that createObject() must return null for the class, false that it must return an
    // object.
    bool abstract;
    // The class version, as written after "#" in a saved text: GroupStageElement has 1 here, and
    // its current texts start with 'GroupStageElement #1.
    int version;
    // A function rather than a stored pointer, because the answer changes while the tests run: it
    // is the class while the library is registered and null once the library is removed. A pointer
    // copied into this table would keep its first value. The lambdas in the rows capture nothing,
    // which is what lets them convert to a plain function pointer.
    zek::Class* (*staticClass)();
};

// The position of a row is the index of its class in the library: StageRenderingMode is 0 and
// GroupStageElement is 9. A newly registered class therefore needs its row at the matching place,
// not just at the end, and a missing row already fails the count check.
const StageClassRow stageClassRows[] =
{
    { "StageRenderingMode", false, 0, [] { return StageRenderingMode::getStaticClass(); } },
    { "StageRenderingOptions", false, 0, [] { return StageRenderingOptions::getStaticClass(); } },
    { "StageElement", true, 0, [] { return StageElement::getStaticClass(); } },
    { "Placement3dInvalidator", false, 0, [] { return Placement3dInvalidator::getStaticClass(); } },
    { "StageDisplay", true, 0, [] { return StageDisplay::getStaticClass(); } },
    { "StageDisplayColorizer", true, 0, [] { return StageDisplayColorizer::getStaticClass(); } },
    { "SurfaceLightShader", false, 0, [] { return SurfaceLightShader::getStaticClass(); } },
    { "FixtureType", true, 0, [] { return FixtureType::getStaticClass(); } },
    { "FixtureStageElement", true, 0, [] { return FixtureStageElement::getStaticClass(); } },
    { "GroupStageElement", false, 1, [] { return GroupStageElement::getStaticClass(); } },
    { "RootStageElement", false, 1, [] { return RootStageElement::getStaticClass(); } },
    { "PixelLocator", false, 0, [] { return PixelLocator::getStaticClass(); } },
    { "ColorStoredPixelLocator", false, 0, [] { return ColorStoredPixelLocator::getStaticClass(); } },
    { "LedScreen", true, 0, [] { return LedScreen::getStaticClass(); } },
    { "Surface", false, 0, [] { return Surface::getStaticClass(); } },
    { "Surface3dMappingFragmentColorShader", false, 0, [] { return Surface3dMappingFragmentColorShader::getStaticClass(); } },
    { "MappingStageElement", false, 0, [] { return MappingStageElement::getStaticClass(); } },
    { "VideoProjectorFrustum", false, 2, [] { return VideoProjectorFrustum::getStaticClass(); } },
    { "VideoProjectorLuminance", false, 0, [] { return VideoProjectorLuminance::getStaticClass(); } },
    { "VideoProjector", false, 0, [] { return VideoProjector::getStaticClass(); } },
    { "LocatorIdentifier", true, 0, [] { return LocatorIdentifier::getStaticClass(); } },
    { "Locator", true, 0, [] { return Locator::getStaticClass(); } },
    { "PointLocator", false, 0, [] { return PointLocator::getStaticClass(); } },
    { "LocatorDetection", true, 0, [] { return LocatorDetection::getStaticClass(); } },
    { "MapperPoint", false, 0, [] { return MapperPoint::getStaticClass(); } },
    { "TrackerIdentifier", true, 0, [] { return TrackerIdentifier::getStaticClass(); } },
    { "TrackerData", false, 0, [] { return TrackerData::getStaticClass(); } },
    { "TrackerDataHistory", false, 0, [] { return TrackerDataHistory::getStaticClass(); } },
    { "Tracker", false, 0, [] { return Tracker::getStaticClass(); } },
    { "TrackingSystem", false, 0, [] { return TrackingSystem::getStaticClass(); } },
    { "StageDisplaySelection", false, 0, [] { return StageDisplaySelection::getStaticClass(); } },
    { "FixtureTypeSelection", false, 0, [] { return FixtureTypeSelection::getStaticClass(); } },
};

/** The sub-libraries of the project library, in adding order. */
const char* const projectSubLibraries[] =
{
    "Pipeline",
    "Stage",
};

using PalvoSDKStageLibraryTest = test::SdkObjectModelTest;

TEST_F (PalvoSDKStageLibraryTest, TheStageLibraryFollowsThePipelineLibraryUnderTheProjectLibrary)
{
    auto* project = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Project");
    ASSERT_NE (project, nullptr);
    // Has to stop the test on a mismatch: the loop runs to the library's count and indexes the
    // array with it, so a third sub-library would read past the end.
    ASSERT_EQ (project->getNumSubLibraries(), (int) std::size (projectSubLibraries));

    for (int i = 0; i < project->getNumSubLibraries(); ++i)
        EXPECT_EQ (project->getSubLibrary (i)->getLibraryName(), projectSubLibraries[i]);

    auto* stage = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Project/Stage");
    ASSERT_NE (stage, nullptr);
    // The stage library is a leaf: its classes are registered directly in it, with no nested
    // library or generator supplying more.
    EXPECT_EQ (stage->getNumSubLibraries(), 0);
    EXPECT_EQ (stage->getNumGenerators(), 0);
}

TEST_F (PalvoSDKStageLibraryTest, EachStageClassResolvesInOrderWithItsVersionAndOnlyTheConcreteOnesMakeObjects)
{
    auto* library = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Project/Stage");
    ASSERT_NE (library, nullptr);
    // Equal counts make each row index valid for getClassAt() below, and also catch a class that
    // was registered without a row here.
    ASSERT_EQ (library->getNumClasses(), (int) std::size (stageClassRows));

    for (size_t r = 0; r < std::size (stageClassRows); ++r)
    {
        const auto& row = stageClassRows[r];
        SCOPED_TRACE (row.name);
        // The class is reached in three ways, by name, through its static pointer and by its
        // position in the library, and all three must give the same object.
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls, row.staticClass());
        EXPECT_EQ (library->getClassAt ((int) r), cls);
        EXPECT_EQ (cls->getClassExpressionText(), row.name);
        EXPECT_EQ (cls->isAbstract(), row.abstract);
        EXPECT_EQ (cls->getVersion(), row.version);

        // Called for abstract classes too, where null is the expected answer; the unique_ptr
        // releases whatever the concrete ones make.
        std::unique_ptr<zek::Object> created (cls->createObject());
        // Checks both directions at once: an abstract class that makes an object fails, and so
        // does a concrete class that makes none.
        EXPECT_EQ (created == nullptr, row.abstract);

        // The new object must report the very class that made it, not a base class or a class
        // derived from it.
        if (created != nullptr)
            EXPECT_EQ (created->getClass(), cls);
    }
}

TEST_F (PalvoSDKStageLibraryTest, TheRenderingModeIsAnEnumerationOfPreviewSimulationAndIllumination)
{
    // The static class comes back as a general class, so the cast is also the check that the mode
    // was registered as an enumeration.
    auto* cls = dynamic_cast<zek::EnumerationClass*> (StageRenderingMode::getStaticClass());
    ASSERT_NE (cls, nullptr);
    // Stops on any other count, since the loop below reads exactly three elements and three names.
    ASSERT_EQ (cls->getNumElements(), 3);

    const char* const names[] = { "preview", "simulation", "illumination" };

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (cls->getElement (i).name, names[i]);
        // The lookup takes a value and returns an index, so this ties the two together: simulation
        // is element 1 and has the value 1. Reordering the modes without keeping their values in
        // step would fail here.
        EXPECT_EQ (cls->findElementByValue (i), i);
    }
}

TEST_F (PalvoSDKStageLibraryTest, RemovingTheSDKLeavesNoStageClassAndEveryPointerNull)
{
    // The top-level library is one shared instance, so this takes the classes away for everything
    // that asks it. Nothing later in the test may create or use a stage object.
    zek::TopLevelLibrary::getInstance()->removeLibrary ("PalvoSDK");

    // The table can still be walked after the removal, since its rows hold only names, numbers and
    // functions.
    for (const auto& row : stageClassRows)
    {
        EXPECT_EQ (zek::findClass (row.name), nullptr) << row.name;
        // Checked apart from the name lookup because it is a separate path: a class could be gone
        // from the library while its static pointer still led to it.
        EXPECT_EQ (row.staticClass(), nullptr) << row.name;
    }
}

} // namespace
} // namespace palvo
