// A stage drawn on llvmpipe: a piece that fills its quad in red writes its colour in a full drawing,
// none in a depth-only one (and the target takes colours again afterwards), and it sees the stage's
// light on the concrete renderer's light stack, which is empty again once the stage is drawn.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Project/Stage/RenderStage.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/Project/Stage/StageRenderingContext.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"

namespace palvo
{
namespace
{

/** Fills the standard quad in red and keeps the lights it was drawn with. */
class RedQuadStagePiece : public StageElement
{
public:
    int renderOnStage (GraphicsRenderer& renderer, StageRenderingContext&) override
    {
        renderer.getLights (false, litBy);
        insideCamera = renderer.isInsideCamera();

        if (renderer.beginDrawWithColor ({ 1.0f, 0.0f, 0.0f, 1.0f }))
        {
            renderer.drawQuad();
            renderer.endDraw();
        }

        return 1;
    }

    std::vector<LightShader*> litBy;
    bool insideCamera = false;
};

class RedQuadStagePieceClass : public zek::CppClassOf<RedQuadStagePiece, RedQuadStagePieceClass>
{ public: RedQuadStagePieceClass() : CppClassOf ({ "StageElement", false, {}, {} }) {} };

class PalvoSDKStageRenderingGpuTest : public layertest::LayerGpuTest
{
protected:
    const enginetest::ScopedTestClasses pieceClasses { "StageRenderingGpuTests",
        { zek::registerClass<RedQuadStagePieceClass> ("RedQuadStagePiece") } };

    /** Draws the piece as the stage on a fresh 8 x 8 target cleared to transparent black; answers
        how many pixels came out red. */
    int drawStage (RedQuadStagePiece& piece, StageRenderingOptions& options, bool depthOnly)
    {
        makeTarget (8);

        if (! beginPass (glm::vec4 (0.0f)))
            return -1;

        auto& renderer = *target->getGraphicsRenderer();
        renderStage (piece, renderer, options, nullptr, depthOnly, false);

        std::vector<LightShader*> left;
        renderer.getLights (false, left);
        EXPECT_TRUE (left.empty()) << "the stage's lights are popped";
        EXPECT_FALSE (renderer.isInsideCamera());

        target->endRendering (1);
        return countPixels ({ 255, 0, 0, 255 });
    }
};

TEST_F (PalvoSDKStageRenderingGpuTest, ADepthOnlyDrawingWritesNoColourAndTheNextDrawDoes)
{
    std::unique_ptr<RedQuadStagePiece> piece (make<RedQuadStagePiece> ("RedQuadStagePiece"));
    ASSERT_NE (piece, nullptr);
    StageRenderingOptions options;

    const auto full = drawStage (*piece, options, false);
    EXPECT_GT (full, 0) << "the piece's quad reaches the target";
    EXPECT_TRUE (piece->insideCamera);
    ASSERT_EQ (piece->litBy.size(), 1u) << "simulation of a stage without lights: the default light";
    EXPECT_EQ (piece->litBy[0], piece->cachedDefaultLight.get());

    piece->litBy.clear();
    EXPECT_EQ (drawStage (*piece, options, true), 0) << "depth only: no colour written";
    EXPECT_TRUE (piece->litBy.empty()) << "depth only: no light";

    // Colour writes are back on: the same drawing in full writes the same pixels.
    EXPECT_EQ (drawStage (*piece, options, false), full);
}

} // namespace
} // namespace palvo
