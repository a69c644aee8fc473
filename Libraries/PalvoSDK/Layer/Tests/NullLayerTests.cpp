// The null layer: 3D content only, recorded with the helpers inside the camera during the walk and
// drawing nothing there; its helper follows its placement and display, its label is written in its
// colour label (white for black) by the text generator an extension registers, and before preload
// the sphere is drawn alone; its mesh, read from its helper file, is drawn at its radius under its
// placement; hit tests pick it at the default size whatever its radius.

#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Tests/HelperMeshTestSupport.h"
#include "PalvoSDK/Graphics/Tests/LabelTestSupport.h"
#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/NullLayer.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

/** Also logs the model matrices pushed; its standard resources are its own, made in the test's
    object model, and hold no helper mesh (they have no data root to load one from). */
class NullLayerSpyRenderer : public layertest::SpyGraphicsRenderer
{
public:
    GraphicsStandardResources* getStandardResources() override      { return &resources; }

    void pushModelMatrix (const glm::mat4& matrix) override
    {
        pushed.push_back (matrix);
        SpyGraphicsRenderer::pushModelMatrix (matrix);
    }

    std::vector<glm::mat4> pushed;
    GraphicsStandardResources resources;
};

class PalvoSDKNullLayerTest : public layertest::LayerTest
{
protected:
    PalvoSDKNullLayerTest()
    {
        layer = make<NullLayer> ("NullLayer");
        space.setRootObject (layer, true);
        layer->label.set ("Anchor");
    }

    ~PalvoSDKNullLayerTest() override
    {
        space.clear();
    }

    labeltest::TestTextGenerator* getLabel() const
    {
        return dynamic_cast<labeltest::TestTextGenerator*> (layer->getHelperLabel());
    }

    const labeltest::ScopedLabelTextGenerator textGenerator { "NullLayerTests" };
    zek::ObjectSpace space { "nulls" };
    NullLayer* layer = nullptr;
};

TEST_F (PalvoSDKNullLayerTest, ItIsA3dLayerPlacedByDefaultThatSetsOnlyThe3dFlag)
{
    EXPECT_EQ (layer->display.getValue(), NullLayerDisplay::sphere);
    EXPECT_DOUBLE_EQ (layer->radius.getValue(), 0.1);
    EXPECT_NE (dynamic_cast<PositionOrientationSize3dPlacement*> (layer->placement.get()), nullptr);

    bool has2d = false, has3d = false;
    layer->collectContentKinds (has2d, has3d);
    EXPECT_FALSE (has2d);
    EXPECT_TRUE (has3d);

    has2d = true;
    layer->collectContentKinds (has2d, has3d);
    EXPECT_TRUE (has2d) << "never cleared";
}

TEST_F (PalvoSDKNullLayerTest, TheWalkRecordsItInsideTheCameraDrawingNothingEvenWhenNotDisplayedAndItIsPickedAtTheDefaultSize)
{
    layer->display.setValue (NullLayerDisplay::none);
    layer->radius.setValue (0.25);
    auto& placement = dynamic_cast<PositionOrientationSize3dPlacement&> (*layer->placement.get());
    placement.position.setComponents (2.0, 0.0, 0.0);

    struct InsideSpy : public NullLayerSpyRenderer
    {
        void addHelper (Element& element) override  { insideWhenAdded.push_back (inside); NullLayerSpyRenderer::addHelper (element); }
        std::vector<bool> insideWhenAdded;
    };

    for (const bool alreadyInside : { false, true })
    {
        SCOPED_TRACE (alreadyInside ? "inside" : "outside");
        InsideSpy renderer;
        renderer.inside = alreadyInside;
        CompoLayerInterpreter pass (nullptr, nullptr, true);
        renderLayer (pass, renderer, *layer);

        EXPECT_EQ (renderer.helpers, std::vector<Element*> { layer });
        EXPECT_EQ (renderer.insideWhenAdded, std::vector<bool> { true });
        EXPECT_EQ (renderer.inside, alreadyInside) << "the camera state is left as found";
        EXPECT_TRUE (renderer.pushed.empty() && renderer.blendingModes.empty()) << "nothing drawn";
    }

    // The helper pass draws nothing at all.
    NullLayerSpyRenderer helpers;
    layer->renderBuiltinHelpers (helpers, true);
    EXPECT_TRUE (helpers.pushed.empty());

    // Picked at scale 10 under the placement, whatever the radius and the display.
    glm::mat4 matrix (1.0f);
    layer->getGeometry (matrix);
    EXPECT_EQ (matrix, placement.getMatrix() * glm::scale (glm::mat4 (1.0f), glm::vec3 (10.0f)));
    EXPECT_FLOAT_EQ (matrix[3][0], 2.0f);
}

TEST_F (PalvoSDKNullLayerTest, TheHelperFollowsThePlacementAndScalesWithTheRadius)
{
    auto& placement = dynamic_cast<PositionOrientationSize3dPlacement&> (*layer->placement.get());
    placement.position.setComponents (0.0, -1.0, 0.0);

    NullLayerSpyRenderer renderer;
    layer->renderBuiltinHelpers (renderer, false);
    ASSERT_FALSE (renderer.pushed.empty()) << "drawn whether selected or not";
    EXPECT_EQ (renderer.pushed.front(), placement.getMatrix());
    EXPECT_EQ (renderer.models.size(), 1u) << "every push popped";

    struct Row { double radius; float scale; };

    for (const auto& row : { Row { 0.25, 25.0f }, Row { 0.1, 10.0f }, Row { 0.0, 0.0f } })
    {
        layer->radius.setValue (row.radius);
        EXPECT_FLOAT_EQ (layer->getHelperScale(), row.scale) << row.radius;
    }
}

TEST_F (PalvoSDKNullLayerTest, TheLabelIsWrittenInTheColourLabelWhiteForBlackAndBeforePreloadTheSphereIsDrawnAlone)
{
    layer->display.setValue (NullLayerDisplay::sphereAndText);

    // Before preload there is no label: the helper draws without it, and makes none.
    NullLayerSpyRenderer renderer;
    layer->renderBuiltinHelpers (renderer, true);
    EXPECT_EQ (layer->getHelperLabel(), nullptr);
    EXPECT_EQ (renderer.models.size(), 1u);

    ASSERT_TRUE (layer->preload());
    auto* label = getLabel();
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getSpace(), &space);

    labeltest::expectLabelsWrittenInTheirColours (*label, layer->colorLabel, "Anchor",
                                                  { { "black", 0.0, 0.0, 0.0, { 1.0f, 1.0f, 1.0f, 1.0f } },
                                                    { "red",   1.0, 0.0, 0.0, { 1.0f, 0.0f, 0.0f, 1.0f } },
                                                    { "grey",  0.5, 0.5, 0.5, { 0.5f, 0.5f, 0.5f, 1.0f } } },
                                                  [&] { layer->renderBuiltinHelpers (renderer, true); });

    // The sphere alone writes no label; unload releases it, and a second preload makes a new one.
    layer->display.setValue (NullLayerDisplay::sphere);
    const auto generated = label->generated;
    layer->renderBuiltinHelpers (renderer, true);
    EXPECT_EQ (label->generated, generated);

    layer->unload();
    EXPECT_EQ (layer->getHelperLabel(), nullptr);
    ASSERT_TRUE (layer->preload());
    EXPECT_NE (layer->getHelperLabel(), nullptr);
}

//==============================================================================
/** The helper pack holding the null layer's mesh. */
class PalvoSDKNullLayerMeshTest : public helpermeshtest::HelperPackTest
{
protected:
    /** Logs the model matrix of each draw it refuses. */
    struct MeshSpy : public NullLayerSpyRenderer
    {
        bool beginDraw (FragmentColorShader*, graphics::GeometryShader*) override    { drawnAt.push_back (getModelMatrix()); return false; }
        std::vector<glm::mat4> drawnAt;
    };
};

TEST_F (PalvoSDKNullLayerMeshTest, TheSphereIsDrawnAtAHundredTimesTheRadiusUnderThePlacementUnlessNotDisplayed)
{
    writeHelper ("NullLayer", "3");
    std::unique_ptr<NullLayer> layer (layertest::makeLayerTestObject<NullLayer> ("NullLayer"));
    ASSERT_NE (layer, nullptr);
    auto& placement = dynamic_cast<PositionOrientationSize3dPlacement&> (*layer->placement.get());
    placement.position.setComponents (0.0, -1.0, 0.0);

    struct Row { juce::int64 display; double radius; int draws; float scale; };
    const Row rows[] = {
        { NullLayerDisplay::sphere, 0.25, 1, 25.0f },
        { NullLayerDisplay::sphere, 0.1, 1, 10.0f },
        { NullLayerDisplay::none, 0.25, 0, 0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.radius);
        layer->display.setValue (row.display);
        layer->radius.setValue (row.radius);
        MeshSpy renderer;
        layer->renderBuiltinHelpers (renderer, true);
        ASSERT_EQ ((int) renderer.drawnAt.size(), row.draws) << lines.joinIntoString ("\n");

        if (row.draws > 0)
            EXPECT_EQ (renderer.drawnAt.front(), placement.getMatrix() * glm::scale (glm::mat4 (1.0f), glm::vec3 (row.scale)));
    }
}

} // namespace
} // namespace palvo
