// Point locators and the locator naming: only a highlighted point locator draws, under its
// placement, a point of size 7 in its colour label (white for black), the helper mesh of its class
// at scale 10 and its name through the text generator an extension registers (which lives from
// preload to unload); it is picked by that mesh. A locator kind with an identifier is named by it
// and its name depends on it.

#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Tests/HelperMeshTestSupport.h"
#include "PalvoSDK/Graphics/Tests/LabelTestSupport.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Project/Stage/LocatorIdentifier.h"
#include "PalvoSDK/Project/Stage/PointLocator.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

using PointLocatorSpyRenderer = layertest::HelperDrawSpyRenderer;

// Each test gets its own locator, labelled "Corner" and placed at (1, 2, 3), so the expected
// matrices differ from the identity and a lost placement shows up.
class PalvoSDKPointLocatorTest : public layertest::LayerTest
{
protected:
    PalvoSDKPointLocatorTest()
    {
        locator = make<PointLocator> ("PointLocator");
        space.setRootObject (locator, true);
        locator->label.set ("Corner");
        placement().position.setComponents (1.0, 2.0, 3.0);
    }

    ~PalvoSDKPointLocatorTest() override
    {
        // The destructor body runs before any member is destroyed, so the space is emptied while
        // the text generator's registration still stands.
        space.clear();
    }

    PositionOrientation3dPlacement& placement()
    {
        // Casting to a reference makes another kind of placement throw std::bad_cast. The locator
        // must hold a placement, since the pointer is dereferenced unchecked.
        return dynamic_cast<PositionOrientation3dPlacement&> (*locator->placement.get());
    }

    labeltest::TestTextGenerator* getLabel() const
    {
        // Null means either that there is no text label or that the label is not the test
        // generator's type, so tests for absence ask getTextLabel() itself.
        return dynamic_cast<labeltest::TestTextGenerator*> (locator->getTextLabel());
    }

    // Declared before the space so that it is constructed first and destroyed last.
    const labeltest::ScopedLabelTextGenerator textGenerator { "PointLocatorTests" };
    zek::ObjectSpace space { "locators" };
    PointLocator* locator = nullptr;
};

TEST_F (PalvoSDKPointLocatorTest, ItAnswersTheFixedFiguresOfAPointAndDrawsNothingUnlessHighlighted)
{
    EXPECT_DOUBLE_EQ (locator->getWeight(), 1.0);
    EXPECT_EQ (locator->getExtent(), std::make_pair (0.0, 0.0));

    // One renderer takes both calls, so the empty lists below cover the stage drawing and the
    // unhighlighted helpers together. The single model left is the base of the matrix stack.
    PointLocatorSpyRenderer renderer;
    locator->renderOnStage (renderer);
    locator->renderBuiltinHelpers (renderer, false);
    EXPECT_TRUE (renderer.draws.empty());
    EXPECT_TRUE (renderer.points.empty());
    EXPECT_EQ (renderer.models.size(), 1u) << "every push popped";
}

TEST_F (PalvoSDKPointLocatorTest, HighlightedItDrawsASizeSevenPointAtItsPlacementInItsColourLabelWhiteForBlack)
{
    // Red has two zero components and stays red, so white replaces only a colour that is black as
    // a whole. Grey shows that a colour which is merely darker is kept too.
    struct Row { const char* name; double red, green, blue; glm::vec4 drawn; };
    const Row rows[] =
    {
        { "black", 0.0, 0.0, 0.0, { 1.0f, 1.0f, 1.0f, 1.0f } },
        { "red",   1.0, 0.0, 0.0, { 1.0f, 0.0f, 0.0f, 1.0f } },
        { "grey",  0.5, 0.5, 0.5, { 0.5f, 0.5f, 0.5f, 1.0f } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        locator->colorLabel.setRGB (row.red, row.green, row.blue);
        // A fresh renderer for each row keeps the counts below at one instead of adding up over
        // the rows.
        PointLocatorSpyRenderer renderer;
        locator->renderBuiltinHelpers (renderer, true);

        ASSERT_EQ (renderer.points.size(), 1u);
        // The point is given at the local origin and the placement arrives through the model
        // matrix. A position of (1, 2, 3) here would apply the translation twice.
        EXPECT_EQ (renderer.points[0].position, glm::vec3 (0.0f));
        EXPECT_FLOAT_EQ (renderer.points[0].size, 7.0f);
        EXPECT_EQ (renderer.points[0].model, placement().getMatrix());
        ASSERT_EQ (renderer.draws.size(), 1u) << "no mesh in these resources";

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (renderer.draws[0].colour[i], row.drawn[i], 1.0e-6) << "component " << i;

        EXPECT_EQ (renderer.models.size(), 1u) << "every push popped";
        EXPECT_TRUE (renderer.blendingModes.empty());
    }

    // A refused draw draws no point, and the rest goes on.
    PointLocatorSpyRenderer refusing;
    refusing.accepting = false;
    locator->renderBuiltinHelpers (refusing, true);
    // With the draw refused, the model stack must still return to its base and no blending mode
    // may be left behind.
    EXPECT_TRUE (refusing.points.empty());
    EXPECT_EQ (refusing.models.size(), 1u);
    EXPECT_TRUE (refusing.blendingModes.empty());
}

TEST_F (PalvoSDKPointLocatorTest, ItsNameIsWrittenFromPreloadToUnloadInTheColourLabelWhiteForBlack)
{
    // Never loaded: no label, nothing made while drawing.
    PointLocatorSpyRenderer renderer;
    // Drawing comes before preload on purpose: a label created lazily by the draw would make the
    // next check fail.
    locator->renderBuiltinHelpers (renderer, true);
    EXPECT_EQ (locator->getTextLabel(), nullptr);

    ASSERT_TRUE (locator->preload());
    auto* label = getLabel();
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getSpace(), &space);

    // "Corner" is the label given in the fixture's constructor. The lambda is the highlighted draw
    // that has to write it, and black again expects white.
    labeltest::expectLabelsWrittenInTheirColours (*label, locator->colorLabel, "Corner",
                                                  { { "black", 0.0, 0.0, 0.0, { 1.0f, 1.0f, 1.0f, 1.0f } },
                                                    { "blue",  0.0, 0.0, 1.0, { 0.0f, 0.0f, 1.0f, 1.0f } } },
                                                  [&] { locator->renderBuiltinHelpers (renderer, true); });

    // Not highlighted: no name.
    const auto generated = label->generated;
    locator->renderBuiltinHelpers (renderer, false);
    EXPECT_EQ (label->generated, generated);

    // The label pointer taken above is not used from here on, because unloading drops that label.
    // The second preload shows that the cycle can be repeated.
    locator->unload();
    EXPECT_EQ (locator->getTextLabel(), nullptr);
    ASSERT_TRUE (locator->preload());
    EXPECT_NE (locator->getTextLabel(), nullptr);
}

TEST_F (PalvoSDKPointLocatorTest, WithoutAMeshItHasNoHitGeometryAndHitsNothing)
{
    glm::mat4 matrix (1.0f);
    EXPECT_EQ (locator->getGeometry (matrix), nullptr);
    // The matrix is filled in even though no geometry is returned. The scale stands on the right,
    // so the mesh grows about its own origin and the translation stays (1, 2, 3) instead of
    // becoming (10, 20, 30).
    EXPECT_EQ (matrix, placement().getMatrix() * glm::scale (glm::mat4 (1.0f), glm::vec3 (10.0f)));

    glm::vec3 hit;
    // The segment runs along z from 10 to -10 at x = 1, y = 2, straight through the locator at z =
    // 3, so the miss comes from the absent mesh and not from the aim.
    EXPECT_FALSE (locator->rayHitTest ({ { 1.0f, 2.0f, 10.0f }, { 1.0f, 2.0f, -10.0f } }, hit));
}

//==============================================================================
/** A locator kind named by an identifier whose text the test sets. */
class PointLocatorTestIdentifier : public LocatorIdentifier
{
public:
    juce::String toString() const override          { return text; }
    juce::String text;
};

// Starts without an identifier, which gives the test both cases from one object. The weight and
// extent are fixed values that the name test does not read.
class PointLocatorTestDetected : public Locator
{
public:
    // Lends the pointer while the locator keeps ownership; null stands for no identifier.
    LocatorIdentifier* getIdentifier() const override       { return identifier.get(); }
    double getWeight() const override                       { return 0.5; }
    std::pair<double, double> getExtent() const override    { return { 2.0, 3.0 }; }

    std::unique_ptr<PointLocatorTestIdentifier> identifier;

    static zek::Class* getStaticClass() noexcept;
};

class PointLocatorTestDetectedClass : public zek::CppClassOf<PointLocatorTestDetected, PointLocatorTestDetectedClass>
{ public: PointLocatorTestDetectedClass() : CppClassOf ({ "Locator", false }) {} };

PALVO_DEFINE_STATIC_CLASS (PointLocatorTestDetected)

class PointLocatorTestDependencies : public zek::VariableDependenciesDeclarator
{
public:
    // Keeps the order of the calls and any duplicates, which the size and last-entry checks rely
    // on. The pointers are not owned.
    void declareDependency (zek::Object& variable) override     { declared.push_back (&variable); }
    std::vector<zek::Object*> declared;
};

class PalvoSDKLocatorNameTest : public layertest::LayerTest
{
protected:
    const enginetest::ScopedTestClasses classes { "LocatorNameTests",
        { zek::registerClass<PointLocatorTestDetectedClass> ("PointLocatorTestDetected") } };
};

TEST_F (PalvoSDKLocatorNameTest, AnIdentifierNamesTheLocatorAndItsNameDependsOnItWithoutOneTheElementDefaultHolds)
{
    // Local to the test body, so it is destroyed before the fixture's class registration ends.
    std::unique_ptr<PointLocatorTestDetected> locator (make<PointLocatorTestDetected> ("PointLocatorTestDetected"));
    ASSERT_NE (locator, nullptr);
    const auto elementDefault = locator->getClassFriendlyName();
    EXPECT_EQ (locator->getDefaultName(), elementDefault);

    // The baseline is taken before the identifier exists: if n variables are declared here, n + 1
    // are expected afterwards.
    PointLocatorTestDependencies without;
    locator->declareVariableDependencies (without);

    locator->identifier = std::make_unique<PointLocatorTestIdentifier>();
    locator->identifier->text = "Marker 7";
    EXPECT_EQ (locator->getDefaultName(), "Marker 7");
    EXPECT_EQ (locator->getName(), "Marker 7");

    PointLocatorTestDependencies with;
    locator->declareVariableDependencies (with);
    ASSERT_EQ (with.declared.size(), without.declared.size() + 1);
    EXPECT_EQ (with.declared.back(), locator->identifier.get()) << "after the element's own";

    // A label still wins over the identifier.
    locator->label.set ("Left corner");
    // This completes the order of precedence: the label first, then the identifier's text, then
    // the class's friendly name.
    EXPECT_EQ (locator->getName(), "Left corner");
}

//==============================================================================
/** The helper pack holding the point locator's mesh, the test's resources current on the rendering
    service. */
class PalvoSDKPointLocatorMeshTest : public helpermeshtest::HelperPackTest
{
protected:
    // The service is pointed at resources inside the renderer member, so the destructor releases
    // them while that member is still alive.
    PalvoSDKPointLocatorMeshTest()              { rendering.standardResources.set (&renderer.resources, false); }
    ~PalvoSDKPointLocatorMeshTest() override    { rendering.standardResources.release(); }

    PointLocatorSpyRenderer renderer;
};

TEST_F (PalvoSDKPointLocatorMeshTest, HighlightedTheMeshIsDrawnAtScaleTenUnderThePlacementInGreyAndPicksTheLocator)
{
    // The helper is written under the locator's class name before the locator is made and drawn.
    writeHelper ("PointLocator", "3");
    std::unique_ptr<PointLocator> locator (layertest::makeLayerTestObject<PointLocator> ("PointLocator"));
    ASSERT_NE (locator, nullptr);
    auto& placement = dynamic_cast<PositionOrientation3dPlacement&> (*locator->placement.get());
    placement.position.setComponents (0.0, -1.0, 0.0);
    const auto meshMatrix = placement.getMatrix() * glm::scale (glm::mat4 (1.0f), glm::vec3 (10.0f));

    for (const bool highlighted : { true, false })
    {
        SCOPED_TRACE (highlighted ? "highlighted" : "not highlighted");
        // The renderer is shared by both passes, so without this the two draws of the highlighted
        // pass would still be there when the second pass expects none.
        renderer.draws.clear();
        // Refused draws are still recorded, and the mesh has to be attempted even after the point
        // was refused.
        renderer.accepting = false;
        locator->renderBuiltinHelpers (renderer, highlighted);

        if (! highlighted)
        {
            EXPECT_TRUE (renderer.draws.empty());
            continue;
        }

        // The point's draw (refused here), then the mesh's.
        ASSERT_EQ (renderer.draws.size(), 2u) << lines.joinIntoString ("\n");
        EXPECT_EQ (renderer.draws[1].model, meshMatrix);
        // All four components are 0.8, alpha included. This is the mesh's own grey, not the
        // white-for-black colour used for the point and the name.
        EXPECT_EQ (renderer.draws[1].colour, glm::vec4 (0.8f));
        EXPECT_EQ (renderer.models.size(), 1u);
    }

    glm::mat4 matrix (1.0f);
    // The last pass was not highlighted, so the hit geometry does not depend on highlighting. Its
    // matrix equals the drawn one, which keeps picking aligned with what is seen.
    EXPECT_NE (locator->getGeometry (matrix), nullptr);
    EXPECT_EQ (matrix, meshMatrix);
}

} // namespace
} // namespace palvo
