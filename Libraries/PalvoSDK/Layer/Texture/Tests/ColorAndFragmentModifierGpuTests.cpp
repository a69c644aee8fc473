// Colour modifiers and fragment modifiers, pixel for pixel, on llvmpipe: a quad over an 8 × 8 target
// (8 bits, gamma 1) is drawn with a texture that a colour texture modifier handed on, or with a
// uniform colour under the fragment modifiers pushed for the draw. The quad's colour is written as
// it is (premultiplied by its alpha). The shader host behind both kinds of colour modifiers is
// checked here too.

#include "PalvoSDK/Graphics/Tests/ColorShaderProbeFixture.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Layer/Texture/AlphaTestFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/ColorFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/ColorTextureModifier.h"
#include "PalvoSDK/Layer/Texture/DashedFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/ExposureColorModifier.h"
#include "PalvoSDK/Layer/Texture/ExposureFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/HomogeneousClipFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/SimpleModifiedTexture.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureMaskFrameBufferRenderer.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "Zek/Atomic/Real.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace palvo
{
namespace
{

// Draws one quad with known inputs and compares the bytes read back with colours worked out by
// hand. Texture modifiers are checked by drawing the texture they leave in a
// TextureGenerationResult, fragment modifiers by pushing them on the renderer around the draw and
// popping them afterwards. Expected colours are kept straight and pass through written() before
// they are compared, because the target holds premultiplied ones. Small probe classes, registered
// by the fixture under the names that make() is given, show whether and where a step ran. The
// tests without a draw check object identity, binding, lookup counts and lifetime instead.
constexpr int side = 8;
using Pixel = std::array<juce::uint8, 4>;

// A modified texture whose modification is plain blue: it shows where computeTexture was evaluated.
const char* const blueModifiedTextureSource = R"(#include "ModifiedTexture.pglsl"
struct BlueModifiedTexture : ModifiedTexture
{
  vec4 computeTexture(mat3 coordinates, float intensity)
  {
    return vec4(0.0, 0.0, 1.0, 1.0);
  }
};
)";

// Adds nothing in C++: the blue comes from computeTexture in the shader source, which
// BlueModifiedTextureClass attaches to this type.
class BlueModifiedTexture : public ModifiedTexture {};

// A colour modifier that discards every fragment it is evaluated for: it shows where it ran.
const char* const discardingColorModifierSource = R"(#include "ColorModifier.pglsl"
struct DiscardingColorModifier : ColorModifier
{
  vec4 compute(vec4 color, vec2 texCoord)
  {
    discard;
    return color;
  }
};
)";

// Empty for the same reason as the blue texture: the discard exists only in the shader source that
// its test class carries.
class DiscardingColorModifier : public ColorModifier {};

// Ties the C++ type to its shader source, so that an object made under the registered name brings
// the discarding compute with it.
class DiscardingColorModifierClass : public test::PglslTestClassOf<DiscardingColorModifier, DiscardingColorModifierClass>
{
public:
    DiscardingColorModifierClass()
        : PglslTestClassOf ({ "ColorModifier", false, {}, {} }, "shaderSourceCode", discardingColorModifierSource) {}
};

/** An alpha test that records the geometries it is prepared for. */
class PreparingTestFragmentModifier : public AlphaTestFragmentModifier
{
public:
    // Keeps the address of the geometry for each call, in call order, so that a missing call and a
    // repeated one both change the list a test compares.
    void prepareForGeometry (Geometry& geometry) override       { prepared.push_back (&geometry); }
    std::vector<Geometry*> prepared;
};

// Carries no shader source, unlike the other two test classes: only the C++ side differs from a
// plain alpha test.
class PreparingTestFragmentModifierClass : public zek::CppClassOf<PreparingTestFragmentModifier, PreparingTestFragmentModifierClass>
{ public: PreparingTestFragmentModifierClass() : CppClassOf ({ "AlphaTestFragmentModifier", false, {}, {} }) {} };

/** Reads its input three times, as its class says. */
class BlueModifiedTextureClass : public test::PglslTestClassOf<BlueModifiedTexture, BlueModifiedTextureClass>
{
public:
    // The 3 is a declared count; computeTexture above does not sample the input itself. The mask
    // test reads the number back through getLookupInputs().
    BlueModifiedTextureClass()
        : PglslTestClassOf ({ "ModifiedTexture", false, { { "inputTextureNumLookups", "3" } } }, "shaderSourceCode",
                            blueModifiedTextureSource) {}
};

// Owns what the draws share: the target, one shader for textures, one for uniform colours, and the
// registered probe classes. Both draw helpers return the pixels of the whole target, row by row.
class PalvoSDKColorAndFragmentModifierGpuTest : public layertest::LayerGpuTest
{
protected:
    // The base class goes first, then the service and the target, then the shaders. The probe
    // classes are registered by a member, so they are there before the shaders are made by name. A
    // null shader fails an ASSERT here, and GoogleTest then skips the test body but still calls
    // TearDown.
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        makeRenderingServiceCurrent();
        makeTarget (side);
        colour.reset (make<test::UniformColourTestShader> ("UniformColourTestShader"));
        textureShader.reset (make<TextureFragmentColorShader> ("TextureFragmentColorShader"));
        ASSERT_NE (colour, nullptr);
        ASSERT_NE (textureShader, nullptr);
    }

    // Releases the shaders before the base class tears down; left to the destructor, they would go
    // only after it. After a SetUp that stopped early the pointers may be null, for which reset()
    // does nothing.
    void TearDown() override
    {
        textureShader.reset();
        colour.reset();
        LayerGpuTest::TearDown();
    }

    /** The pixels of texture drawn over the target. */
    std::vector<Pixel> drawTexture (Texture& texture)
    {
        // One shader serves all calls; only its texture is exchanged before the draw.
        textureShader->texture.set (&texture, false);
        return drawQuad (*textureShader);
    }

    /** The pixels of a uniform colour drawn under the active modifiers of the list. */
    std::vector<Pixel> drawUnder (zek::OwnedVector<FragmentModifier>& modifiers, const glm::vec4& straight)
    {
        colour->set (straight);
        // Shared by the two callbacks: the first stores how many modifiers were pushed, the second
        // pops that many. The size of the list would not do, since inactive modifiers are not
        // pushed. The null geometry means that there is nothing to prepare the modifiers for.
        int pushed = 0;
        return drawQuad (*colour, [&] (GraphicsRenderer& r) { pushed = FragmentModifier::pushFragmentModifiers (r, modifiers, nullptr); },
                         [&] (GraphicsRenderer& r) { FragmentModifier::popFragmentModifiers (r, pushed); });
    }

    /** The bytes of a straight colour once premultiplied, as the quad writes it. */
    static Pixel written (const glm::vec4& straight)
    {
        // Rounds to the nearest byte and clamps. Straight red 0.5 under alpha 0.5 is 0.25, times
        // 255 is 63.75, so 64; the alpha itself is 127.5, so 128.
        const auto byte = [] (float v) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v * 255.0f)); };
        // The alpha goes in as it is; only the three colour channels are multiplied by it.
        return { byte (straight.r * straight.a), byte (straight.g * straight.a), byte (straight.b * straight.a), byte (straight.a) };
    }

    // Allows a difference of 1 per channel, so a value that falls between two bytes may be rounded
    // either way by the renderer.
    static void expectEveryPixel (const std::vector<Pixel>& pixels, const Pixel& expected)
    {
        // Has to stop the helper: with an empty vector, size() - 1 below would wrap round and
        // index far outside. An ASSERT ends only this helper, not the test that called it.
        ASSERT_EQ (pixels.size(), (size_t) (side * side));

        // Samples three pixels: the first, the last and 27, which is row 3, column 3, beside the
        // centre. For a uniform colour these stand for the rest.
        for (size_t i : { (size_t) 0, (size_t) 27, pixels.size() - 1 })
            for (size_t k = 0; k < 4; ++k)
                EXPECT_LE (std::abs ((int) pixels[i][k] - (int) expected[k]), 1)
                    << "pixel " << i << " channel " << k << ": " << (int) pixels[i][k] << " instead of " << (int) expected[k];
    }

    /** Which quarters of the target were drawn (alpha above half), as "lower left, lower right,
        upper left, upper right" flags; every pixel of a quarter must agree. */
    static std::array<bool, 4> drawnQuarters (const std::vector<Pixel>& pixels)
    {
        // Counts the drawn pixels per quarter, with the upper half adding 2 to the index and the
        // right half adding 1.
        std::array<int, 4> drawn {};

        // Row 5, column 2 gives 2 + 0, the upper left. Row 0 is the lowest, as the order of the
        // flags requires. The limit of 127 lets an alpha of 0.5 count as drawn, since it rounds to
        // 128.
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column)
                if (pixels[(size_t) (row * side + column)][3] > 127)
                    ++drawn[(size_t) ((row >= side / 2 ? 2 : 0) + (column >= side / 2 ? 1 : 0))];

        std::array<bool, 4> result {};
        // 8 * 8 / 4 = 16 pixels; side has to be even for the four quarters to be equal.
        constexpr int quarter = side * side / 4;

        for (size_t q = 0; q < 4; ++q)
        {
            // A count from 1 to 15 means that an edge runs through the quarter. That fails the
            // test, and the flag is then false.
            EXPECT_TRUE (drawn[q] == 0 || drawn[q] == quarter) << "quarter " << q << " drawn in part: " << drawn[q];
            result[q] = drawn[q] == quarter;
        }

        return result;
    }

    // For objects that no modifier list takes over. A null from make() stays null, so callers
    // still have to check the result.
    template <class T>
    std::unique_ptr<T> makeOwned (const juce::String& className)    { return std::unique_ptr<T> (make<T> (className)); }

    // Declared before the two shaders, and therefore constructed before them and destroyed after
    // them.
    const enginetest::ScopedTestClasses modifierClasses { "ColorAndFragmentModifierGpuTests",
        { zek::registerClass<test::UniformColourTestShaderClass> ("UniformColourTestShader"),
          zek::registerClass<BlueModifiedTextureClass> ("BlueModifiedTexture"),
          zek::registerClass<DiscardingColorModifierClass> ("DiscardingColorModifier"),
          zek::registerClass<PreparingTestFragmentModifierClass> ("PreparingTestFragmentModifier") } };

    std::unique_ptr<test::UniformColourTestShader> colour;
    std::unique_ptr<TextureFragmentColorShader> textureShader;
};

//==============================================================================
TEST_F (PalvoSDKColorAndFragmentModifierGpuTest, AColourTextureModifierAppliesItsExposureToTheTexture)
{
    // Both colours are straight; written() premultiplies the expected one. Only red has a gamma
    // column, because the other two channels keep theirs throughout.
    struct Case
    {
        const char* name;
        glm::vec4 input;
        double exposure, offset;
        double redGamma;
        glm::vec4 expected;     // straight
    };

    // The inputs are chosen so that the results stay between 0 and 1 and remain distinguishable.
    // For exposure 20, 0.02 * 23.1875 = 0.46375, while 0.8 would saturate. For the exponent of
    // 100, 0.99 gives about 0.366, byte 93, while 0.5 would be as good as 0.
    const Case cases[] =
    {
        { "the defaults leave an opaque colour unchanged", { 0.8f, 0.4f, 0.2f, 1.0f }, 0.0, 0.0, 1.0, { 0.8f, 0.4f, 0.2f, 1.0f } },
        { "half alpha at exposure 0 scales by 0.625", { 0.8f, 0.4f, 0.2f, 0.5f }, 0.0, 0.0, 1.0, { 0.5f, 0.25f, 0.125f, 0.5f } },
        { "exposure -20 is black with the alpha kept", { 0.8f, 0.4f, 0.2f, 0.6f }, -20.0, 0.0, 1.0, { 0.0f, 0.0f, 0.0f, 0.6f } },
        { "exposure 20 multiplies by 23.1875", { 0.02f, 0.01f, 0.0f, 1.0f }, 20.0, 0.0, 1.0, { 0.46375f, 0.231875f, 0.0f, 1.0f } },
        { "the offset lifts every channel", { 0.5f, 0.25f, 0.0f, 1.0f }, 0.0, 0.25, 1.0, { 0.75f, 0.5f, 0.25f, 1.0f } },
        { "a red gamma of 0 is an exponent of 100", { 0.99f, 0.5f, 0.25f, 1.0f }, 0.0, 0.0, 0.0,
          { (float) std::pow (0.99, 100.0), 0.5f, 0.25f, 1.0f } },
    };

    UniformTexture input;
    zek::OwnedVector<TextureModifier> modifiers;
    // The name in parentheses selects the colour modifier that getShader() creates; the cast below
    // checks that it is the one asked for.
    auto* modifier = make<ColorTextureModifier> ("ColorTextureModifier(ExposureColorModifier)");
    ASSERT_NE (modifier, nullptr);
    modifiers.append (modifier, false);
    auto* exposure = dynamic_cast<ExposureColorModifier*> (modifier->getShader());
    ASSERT_NE (exposure, nullptr);
    // Separates the channels, so that the gamma set on red leaves green and blue alone. The last
    // case relies on it: 0.5 and 0.25 have to come out unchanged.
    exposure->gamma.uniform.setValue (false);

    // Not preloaded: whatever its intensity, the modifier applies fully.
    modifier->intensity.setValue (0.0);

    // The same objects serve every case, so each round sets the input, exposure, offset and red
    // gamma anew; one left out would leak into the next case.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        input.color.setRGBA (c.input.r, c.input.g, c.input.b, c.input.a);
        exposure->exposure.setValue (c.exposure);
        exposure->offset.setValue (c.offset);
        exposure->gamma.red.setValue (c.redGamma);

        TextureGenerationResult result;
        // The result goes in holding the input and comes out holding the texture to draw.
        result.texture = &input;
        ASSERT_TRUE (TextureModifier::applyTextureModifiers (modifiers, result));
        // The texture belongs to the modifier, which therefore has to live until the draw is done.
        ASSERT_EQ (result.texture, &modifier->getColorTexture());
        expectEveryPixel (drawTexture (*result.texture), written (c.expected));
    }

    // No input: the modifier fails and the chain stops.
    TextureGenerationResult empty;
    EXPECT_FALSE (modifier->modifyTexture (empty));
}

// The counterpart of the case above, where an intensity of 0 still gave the full effect. Once
// preload() has succeeded, the output lies between the input and the modified colour, in
// proportion to the intensity.
TEST_F (PalvoSDKColorAndFragmentModifierGpuTest, ALoadedColourTextureModifierWithoutMasksIsWeighedByItsIntensity)
{
    UniformTexture input { 0.8, 0.4, 0.2, 1.0 };
    auto modifier = makeOwned<ColorTextureModifier> ("ColorTextureModifier(ExposureColorModifier)");
    ASSERT_NE (modifier, nullptr);
    auto* exposure = dynamic_cast<ExposureColorModifier*> (modifier->getShader());
    ASSERT_NE (exposure, nullptr);
    exposure->exposure.setValue (-20.0);     // black, alpha kept
    ASSERT_TRUE (modifier->preload());

    struct Case { double intensity; glm::vec4 expected; };
    // The modified colour is black, so the output is the input times 1 - intensity: 0.8 * 0.5 =
    // 0.4 for red. The alpha stays 1, as it is 1 on both sides.
    const Case cases[] = { { 0.5, { 0.4f, 0.2f, 0.1f, 1.0f } }, { 0.0, { 0.8f, 0.4f, 0.2f, 1.0f } }, { 1.0, { 0.0f, 0.0f, 0.0f, 1.0f } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.intensity);
        // Set after preload() and changed in every round, so the value has to be taken up without
        // loading again.
        modifier->intensity.setValue (c.intensity);
        TextureGenerationResult result;
        result.texture = &input;
        ASSERT_TRUE (modifier->modifyTexture (result));
        // Compared by address: with no masks added, the loaded modifier uses its mask renderer's
        // full mask, where one that is not loaded binds the standard white texture.
        EXPECT_EQ (modifier->getColorTexture().maskTexture.get(), &modifier->getMaskRenderer()->fullMask);
        expectEveryPixel (drawTexture (*result.texture), written (c.expected));
    }

    // Pairs with the preload() above, while the modifier still exists.
    modifier->unload();
}

// Runs one mask through three textures: one that calls a colour modifier, one that mixes in a
// second texture, and one that computes its own colour. The mask's red channel alone sets the
// share, which is why its other channels are given contrary values below.
TEST_F (PalvoSDKColorAndFragmentModifierGpuTest, TheMaskDecidesHowMuchOfTheModifiedColourIsTaken)
{
    UniformTexture input { 0.8, 0.4, 0.2, 1.0 };
    UniformTexture mask;
    // Black with alpha 1 is also what exposure -20 makes of the input, so the colour texture and
    // the simple one share their expected values.
    UniformTexture modified { 0.0, 0.0, 0.0, 1.0 };
    ExposureColorModifier darkening;
    darkening.exposure.setValue (-20.0);

    ModifyColorTexture colourTexture;
    colourTexture.inputTexture.set (&input, false);
    colourTexture.maskTexture.set (&mask, false);
    colourTexture.colorModifier.set (&darkening, false);

    auto blue = makeOwned<BlueModifiedTexture> ("BlueModifiedTexture");
    auto simple = makeOwned<SimpleModifiedTexture> ("SimpleModifiedTexture");
    ASSERT_NE (blue, nullptr);
    ASSERT_NE (simple, nullptr);

    // Both derive from ModifiedTexture, so their input and mask are bound through the base type.
    for (auto* modifiedTexture : std::initializer_list<ModifiedTexture*> { blue.get(), simple.get() })
    {
        modifiedTexture->inputTexture.set (&input, false);
        modifiedTexture->maskTexture.set (&mask, false);
    }

    simple->modifiedTexture.set (&modified, false);

    // Half a mask: halfway to the modified colour.
    mask.color.setRGBA (0.5, 0.0, 0.0, 1.0);
    // Red goes halfway from 0.8 to 0, which is 0.4; the mask's green and blue of 0 take no part.
    expectEveryPixel (drawTexture (colourTexture), written ({ 0.4f, 0.2f, 0.1f, 1.0f }));
    expectEveryPixel (drawTexture (*simple), written ({ 0.4f, 0.2f, 0.1f, 1.0f }));
    // Fully blue in spite of the half mask: computeTexture is given the intensity but ignores it,
    // and its result is not mixed with the input afterwards.
    expectEveryPixel (drawTexture (*blue), written ({ 0.0f, 0.0f, 1.0f, 1.0f }));

    // A mask of 0: the input, and a modified texture does not even evaluate its modification.
    mask.color.setRGBA (0.0, 1.0, 1.0, 1.0);
    // Green and blue of the mask are now 1. If either of them counted, the output would be
    // darkened instead of equal to the input.
    expectEveryPixel (drawTexture (colourTexture), written ({ 0.8f, 0.4f, 0.2f, 1.0f }));
    expectEveryPixel (drawTexture (*blue), written ({ 0.8f, 0.4f, 0.2f, 1.0f }));

    // The colour texture's modifier runs even there: one that discards leaves the target clear.
    auto discarding = makeOwned<DiscardingColorModifier> ("DiscardingColorModifier");
    ASSERT_NE (discarding, nullptr);
    colourTexture.colorModifier.set (discarding.get(), false);
    expectEveryPixel (drawTexture (colourTexture), Pixel { 0, 0, 0, 0 });

    // The input is counted as often as the class says.
    blue->prepareLookupData();
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ (blue->getLookupInputs().size(), 2u);
    EXPECT_EQ (blue->getLookupInputs()[0].pointer, &blue->inputTexture);
    EXPECT_EQ (blue->getLookupInputs()[0].numLookups, 3);
    EXPECT_EQ (blue->getLookupInputs()[1].numLookups, 1);
    simple->prepareLookupData();
    // The simple texture's input counts once, so the 3 above comes from the blue texture's class
    // and not from a common default.
    EXPECT_EQ (simple->getLookupInputs()[0].numLookups, 1);
}

// Follows one hosted shader from its creation on demand to its end with the host, by comparing
// pointers; nothing is drawn.
TEST_F (PalvoSDKColorAndFragmentModifierGpuTest, AShaderHostMakesItsShaderOnceFromItsClassAndReleasesItWithItself)
{
    // The abstract class itself makes nothing; its generated class makes hosts of the named class.
    EXPECT_EQ (zek::findClass ("ColorTextureModifier")->createObject(), nullptr);
    auto host = makeOwned<ColorTextureModifier> ("ColorTextureModifier(ExposureColorModifier)");
    ASSERT_NE (host, nullptr);
    // Has to be asked before getShader(), which creates the shader; this query only reports.
    EXPECT_EQ (host->getShaderIfCreated(), nullptr);

    auto* shader = host->getShader();
    ASSERT_NE (dynamic_cast<ExposureColorModifier*> (shader), nullptr);
    // The host is the shader's parent, and later calls return the same object instead of a new
    // one.
    EXPECT_EQ (shader->getParent(), host.get());
    EXPECT_EQ (host->getShader(), shader);
    EXPECT_EQ (host->getShaderIfCreated(), shader);

    // The modifier binds it, with the standard white mask while it is not preloaded.
    UniformTexture input;
    TextureGenerationResult result;
    result.texture = &input;
    ASSERT_TRUE (host->modifyTexture (result));
    EXPECT_EQ (host->getColorTexture().colorModifier.get(), shader);
    EXPECT_EQ (host->getColorTexture().inputTexture.get(), &input);
    EXPECT_EQ (host->getColorTexture().maskTexture.get(), &resources->getWhiteTexture());

    // Watches the shader without keeping it alive. After the reset the raw pointer dangles, so
    // only the weak pointer may be asked.
    zek::WeakPointer<ColorModifier> watch;
    watch.set (shader, false);
    host.reset();
    EXPECT_EQ (watch.get(), nullptr);

    // A host whose class names no shader hosts none and binds none.
    ColorTextureModifier bare;
    // Constructed directly and not through a generated class, so there is no colour modifier to
    // create. modifyTexture() still succeeds, with none bound.
    EXPECT_EQ (bare.getShader(), nullptr);
    // Set again because the first call had put the colour texture of the host, now destroyed, into
    // the result.
    result.texture = &input;
    ASSERT_TRUE (bare.modifyTexture (result));
    EXPECT_EQ (bare.getColorTexture().colorModifier.get(), nullptr);
}

//==============================================================================
TEST_F (PalvoSDKColorAndFragmentModifierGpuTest, AnAlphaTestDiscardsTheFragmentsBelowItsThreshold)
{
    struct Case { double threshold; float alpha; bool kept; };
    // An alpha equal to the threshold is kept, as the pairs at 0, 0.5 and 1 show; only one below
    // it is discarded, such as 0.45 under 0.5.
    const Case cases[] = { { 0.0, 0.0f, true }, { 0.0, 0.5f, true }, { 1.0, 0.99f, false }, { 1.0, 1.0f, true }, { 0.5, 0.5f, true },
                           { 0.5, 0.45f, false } };

    zek::OwnedVector<FragmentModifier> modifiers;
    auto* test = make<AlphaTestFragmentModifier> ("AlphaTestFragmentModifier");
    ASSERT_NE (test, nullptr);
    modifiers.append (test, false);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "threshold " << c.threshold << ", alpha " << c.alpha);
        test->threshold.setValue (c.threshold);
        // The alpha plays two parts: it is what the test compares, and it premultiplies the white,
        // so a kept 0.5 shows as 128 in all four channels.
        const auto pixels = drawUnder (modifiers, { 1.0f, 1.0f, 1.0f, c.alpha });
        expectEveryPixel (pixels, c.kept ? written ({ 1.0f, 1.0f, 1.0f, c.alpha }) : Pixel { 0, 0, 0, 0 });
    }
}

TEST_F (PalvoSDKColorAndFragmentModifierGpuTest, OnlyTheActiveModifiersArePushedAndTheSameCountIsPopped)
{
    zek::OwnedVector<FragmentModifier> modifiers;
    auto* everything = make<AlphaTestFragmentModifier> ("AlphaTestFragmentModifier");
    auto* clip = make<HomogeneousClipFragmentModifier> ("HomogeneousClipFragmentModifier");
    ASSERT_NE (everything, nullptr);
    ASSERT_NE (clip, nullptr);
    // Would discard anything less than opaque if it were active, which makes it noticeable in the
    // draw below.
    everything->threshold.setValue (1.0);
    everything->activation.setValue (zek::ActivationState::inactive);
    modifiers.append (everything, false);
    modifiers.append (clip, false);

    // The list of pushed modifiers is read through the concrete type. The cast is to a reference,
    // so a renderer of another type throws instead of giving null.
    auto& renderer = dynamic_cast<ConcreteGraphicsRenderer&> (*target->getGraphicsRenderer());
    // Two modifiers in the list, one of them active: the return value is the number pushed, and it
    // is what the matching pop has to be given.
    EXPECT_EQ (FragmentModifier::pushFragmentModifiers (renderer, modifiers, nullptr), 1);
    ASSERT_EQ (renderer.getFragmentModifiers().size(), 1u);
    EXPECT_EQ (renderer.getFragmentModifiers()[0], clip);
    // Leaves the renderer's list empty again, so the draw below runs under its own modifiers only.
    FragmentModifier::popFragmentModifiers (renderer, 1);
    EXPECT_TRUE (renderer.getFragmentModifiers().empty());

    // Drawn: the inactive test (which would discard every half-transparent fragment) is left out.
    EXPECT_EQ (drawnQuarters (drawUnder (modifiers, { 1.0f, 1.0f, 1.0f, 0.5f })), (std::array<bool, 4> { false, false, false, true }));

    zek::OwnedVector<FragmentModifier> none;
    EXPECT_EQ (FragmentModifier::pushFragmentModifiers (renderer, none, nullptr), 0);
    EXPECT_TRUE (renderer.getFragmentModifiers().empty());

    // Given a geometry, each active modifier is prepared for it, and only those.
    zek::OwnedVector<FragmentModifier> preparing;
    auto* skipped = make<PreparingTestFragmentModifier> ("PreparingTestFragmentModifier");
    auto* prepared = make<PreparingTestFragmentModifier> ("PreparingTestFragmentModifier");
    ASSERT_NE (skipped, nullptr);
    ASSERT_NE (prepared, nullptr);
    skipped->activation.setValue (zek::ActivationState::inactive);
    preparing.append (skipped, false);
    preparing.append (prepared, false);
    layertest::SpyGeometry geometry;
    // Preparation happens within the push itself, before anything is drawn; the two lists are
    // compared right after it.
    EXPECT_EQ (FragmentModifier::pushFragmentModifiers (renderer, preparing, &geometry), 1);
    EXPECT_EQ (prepared->prepared, std::vector<Geometry*> { &geometry });
    EXPECT_TRUE (skipped->prepared.empty());
    FragmentModifier::popFragmentModifiers (renderer, 1);

    // A modifier's helpers are its own.
    layertest::SpyGraphicsRenderer host;
    prepared->addHelpers (host);
    EXPECT_EQ (host.helpers, std::vector<Element*> { prepared });
}

TEST_F (PalvoSDKColorAndFragmentModifierGpuTest, DashesAndAHomogeneousClipDiscardByWindowPosition)
{
    zek::OwnedVector<FragmentModifier> modifiers;
    auto* dashes = make<DashedFragmentModifier> ("DashedFragmentModifier");
    ASSERT_NE (dashes, nullptr);
    modifiers.append (dashes, false);

    // Four cells of half the window: the lower-left and upper-right ones (even sums) go.
    dashes->size.setSize (0.5, 0.5);
    EXPECT_EQ (drawnQuarters (drawUnder (modifiers, glm::vec4 (1.0f))), (std::array<bool, 4> { false, true, true, false }));

    // The identity maps the window's upper-right quarter onto the unit square.
    auto* clip = make<HomogeneousClipFragmentModifier> ("HomogeneousClipFragmentModifier");
    ASSERT_NE (clip, nullptr);
    // The dashes have to go first. They discard the upper right and the clip discards the other
    // three quarters, so together they would leave nothing.
    modifiers.removeAt (0, false);
    modifiers.append (clip, false);
    // With the identity, window positions run from -1 to 1. The centre of column 5 lies at 5.5 / 8
    // * 2 - 1 = 0.375, inside the unit square; that of column 2 lies at -0.375, outside.
    EXPECT_TRUE (clip->inverseWindowMatrix.isIdentity());
    EXPECT_EQ (drawnQuarters (drawUnder (modifiers, glm::vec4 (1.0f))), (std::array<bool, 4> { false, false, false, true }));
}

TEST_F (PalvoSDKColorAndFragmentModifierGpuTest, AColourFragmentModifierMixesTheFragmentWithItsColourModifier)
{
    // The class itself makes nothing; the generated class hosts the colour modifier it names.
    EXPECT_EQ (zek::findClass ("ColorFragmentModifier")->createObject(), nullptr);
    zek::OwnedVector<FragmentModifier> modifiers;
    auto* modifier = make<ColorFragmentModifier> ("ColorFragmentModifier(ExposureColorModifier)");
    ASSERT_NE (modifier, nullptr);
    modifiers.append (modifier, false);
    auto* exposure = dynamic_cast<ExposureColorModifier*> (modifier->getShader());
    ASSERT_NE (exposure, nullptr);
    // Creating the shader does not bind it: the member stays null until preload() succeeds. The
    // texture modifier differs, as it binds its shader in modifyTexture() even when it is not
    // loaded.
    EXPECT_EQ (modifier->colorModifier.get(), nullptr);
    ASSERT_TRUE (modifier->preload());
    EXPECT_EQ (modifier->colorModifier.get(), exposure);

    // Exposure -20 makes black; half of it is the average.
    exposure->exposure.setValue (-20.0);
    // Read at the draw, so the change to 0 further down needs no second preload().
    modifier->intensity.setValue (0.5);
    // Red is 0.8 * 0.5 + 0 * 0.5 = 0.4.
    expectEveryPixel (drawUnder (modifiers, { 0.8f, 0.4f, 0.2f, 1.0f }), written ({ 0.4f, 0.2f, 0.1f, 1.0f }));
    modifier->intensity.setValue (0.0);
    expectEveryPixel (drawUnder (modifiers, { 0.8f, 0.4f, 0.2f, 1.0f }), written ({ 0.8f, 0.4f, 0.2f, 1.0f }));
}

TEST_F (PalvoSDKColorAndFragmentModifierGpuTest, TheExposureFragmentModifierShowsItsHostedExposureAsItsOwnVariables)
{
    zek::OwnedVector<FragmentModifier> modifiers;
    auto* modifier = make<ExposureFragmentModifier> ("ExposureFragmentModifier");
    ASSERT_NE (modifier, nullptr);
    modifiers.append (modifier, false);
    auto* exposure = dynamic_cast<ExposureColorModifier*> (modifier->getShader());
    ASSERT_NE (exposure, nullptr);

    auto* cls = modifier->getClass();
    // Compares the object's count with its class's inherited count, so the variables of the hosted
    // exposure have to be included in the former.
    ASSERT_EQ (modifier->getNumVariables(), cls->getNumInheritedVariables() + 3);
    EXPECT_EQ (modifier->findVariable ("intensity"), &modifier->intensity);
    // Compared by address: the variable found is the hosted shader's own and not a copy, so
    // setting one sets the other.
    EXPECT_EQ (modifier->findVariable ("exposure"), &exposure->exposure);
    EXPECT_EQ (modifier->findVariable ("gamma"), &exposure->gamma);

    auto* value = dynamic_cast<zek::Real*> (modifier->findVariable ("exposure"));
    ASSERT_NE (value, nullptr);
    // Sets the exposure through the variable that was looked up by name; the black quad shows that
    // the value reaches the hosted shader.
    value->setValue (-20.0);
    // Binds the hosted exposure as the colour modifier, without which the draw would have nothing
    // to apply.
    ASSERT_TRUE (modifier->preload());
    expectEveryPixel (drawUnder (modifiers, { 0.8f, 0.4f, 0.2f, 1.0f }), written ({ 0.0f, 0.0f, 0.0f, 1.0f }));
}

} // namespace
} // namespace palvo
