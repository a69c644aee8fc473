// 2D masks pixel for pixel on llvmpipe: the mask textures read back through a 16 × 16 target, and
// stacks of rectangle masks combined in the stack's own frame buffer by their blending modes.

#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Layer/Texture/ColorSelector.h"
#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"
#include "PalvoSDK/Layer/Texture/NormalizeMaskTexture.h"
#include "PalvoSDK/Layer/Texture/SimpleCanvas.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureMaskFrameBufferRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureMaskMixedTexture.h"
#include "PalvoSDK/Layer/Texture/TextureMaskTexture.h"
#include "PalvoSDK/Layer/Texture/Tests/TextureMaskTestSupport.h"

#include <cstdlib>

namespace palvo
{
namespace
{

using layertest::MaskTestRectangle;
using Pixel = std::array<juce::uint8, 4>;

// Draws mask textures and stacks of masks on a GPU context and compares the pixels read back with
// values worked out by hand. There are two ways to the pixels: draw() renders one texture into the
// fixture's target, and combine() lets the stack renderer fill its own frame buffer and reads
// that. Both surfaces are 16 × 16, so a pixel's index gives its column and row directly. The
// stack, the mask list, the canvas and the generation result are shared by the helpers of the
// fixture, and the order of setup and teardown keeps them inside the lifetime of the context and
// of the registered test classes.
constexpr int maskCanvas = 16;

/** A colour selector of the red component, and a mask of what a selector makes of a texture. */
class MaskTestRedSelector : public ColorSelector {};

class MaskTestSelectedTexture : public MaskTexture
{
public:
    MaskTestSelectedTexture()                                       { selector.setParent (this); texture.setParent (this); }
    zek::WeakPointer<ColorSelector> selector;
    zek::WeakPointer<Texture> texture;
};

// Returning the red component unchanged makes the expected mask easy to work out: a colour of red
// 0.5 gives a mask of 0.5, whatever its green and blue are.
const char* const maskTestRedSelectorSource = R"(#include "ColorSelector.pglsl"
struct MaskTestRedSelector : ColorSelector
{
  float compute(vec4 color)
  {
    return color.r;
  }
};
)";

// The value passes through two nested calls: the texture gives a colour at the coordinates and the
// selector turns that colour into the mask value. The struct's fields carry the same names as the
// C++ members registered in the class below.
const char* const maskTestSelectedTextureSource = R"(#include "MaskTexture.pglsl"
#include "ColorSelector.pglsl"
struct MaskTestSelectedTexture : MaskTexture
{
  ColorSelector selector;
  Texture texture;

  float computeMask(mat3 coordinates)
  {
    return selector.compute(texture.compute(coordinates));
  }
};
)";

class MaskTestRedSelectorClass : public test::PglslTestClassOf<MaskTestRedSelector, MaskTestRedSelectorClass>
{
public:
    MaskTestRedSelectorClass() : PglslTestClassOf ({ "ColorSelector", false, {}, {} }, "shaderSourceCode", maskTestRedSelectorSource) {}
};

class MaskTestSelectedTextureClass : public test::PglslTestClassOf<MaskTestSelectedTexture, MaskTestSelectedTextureClass>
{
public:
    // The two variables are registered under the names that the shader struct uses for its fields,
    // so renaming a member means changing the shader source too.
    MaskTestSelectedTextureClass()
        : PglslTestClassOf ({ "MaskTexture", false, {},
                              { ZEK_VARIABLE (MaskTestSelectedTexture, selector, "WeakPointer(ColorSelector)", false),
                                ZEK_VARIABLE (MaskTestSelectedTexture, texture, "WeakPointer(Texture)", false) } },
                            "shaderSourceCode", maskTestSelectedTextureSource) {}
};

class PalvoSDKTextureMaskPixelGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        makeRenderingServiceCurrent();
        stack = std::make_unique<TextureMaskFrameBufferRenderer>();
        // The stack takes the context that the base SetUp has made, so this must come after that
        // call. The standard resources are handed to its renderer before a test draws with it.
        stack->initialize (gpu->context.get(), nullptr, "MaskStack", false);
        stack->getGraphicsRenderer()->setStandardResources (resources.get());
        // The canvas has the size of the target, so the stack's frame buffer also reads back as
        // 256 pixels, the number that expectColumns() insists on.
        canvas.resolution = { (float) maskCanvas, (float) maskCanvas };
        result.canvas = &canvas;
        makeTarget (maskCanvas);
    }

    void TearDown() override
    {
        // Masks and stack go before the base TearDown: the stack was initialised with the context
        // that the base fixture holds.
        masks.clear (true);
        stack.reset();
        LayerGpuTest::TearDown();
    }

    /** An active mask of the columns [from, to) of the canvas (x in sixteenths), in mode at opacity. */
    MaskTestRectangle& addColumns (int from, int to, juce::int64 mode, double opacity)
    {
        auto* mask = make<MaskTestRectangle> ("MaskTestRectangle");
        // The cast comes before the division, which would otherwise be an integer division and
        // give 0 for every column below 16. Columns 4 to 12 become 0.25 to 0.75. Sampled at pixel
        // centres, column 4 lies at 0.28125 and is inside, while column 12 lies at 0.78125 and is
        // outside.
        mask->rectangle = Box2d::fromCorners ({ (float) from / maskCanvas, 0.0f }, { (float) to / maskCanvas, 1.0f });
        mask->blendingMode.setValue (mode);
        mask->opacity.setValue (opacity);
        masks.append (mask, true);
        // The stack leaves inactive masks out, so a mask has to be active to show in the picture.
        mask->activation.setValue (zek::ActivationState::active);
        return *mask;
    }

    /** texture drawn over the whole target (replace); its pixels. */
    std::vector<Pixel> draw (Texture& texture)
    {
        // An EXPECT, since the ASSERT macros of googletest return without a value and cannot be
        // used in a function that returns one.
        EXPECT_NE (target->renderTexture (texture), nullptr);
        return readPixels();
    }

    /** Whether every pixel of column x has red reds[x] (±1); a column of -1 is not checked. */
    static void expectColumns (const std::vector<Pixel>& pixels, const std::array<int, maskCanvas>& reds)
    {
        // The size is checked first because the column arithmetic and the row printed on failure
        // index by it. A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ (pixels.size(), (size_t) (maskCanvas * maskCanvas));

        for (size_t i = 0; i < pixels.size(); ++i)
        {
            // Pixels lie row by row: index 37 is column 5 of row 2.
            const auto x = (int) i % maskCanvas;
            // The components are promoted to int before the subtraction, so a difference below
            // zero is kept and abs() sees it. The tolerance of 1 absorbs rounding, such as 0.5 ×
            // 255 = 127.5, which may end up as 127 or 128.
            if (reds[(size_t) x] >= 0 && std::abs (pixels[i][0] - reds[(size_t) x]) > 1)
            {
                // Prints the reds of the whole row, since a shifted edge is easier to see there
                // than in one pixel. For index 37 the row runs from 32 to 47. FAIL() then returns,
                // so one mismatch is reported and not 256.
                juce::String row;
                for (size_t j = i - (size_t) x; j < i - (size_t) x + maskCanvas; ++j)
                    row << (int) pixels[j][0] << " ";
                FAIL() << "column " << x << ", row " << i / maskCanvas << ": " << row;
            }
        }
    }

    // Compares the four components, alpha included, where expectColumns() looks at red alone.
    static void expectEverywhere (const std::vector<Pixel>& pixels, const Pixel& colour)
    {
        ASSERT_EQ (pixels.size(), (size_t) (maskCanvas * maskCanvas));

        for (const auto& pixel : pixels)
            for (size_t c = 0; c < 4; ++c)
                ASSERT_LE (std::abs (pixel[c] - colour[c]), 1) << "component " << c << " is " << (int) pixel[c];
    }

    /** The stack's combination at intensity 1, read back from its own frame buffer. */
    std::vector<Pixel> combine()
    {
        // The uniform mask is the answer when the frame buffer was not used. Reading the frame
        // buffer then would show an earlier picture or none, so that case is reported here.
        EXPECT_NE (stack->renderMaskStack (result, masks, 1.0), &stack->fullMask) << "drawn through the frame buffer";
        return readPixels (*stack);
    }

    // Declared before the stack and the masks, so it is destroyed after them: members go in
    // reverse order, and the classes must outlast their objects.
    const enginetest::ScopedTestClasses maskClasses { "TextureMaskPixelGpuTests",
        { zek::registerClass<layertest::MaskTestRectangleTextureClass> ("MaskTestRectangleTexture"),
          zek::registerClass<layertest::MaskTestRectangleClass> ("MaskTestRectangle"),
          zek::registerClass<MaskTestRedSelectorClass> ("MaskTestRedSelector"),
          zek::registerClass<MaskTestSelectedTextureClass> ("MaskTestSelectedTexture") } };

    std::unique_ptr<TextureMaskFrameBufferRenderer> stack;
    zek::OwnedVector<TextureMask> masks;
    SimpleCanvas canvas;
    TextureGenerationResult result;
};

//==============================================================================
TEST_F (PalvoSDKTextureMaskPixelGpuTest, TheMaskTexturesShowTheirValueInGrey)
{
    FullMaskTexture full;
    // A value v shows as v × 255 in red, green and blue with full alpha: 0.25 gives 63.75, read as
    // 64. Inverted it is 1 − 0.25 = 0.75, which gives 191.
    full.opacity.setValue (0.25);
    expectEverywhere (draw (full), { 64, 64, 64, 255 });
    full.inverse.setValue (true);
    expectEverywhere (draw (full), { 191, 191, 191, 255 });

    // A rectangle of the left half, weighed by 0.5.
    layertest::MaskTestRectangleTexture left;
    // The edge at 0.5 falls between the centres of column 7 (0.46875) and column 8 (0.53125), so
    // no column is partly covered.
    left.setRectangle (Box2d::fromCorners ({ 0.0f, 0.0f }, { 0.5f, 1.0f }));
    NormalizeMaskTexture normalized;
    normalized.maskTexture.set (&left, true);
    normalized.opacity.setValue (0.5);
    expectColumns (draw (normalized), { 128, 128, 128, 128, 128, 128, 128, 128, 0, 0, 0, 0, 0, 0, 0, 0 });

    // Any texture's red channel, weighed by 0.5.
    UniformTexture halfRed { 0.5, 0.25, 1.0, 1.0 };
    // Red 0.5 × opacity 0.5 = 0.25, which is 64. The other channels differ on purpose of the
    // check: green would give 32 and blue 128, so a wrong channel shows.
    TextureMaskTexture red;
    red.texture.set (&halfRed, true);
    red.opacity.setValue (0.5);
    expectEverywhere (draw (red), { 64, 64, 64, 255 });

    // A colour selector's value of a colour as a mask.
    std::unique_ptr<MaskTestRedSelector> selector (make<MaskTestRedSelector> ("MaskTestRedSelector"));
    // Declared after the selector and the colour it points at, so it is destroyed before them.
    std::unique_ptr<MaskTestSelectedTexture> selected (make<MaskTestSelectedTexture> ("MaskTestSelectedTexture"));
    ASSERT_NE (selected, nullptr);
    selected->selector.set (selector.get(), true);
    selected->texture.set (&halfRed, true);
    expectEverywhere (draw (*selected), { 128, 128, 128, 255 });
}

TEST_F (PalvoSDKTextureMaskPixelGpuTest, AMixedTextureTakesTheSecondInputWhereTheMaskIsOne)
{
    UniformTexture red { 1.0, 0.0, 0.0, 1.0 }, blue { 0.0, 0.0, 1.0, 1.0 }, fadedBlue { 0.0, 0.0, 1.0, 0.75 };
    FullMaskTexture uniform;
    TextureMaskMixedTexture mixed;
    mixed.inputTexture1.set (&red, true);
    mixed.inputTexture2.set (&blue, true);
    mixed.maskTexture.set (&uniform, true);

    // With the mask at 0 the result is the first input, red.
    uniform.opacity.setValue (0.0);
    expectEverywhere (draw (mixed), { 255, 0, 0, 255 });

    // The second input plus a quarter of the first, straight: (0, 0, 1, 0.75) + 0.25 (1, 0, 0, 1).
    uniform.opacity.setValue (1.0);
    mixed.inputTexture2.set (&fadedBlue, true);
    // Without the source level the pixel would stay at red 0 and alpha 191. With it, red rises to
    // 64 and alpha reaches 0.75 + 0.25 = 1.
    mixed.sourceLevel.setValue (0.25);
    expectEverywhere (draw (mixed), { 64, 0, 255, 255 });

    // Mixed by a rectangle: blue on the left half, red on the right.
    layertest::MaskTestRectangleTexture left;
    left.setRectangle (Box2d::fromCorners ({ 0.0f, 0.0f }, { 0.5f, 1.0f }));
    mixed.maskTexture.set (&left, true);
    mixed.inputTexture2.set (&blue, true);
    // Back to 0, or the blue half would carry a quarter of the red and read 64 where 0 is
    // expected.
    mixed.sourceLevel.setValue (0.0);
    expectColumns (draw (mixed), { 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255 });
}

TEST_F (PalvoSDKTextureMaskPixelGpuTest, MasksCombineByTheirModesOntoAClearedTarget)
{
    using Mode = TextureMaskBlendingMode;
    struct Mask { int from, to; juce::int64 mode; double opacity; };
    struct Case { const char* what; std::vector<Mask> masks; std::array<int, maskCanvas> reds; };

    // Outside its rectangle a mask is 0 and still takes part in the blend. That is why replace and
    // multiply clear columns 0 to 3, which the first mask had filled. In the first case the
    // overlap is 0.5 + 0.25 = 0.75, or 191; in the third 0.5 − 0.75 stops at 0.
    const Case cases[] =
    {
        { "two adds, each at its opacity", { { 0, 8, Mode::add, 0.5 }, { 4, 12, Mode::add, 0.25 } },
          { 128, 128, 128, 128, 191, 191, 191, 191, 64, 64, 64, 64, 0, 0, 0, 0 } },
        { "a remove of the same columns leaves nothing", { { 0, 8, Mode::add, 1.0 }, { 0, 8, Mode::remove, 1.0 } },
          { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "a remove takes away at its opacity, never below 0", { { 0, 8, Mode::add, 0.5 }, { 4, 12, Mode::remove, 0.75 } },
          { 128, 128, 128, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "a replace discards what came before", { { 0, 8, Mode::add, 1.0 }, { 4, 12, Mode::replace, 1.0 } },
          { 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0 } },
        { "a multiply keeps the overlap", { { 0, 8, Mode::add, 1.0 }, { 4, 12, Mode::multiply, 1.0 } },
          { 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The fixture is shared by the cases, so the masks of the last one must go before the next
        // pair is added.
        masks.clear (true);

        for (const auto& mask : c.masks)
            addColumns (mask.from, mask.to, mask.mode, mask.opacity);

        expectColumns (combine(), c.reds);
    }
}

TEST_F (PalvoSDKTextureMaskPixelGpuTest, AStackIsDrawnOnceUntilItChangesAndWeighedByTheIntensity)
{
    auto& first = addColumns (0, 8, TextureMaskBlendingMode::add, 1.0);
    // Covers the whole canvas so that drawing it by mistake would show: columns 13 to 15 would no
    // longer be 0.
    auto& off = addColumns (0, 16, TextureMaskBlendingMode::add, 1.0);
    off.activation.setValue (zek::ActivationState::inactive);
    auto& second = addColumns (8, 12, TextureMaskBlendingMode::add, 0.5);

    // The intensity is applied on top of the combined masks: 1.0 × 0.5 gives 128 on the left, and
    // 0.5 × 0.5 = 0.25 gives 64 in the columns of the second mask.
    auto* answer = stack->renderMaskStack (result, masks, 0.5);
    ASSERT_EQ (answer, &stack->textureMask) << "the frame buffer's texture, weighed";
    EXPECT_EQ (stack->textureMask.texture.get(), stack->getFirstOutputTexture());
    EXPECT_EQ (off.created, 0) << "an inactive mask is not drawn";
    // Sampled, the edges between masks are filtered: only the columns inside them are checked. The
    // target renders at gamma 1, the stack at its own: the mask is read as drawn all the same.
    expectColumns (draw (*answer), { 128, 128, 128, 128, 128, 128, 128, -1, -1, 64, 64, -1, -1, 0, 0, 0 });

    // Nothing moved: not drawn again, and the masks say so.
    EXPECT_EQ (stack->renderMaskStack (result, masks, 1.0), &stack->textureMask);
    // One texture for each of the two masks, from the first call. The second call had another
    // intensity, yet that is a weight on the finished picture and needs no new drawing.
    EXPECT_EQ (first.created + second.created, 2);
    EXPECT_FALSE (first.frameProfileRendered.getValue());

    // A mask that takes away or multiplies is not applied alone: the uniform mask, no pass.
    for (auto mode : { TextureMaskBlendingMode::remove, TextureMaskBlendingMode::multiply })
    {
        zek::OwnedVector<TextureMask> alone;
        auto* mask = make<MaskTestRectangle> ("MaskTestRectangle");
        mask->blendingMode.setValue (mode);
        alone.append (mask, true);
        EXPECT_EQ (stack->renderMaskStack (result, alone, 0.5), &stack->fullMask) << mode;
        EXPECT_EQ (mask->created, 0);
    }

    // A new mask moves the count: drawn again.
    addColumns (12, 16, TextureMaskBlendingMode::add, 1.0);
    // Read straight from the frame buffer, without sampling, so the columns at the edges are
    // checked as well.
    expectColumns (combine(), { 255, 255, 255, 255, 255, 255, 255, 255, 128, 128, 128, 128, 255, 255, 255, 255 });
    // The first mask was asked again although it had not changed: the stack is redrawn as a whole,
    // not extended by the new mask.
    EXPECT_EQ (first.created, 2);
}

} // namespace
} // namespace palvo
