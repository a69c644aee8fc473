// The mouse-cross post-processor drawing through a renderer that records its lines where they land
// on the picture: the frame, the cross lines and the mark at the pointer of the owning processor
// compo, and the change count that follows the pointer.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Project/Pipeline/MouseCrossVideoPostProcessor.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"

#include <gtest/gtest.h>

#include <vector>

namespace palvo
{
namespace
{

/** Records each line in pixels of a w x h picture, as a pass outside any camera places it (the
    window matrices apply, the model matrices do not), with the colour of its draw; and the
    textures drawn. */
class MouseCrossRecordingRenderer : public DummyGraphicsRenderer
{
public:
    // End points are in pixels of the picture, with the window matrices already applied.
    struct Line { glm::vec4 colour; glm::vec2 from, to; };

    MouseCrossRecordingRenderer (float width, float height) : size (width, height) {}

    bool isInsideCamera() const override                    { return false; }
    // A new matrix is multiplied on the right of the current one, so the latest pushed acts first
    // on a point. The stack starts with an identity, which keeps `back()` valid before any push.
    void pushWindowMatrix (const glm::mat4& m) override     { windows.push_back (windows.back() * m); }
    void popWindowMatrix() override                         { windows.pop_back(); }
    // Model matrices are kept merely to check that pushes and pops match; they do not move the
    // recorded lines.
    void pushModelMatrix (const glm::mat4& m) override      { models.push_back (models.back() * m); }
    void popModelMatrix() override                          { models.pop_back(); }

    // Takes the colour at the moment the draw begins, so a later change to the colorizer does not
    // alter this draw. Any other shader leaves the previous colour standing. A texture is noted
    // even when the draw is refused.
    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader*) override
    {
        EXPECT_FALSE (open) << "draws do not nest";
        // A refused draw does not count as open, so a caller that goes on to draw or to end it
        // fails the checks in the methods below.
        open = accept;

        if (auto* uniform = dynamic_cast<UniformColorizer*> (shader))
            colour = { uniform->color.red.getValue(), uniform->color.green.getValue(), uniform->color.blue.getValue(),
                       uniform->color.alpha.getValue() };
        else if (auto* textured = dynamic_cast<TextureFragmentColorShader*> (shader))
            textures.push_back (textured->texture.get());

        return accept;
    }

    void endDraw() override                                 { EXPECT_TRUE (open); open = false; }
    void drawQuad() override                                { EXPECT_TRUE (open); }

    void drawLine (const glm::vec3& a, const glm::vec3& b) override
    {
        EXPECT_TRUE (open);
        lines.push_back ({ colour, toPixels (a), toPixels (b) });
    }

    /** The lines drawn in colour. */
    std::vector<Line> linesIn (const glm::vec4& c) const
    {
        std::vector<Line> result;

        for (const auto& line : lines)
            if (line.colour == c)
                result.push_back (line);

        return result;
    }

    // One matrix on each stack is the initial identity, so a size of 1 means that everything
    // pushed was popped. A draw left open also counts as unbalanced.
    bool balanced() const                                   { return windows.size() == 1 && models.size() == 1 && ! open; }

    glm::vec2 size;
    bool accept = true;
    std::vector<Line> lines;
    std::vector<Texture*> textures;

private:
    // Window coordinates run from 0 to 1 across the picture: x = 0.5 of 1920 becomes 960. There is
    // no division by w, so this holds for matrices that move and scale, not for perspective.
    glm::vec2 toPixels (const glm::vec3& p) const
    {
        const auto unit = windows.back() * glm::vec4 (p, 1.0f);
        return glm::vec2 (unit.x, unit.y) * size;
    }

    std::vector<glm::mat4> windows { glm::mat4 (1.0f) }, models { glm::mat4 (1.0f) };
    glm::vec4 colour {};
    bool open = false;
};

const glm::vec4 mouseCrossGreen { 0.2f, 1.0f, 0.0f, 1.0f };
const glm::vec4 mouseCrossCyan { 0.0f, 1.0f, 1.0f, 1.0f };

class PalvoSDKMouseCrossVideoPostProcessorTest : public elementtest::ElementTest
{
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        auto* cls = zek::findClass ("ProcessorCompo");
        ASSERT_NE (cls, nullptr);
        compo.reset (dynamic_cast<ProcessorCompo*> (cls->createObject()));
        ASSERT_NE (compo, nullptr);
        auto* made = dynamic_cast<MouseCrossVideoPostProcessor*> (zek::findClass ("MouseCrossVideoPostProcessor")->createObject());
        ASSERT_NE (made, nullptr);
        // The compo holds the post-processor from here on; `cross` is a borrowed pointer that ends
        // with the compo in TearDown.
        compo->customPostProcessor.set (made, false);
        cross = made;
        compo->rasterizer.resolution.setSize (1920, 1080);
        // The recorder is given the same 1920 x 1080. If the rasterizer answered another size, the
        // expected pixel positions would not apply.
        ASSERT_EQ (compo->rasterizer.getResolution(), glm::vec2 (1920.0f, 1080.0f));
    }

    void TearDown() override
    {
        // The compo goes before the base class takes down the surroundings it was created in.
        compo.reset();
        ElementTest::TearDown();
    }

    // Uses a new recorder for each pointer position, so lines from an earlier draw are not counted
    // again, and checks after each draw that the stacks are back where they began.
    std::unique_ptr<MouseCrossRecordingRenderer> drawAt (float x, float y)
    {
        compo->mousePosition.setVector ({ x, y });
        auto renderer = std::make_unique<MouseCrossRecordingRenderer> (1920.0f, 1080.0f);
        cross->render (*renderer, compo->rasterizer, &input);
        EXPECT_TRUE (renderer->balanced());
        return renderer;
    }

    std::unique_ptr<ProcessorCompo> compo;
    MouseCrossVideoPostProcessor* cross = nullptr;
    UniformTexture input;
};

/** Expects the line from a to b, in either direction, among lines. */
void expectMouseCrossLine (const std::vector<MouseCrossRecordingRenderer::Line>& lines, glm::vec2 a, glm::vec2 b)
{
    // A thousandth of a pixel leaves room for float rounding near 1920 and is still far below the
    // 0.1 pixel length of the mark, so the mark's two ends are not confused.
    const auto near = [] (glm::vec2 p, glm::vec2 q) { return glm::distance (p, q) < 1.0e-3f; };

    for (const auto& line : lines)
        if ((near (line.from, a) && near (line.to, b)) || (near (line.from, b) && near (line.to, a)))
            return;

    // Reports without stopping the test, so all missing lines of a case are listed together.
    ADD_FAILURE() << "no line (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
}

/** The four sides of the frame through the centres of the border pixels of 1920 x 1080. */
void expectMouseCrossFrame (const std::vector<MouseCrossRecordingRenderer::Line>& lines)
{
    expectMouseCrossLine (lines, { 0.5f, 0.5f }, { 1919.5f, 0.5f });
    expectMouseCrossLine (lines, { 1919.5f, 0.5f }, { 1919.5f, 1079.5f });
    expectMouseCrossLine (lines, { 1919.5f, 1079.5f }, { 0.5f, 1079.5f });
    expectMouseCrossLine (lines, { 0.5f, 1079.5f }, { 0.5f, 0.5f });
}

TEST_F (PalvoSDKMouseCrossVideoPostProcessorTest, TheCrossFollowsThePointerOnTheAxesWhereItIsInside)
{
    struct Case
    {
        const char* what;
        float x, y;
        std::vector<std::pair<glm::vec2, glm::vec2>> crossLines;  // green, besides the frame
        std::vector<std::pair<glm::vec2, glm::vec2>> marks;       // cyan
    };

    // A line runs through pointer * size + 0.5: 0.5 gives 960.5 and 540.5, 0.25 gives 480.5 in x.
    // An axis draws its line for values from 0 to 1, both ends included, so 1.0 lands at 1920.5.
    // The mark needs both axes inside and reaches 0.1 pixel towards smaller y.
    const Case cases[] =
    {
        { "the centre", 0.5f, 0.5f,
          { { { 960.5f, 0.0f }, { 960.5f, 1080.0f } }, { { 0.0f, 540.5f }, { 1920.0f, 540.5f } } },
          { { { 960.5f, 540.5f }, { 960.5f, 540.4f } } } },
        { "right of the picture: the horizontal line only", 1.2f, 0.5f,
          { { { 0.0f, 540.5f }, { 1920.0f, 540.5f } } }, {} },
        { "below the picture: the vertical line only", 0.25f, -0.1f,
          { { { 480.5f, 0.0f }, { 480.5f, 1080.0f } } }, {} },
        { "the far corner: half a pixel outside, still marked", 1.0f, 1.0f,
          { { { 1920.5f, 0.0f }, { 1920.5f, 1080.0f } }, { { 0.0f, 1080.5f }, { 1920.0f, 1080.5f } } },
          { { { 1920.5f, 1080.5f }, { 1920.5f, 1080.4f } } } },
        { "the origin: the mark stays above 0", 0.0f, 0.0f,
          { { { 0.5f, 0.0f }, { 0.5f, 1080.0f } }, { { 0.0f, 0.5f }, { 1920.0f, 0.5f } } },
          { { { 0.5f, 0.5f }, { 0.5f, 0.4f } } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto drawn = drawAt (c.x, c.y);
        const auto& renderer = *drawn;
        ASSERT_EQ (renderer.textures.size(), 1u);
        EXPECT_EQ (renderer.textures[0], &input) << "the picture comes first";

        const auto green = renderer.linesIn (mouseCrossGreen);
        // The count catches lines too many, which the search for expected lines would miss: 4 + 2
        // = 6 at the centre, 4 + 1 = 5 with the pointer outside on one axis.
        EXPECT_EQ (green.size(), 4 + c.crossLines.size());
        expectMouseCrossFrame (green);

        for (const auto& [a, b] : c.crossLines)
            expectMouseCrossLine (green, a, b);

        const auto cyan = renderer.linesIn (mouseCrossCyan);
        EXPECT_EQ (cyan.size(), c.marks.size());

        for (const auto& [a, b] : c.marks)
            expectMouseCrossLine (cyan, a, b);
    }
}

TEST_F (PalvoSDKMouseCrossVideoPostProcessorTest, OutsideACompoOrWhenDrawsAreRefusedOnlyThePictureIsDrawn)
{
    // Refused draws: nothing is drawn in them, and nothing is left pushed.
    {
        // The pointer is in the middle, where an accepting renderer would get all the lines; their
        // absence is then due to the refusal.
        compo->mousePosition.setVector ({ 0.5f, 0.5f });
        MouseCrossRecordingRenderer renderer (1920.0f, 1080.0f);
        renderer.accept = false;
        cross->render (renderer, compo->rasterizer, &input);
        EXPECT_TRUE (renderer.lines.empty());
        EXPECT_TRUE (renderer.balanced());
    }

    // Outside any compo: the picture alone.
    MouseCrossVideoPostProcessor alone;
    EXPECT_EQ (alone.findOwningCompo(), nullptr);
    // The qualified call goes round the override to the base class count. Without a compo there is
    // no pointer whose moves could be added.
    EXPECT_EQ (alone.computeChangeCount(), alone.RenderedVideoPostProcessor::computeChangeCount());

    MouseCrossRecordingRenderer renderer (1920.0f, 1080.0f);
    // The rasterizer passed in belongs to a compo, yet that does not make the compo the owner: the
    // pointer is looked up through the post-processor's own parents.
    alone.render (renderer, compo->rasterizer, &input);
    EXPECT_TRUE (renderer.lines.empty());
    ASSERT_EQ (renderer.textures.size(), 1u);
    EXPECT_EQ (renderer.textures[0], &input);
    EXPECT_TRUE (renderer.balanced());
}

TEST_F (PalvoSDKMouseCrossVideoPostProcessorTest, EveryPointerMoveCountsAsAChange)
{
    EXPECT_EQ (cross->findOwningCompo(), compo.get());
    const auto before = cross->computeChangeCount();
    // Both counts are compared as differences, because they start from values that creation and
    // setup have already raised.
    const auto movesBefore = compo->mousePosition.getNumChanges();

    compo->mousePosition.setVector ({ 0.25f, 0.75f });   // both components: two changes
    compo->mousePosition.x.setValue (0.5);               // one more
    const auto moves = compo->mousePosition.getNumChanges() - movesBefore;
    EXPECT_GE (moves, 3);
    // The post-processor's count grows by exactly the pointer's changes, so no move is lost and
    // none is counted twice.
    EXPECT_EQ (cross->computeChangeCount() - before, moves);

    compo->mousePosition.x.setValue (0.5);               // the same value: no move, no change
    EXPECT_EQ (cross->computeChangeCount() - before, moves);
}

} // namespace
} // namespace palvo
