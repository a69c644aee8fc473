// The sampled textures and the cube directional map: what setting a pixel buffer takes from it,
// the helpers-host delegate, the owned image, and their snippets drawn on Mesa's llvmpipe (EGL
// surfaceless), where a probe holds the chain under test and writes what one of its functions
// answers at chosen coordinates.

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/Texture/OwnedImageTexture.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/Texture/SamplerCubeDirectionalMap.h"
#include "PalvoSDK/Graphics/Texture/SamplerRectangleTexture.h"
#include "PalvoSDK/Graphics/Texture/Tests/SampledTextureGpuFixture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"

#include "Graphics/Buffer/JuceImageColor2dBuffer.h"

namespace palvo
{
namespace
{

//==============================================================================
// op 0: compute(c); 1: computeWithUV at (x6, x7) moved by the fragment's position times x9 (a
// large x9 gives the plain lookup large screen derivatives); 2: computeWithWrapModes(c, wrap);
// 3: compute at that moved position with zero derivative columns.
class SampledTextureGpuTextureProbeClass : public test::SampledTextureGpuProbeClassOf<SampledTextureGpuTextureProbeClass>
{
public:
    SampledTextureGpuTextureProbeClass()
        : SampledTextureGpuProbeClassOf (test::sampledTextureGpuProbeSource ("SampledTextureGpuTextureProbe", "Texture.pglsl", "Texture subject;", R"(
    vec2 moved = vec2(x6, x7) + attributes.texCoord * x9;
    if (op == 0) return SampledTextureGpuTextureProbeOutput(subject.compute(c));
    if (op == 1) return SampledTextureGpuTextureProbeOutput(subject.computeWithUV(moved));
    if (op == 2) return SampledTextureGpuTextureProbeOutput(subject.computeWithWrapModes(c, wrap));
    if (op == 3) return SampledTextureGpuTextureProbeOutput(subject.compute(mat3(vec3(0.0), vec3(0.0), vec3(moved, 1.0))));)")) {}
};

// op 0: compute in the direction (x0, x1, x2); 1: the projected direction of (x0, x1, x2) seen from
// (x3, x4, x5).
class SampledTextureGpuCubeProbeClass : public test::SampledTextureGpuProbeClassOf<SampledTextureGpuCubeProbeClass>
{
public:
    SampledTextureGpuCubeProbeClass()
        : SampledTextureGpuProbeClassOf (test::sampledTextureGpuProbeSource ("SampledTextureGpuCubeProbe", "DirectionalMap.pglsl", "DirectionalMap subject;", R"(
    if (op == 0) return SampledTextureGpuCubeProbeOutput(subject.compute(vec3(x0, x1, x2), 1.0));
    if (op == 1) return SampledTextureGpuCubeProbeOutput(vec4(subject.getProjectedDirection(vec3(x3, x4, x5), vec3(x0, x1, x2)), 0.0));)")) {}
};

/** The probes of the sampled textures and the cube map. */
class PalvoSDKSampledTextureGpuTest : public test::SampledTextureGpuFixture
{
protected:
    PalvoSDKSampledTextureGpuTest()
        : SampledTextureGpuFixture ("SampledTextureGpuTests",
                                    { zek::registerClass<SampledTextureGpuTextureProbeClass> ("SampledTextureGpuTextureProbe"),
                                      zek::registerClass<SampledTextureGpuCubeProbeClass> ("SampledTextureGpuCubeProbe") }) {}

    void releaseGraphics() override
    {
        textures.clear();
        rectangle.reset();
        cube.reset();
    }

    /** A new Sampler2dTexture made by its class, kept until the test ends. */
    Sampler2dTexture& makeSampled()
    {
        textures.push_back (test::makeTestObject<Sampler2dTexture> ("Sampler2dTexture"));
        jassert (textures.back() != nullptr);
        return *textures.back();
    }

    /** A 2D texture of one colour, width x height, in format. */
    graphics::Pixel2dBuffer& makeUniform (const graphics::PixelFormat& format, glm::vec4 colour, int width = 4, int height = 4)
    {
        return makeTexture ({ &makeSource (format, width, height, [colour] (int, int) { return colour; }) });
    }

    /** What the texture probe answers for op over texture. */
    std::optional<glm::vec4> evaluateTexture (Texture& texture, int op, const std::vector<float>& floats,
                                              const std::vector<juce::int64>& wrap = {})
    {
        return evaluate ("SampledTextureGpuTextureProbe", texture, op, floats, wrap);
    }

    std::vector<std::unique_ptr<Sampler2dTexture>> textures;
    std::unique_ptr<SamplerRectangleTexture> rectangle;
    std::unique_ptr<SamplerCubeDirectionalMap> cube;
};

/** The coordinate matrix at (u, v) with screen derivatives (d, 0) and (0, d), third component 1. */
std::vector<float> sampledTextureGpuAt (float u, float v, float d = 0.0f)
{
    return { d, 0.0f, 0.0f, 0.0f, d, 0.0f, u, v, 1.0f };
}

const glm::vec4 sampledTextureGpuSomeColour (0.2f, 0.4f, 0.6f, 0.8f);

//==============================================================================
TEST_F (PalvoSDKSampledTextureGpuTest, SettingABufferTakesItsRowOrderAlphaInterpreterAndResolution)
{
    using graphics::PixelColorSpace;
    using graphics::PixelFormat;

    struct Case { juce::int64 colorSpace; int flags; zek::Class* interpreter; bool bottomToTop; };
    const Case cases[] = {
        { PixelColorSpace::rgb, 0, IgnoreAlphaInterpreter::getStaticClass(), false },
        { PixelColorSpace::rgba, PixelFormat::premultipliedAlpha, PremultipliedAlphaInterpreter::getStaticClass(), false },
        { PixelColorSpace::rgba, 0, StraightAlphaInterpreter::getStaticClass(), false },
        { PixelColorSpace::rgba, PixelFormat::bottomUp, StraightAlphaInterpreter::getStaticClass(), true },
        { PixelColorSpace::grayScale, PixelFormat::bottomUp | PixelFormat::premultipliedAlpha, IgnoreAlphaInterpreter::getStaticClass(), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "colour space " << c.colorSpace << " flags " << c.flags);
        auto& texture = makeSampled();
        auto& buffer = makeUniform (floatFormat (c.colorSpace, c.flags), sampledTextureGpuSomeColour, 3, 2);
        texture.setPixelBuffer (&buffer);

        EXPECT_EQ (texture.getPixelBuffer(), &buffer);
        ASSERT_NE (texture.alphaInterpreter.get(), nullptr);
        EXPECT_EQ (texture.alphaInterpreter.get()->getClass(), c.interpreter);
        EXPECT_EQ (texture.bottomToTop.getValue(), c.bottomToTop);
        EXPECT_EQ (texture.resolution.width.getValue(), 3);
        EXPECT_EQ (texture.resolution.height.getValue(), 2);

        // The same kind of buffer again keeps the interpreter object.
        auto* interpreter = texture.alphaInterpreter.get();
        texture.setPixelBuffer (&makeUniform (floatFormat (c.colorSpace, c.flags), sampledTextureGpuSomeColour));
        EXPECT_EQ (texture.alphaInterpreter.get(), interpreter);
        EXPECT_EQ (texture.resolution.width.getValue(), 4);
    }

    // A bottom-first full-HD buffer (uint8 rgb; never uploaded here).
    auto& hd = makeSampled();
    graphics::OwnedColor2dBuffer frame (PixelFormat (PixelColorSpace::rgb, PixelFormat::bottomUp, graphics::PixelSubSampling::none,
                                                     zek::BufferComponentType::uint8),
                                        1920, 1080);
    hd.bottomToTop.setValue (false);
    hd.setPixelBuffer (&makeTexture ({ &frame }));
    EXPECT_TRUE (hd.bottomToTop.getValue());
    EXPECT_EQ (hd.resolution.toString(), "1920x1080");

    // A null buffer detaches the sampler and leaves what the last buffer set; gamma stays.
    hd.gamma.setValue (1.8);
    hd.setPixelBuffer (nullptr);
    EXPECT_EQ (hd.getPixelBuffer(), nullptr);
    EXPECT_EQ (hd.resolution.toString(), "1920x1080");
    EXPECT_TRUE (hd.bottomToTop.getValue());
    EXPECT_NE (hd.alphaInterpreter.get(), nullptr);
    EXPECT_EQ (hd.gamma.getValue(), 1.8);
}

TEST_F (PalvoSDKSampledTextureGpuTest, ASampledTextureReadsRowsBottomFirstWhenToldAndDecodesAlpha)
{
    // 4 x 10 texels whose red is the t coordinate of their row's centre (row 0 first in memory).
    auto& rows = makeSource (floatFormat (graphics::PixelColorSpace::rgba, graphics::PixelFormat::bottomUp), 4, 10,
                             [] (int, int row) { return glm::vec4 (((float) row + 0.5f) / 10.0f, 0.0f, 0.0f, 1.0f); });
    auto& texture = makeSampled();
    texture.setPixelBuffer (&makeTexture ({ &rows }));
    filterExactly (texture.sampler);
    ASSERT_TRUE (texture.bottomToTop.getValue());

    // v = 0.1 from the top is 0.9 of the rows stored bottom first, with or without derivatives.
    expectNear (evaluateTexture (texture, 0, sampledTextureGpuAt (0.25f, 0.1f)), { 0.9f, 0.0f, 0.0f, 1.0f });
    expectNear (evaluateTexture (texture, 0, sampledTextureGpuAt (0.25f, 0.1f, 0.001f)), { 0.9f, 0.0f, 0.0f, 1.0f });
    texture.bottomToTop.setValue (false);
    expectNear (evaluateTexture (texture, 0, sampledTextureGpuAt (0.25f, 0.1f)), { 0.1f, 0.0f, 0.0f, 1.0f });

    // The position is divided by its third component.
    expectNear (evaluateTexture (texture, 0, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.6f, 2.0f }), { 0.3f, 0.0f, 0.0f, 1.0f });

    // Premultiplied pixels come back straight; a format without alpha reads opaque.
    auto& premultiplied = makeSampled();
    premultiplied.setPixelBuffer (&makeUniform (floatFormat (graphics::PixelColorSpace::rgba, graphics::PixelFormat::premultipliedAlpha),
                                                { 0.25f, 0.25f, 0.25f, 0.5f }));
    expectNear (evaluateTexture (premultiplied, 0, sampledTextureGpuAt (0.5f, 0.5f)), { 0.5f, 0.5f, 0.5f, 0.5f });

    auto& straight = makeSampled();
    straight.setPixelBuffer (&makeUniform (floatFormat (graphics::PixelColorSpace::rgba), { 0.25f, 0.25f, 0.25f, 0.5f }));
    expectNear (evaluateTexture (straight, 0, sampledTextureGpuAt (0.5f, 0.5f)), { 0.25f, 0.25f, 0.25f, 0.5f });

    auto& opaque = makeSampled();
    opaque.setPixelBuffer (&makeUniform (floatFormat (graphics::PixelColorSpace::rgb), { 0.25f, 0.5f, 0.75f, 0.0f }));
    expectNear (evaluateTexture (opaque, 0, sampledTextureGpuAt (0.5f, 0.5f)), { 0.25f, 0.5f, 0.75f, 1.0f });
}

TEST_F (PalvoSDKSampledTextureGpuTest, ASampledTextureConvertsItsGammaToTheRenderingGammaUnlessItIgnoresIt)
{
    auto& texture = makeSampled();
    texture.setPixelBuffer (&makeUniform (floatFormat (graphics::PixelColorSpace::rgba), { 0.5f, 0.5f, 0.5f, 1.0f }));

    // 2.2 to 1.0 is the exact sRGB curve: 0.5 becomes about 0.214.
    globals->renderingGamma.setValue (1.0);
    const auto linear = evaluateTexture (texture, 0, sampledTextureGpuAt (0.5f, 0.5f));
    expectNear (linear, { 0.214f, 0.214f, 0.214f, 1.0f }, 0.002f);

    texture.ignoreGamma.setValue (true);
    expectNear (evaluateTexture (texture, 0, sampledTextureGpuAt (0.5f, 0.5f)), { 0.5f, 0.5f, 0.5f, 1.0f });

    texture.ignoreGamma.setValue (false);
    texture.gamma.setValue (1.0);
    expectNear (evaluateTexture (texture, 0, sampledTextureGpuAt (0.5f, 0.5f)), { 0.5f, 0.5f, 0.5f, 1.0f });
}

TEST_F (PalvoSDKSampledTextureGpuTest, ComputeWithUVSamplesWithItsOwnTinyDerivativesNotTheScreens)
{
    // Level 0 red, the smaller levels green: a lookup with large screen derivatives reads green.
    const auto format = floatFormat (graphics::PixelColorSpace::rgba);
    auto& level0 = makeSource (format, 4, 4, [] (int, int) { return glm::vec4 (1.0f, 0.0f, 0.0f, 1.0f); });
    auto& level1 = makeSource (format, 2, 2, [] (int, int) { return glm::vec4 (0.0f, 1.0f, 0.0f, 1.0f); });
    auto& level2 = makeSource (format, 1, 1, [] (int, int) { return glm::vec4 (0.0f, 1.0f, 0.0f, 1.0f); });
    auto& texture = makeSampled();
    texture.setPixelBuffer (&makeTexture ({ &level0, &level1, &level2 }));
    texture.sampler.samplingParameters.setWrapMode (graphics::TextureWrapMode::repeat);
    filterExactly (texture.sampler);

    // The uv moves by 25 a pixel: a plain lookup (zero derivative columns) reads the smallest level.
    expectNear (evaluateTexture (texture, 3, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.3f, 0.0f, 50.0f }), { 0.0f, 1.0f, 0.0f, 1.0f });
    expectNear (evaluateTexture (texture, 1, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.3f, 0.0f, 50.0f }), { 1.0f, 0.0f, 0.0f, 1.0f });
}

TEST_F (PalvoSDKSampledTextureGpuTest, WrapModesCoverTheBordersOfASampledTexture)
{
    auto& uniform = makeSampled();
    uniform.setPixelBuffer (&makeUniform (floatFormat (graphics::PixelColorSpace::rgba), sampledTextureGpuSomeColour));

    // Every side transparent, a footprint of 0.2 x 0.2 centred on the right edge: half its alpha.
    expectNear (evaluateTexture (uniform, 2, sampledTextureGpuAt (1.0f, 0.5f, 0.2f), { 0, 0, 0, 0 }), { 0.2f, 0.4f, 0.6f, 0.4f });
    expectNear (evaluateTexture (uniform, 2, sampledTextureGpuAt (0.5f, 0.5f, 0.2f), { 0, 0, 0, 0 }), sampledTextureGpuSomeColour);

    // Top black: above the top edge, opaque black whatever the texture holds; white below the bottom.
    expectNear (evaluateTexture (uniform, 2, sampledTextureGpuAt (0.5f, -0.2f, 0.01f), { 1, 2, 0, 0 }), { 0.0f, 0.0f, 0.0f, 1.0f });
    expectNear (evaluateTexture (uniform, 2, sampledTextureGpuAt (0.5f, 1.2f, 0.01f), { 1, 2, 0, 0 }), { 1.0f, 1.0f, 1.0f, 1.0f });

    // Right repeat: u = 1.25 evaluates u = 0.25 (the red of each texel is its centre's u).
    auto& columns = makeSampled();
    columns.setPixelBuffer (&makeTexture ({ &makeSource (floatFormat (graphics::PixelColorSpace::rgba), 4, 4, [] (int x, int)
                                                        { return glm::vec4 (((float) x + 0.5f) / 4.0f, 0.0f, 0.0f, 1.0f); }) }));
    filterExactly (columns.sampler);
    expectNear (evaluateTexture (columns, 2, sampledTextureGpuAt (1.25f, 0.5f), { 0, 0, 0, 3 }), { 0.25f, 0.0f, 0.0f, 1.0f });
    expectNear (evaluateTexture (columns, 2, sampledTextureGpuAt (1.25f, 0.5f), { 0, 0, 0, 1 }), { 0.0f, 0.0f, 0.0f, 1.0f });
}

TEST_F (PalvoSDKSampledTextureGpuTest, ATextureWithoutAlphaInterpreterBuildsNoProgram)
{
    auto& texture = makeSampled();
    ASSERT_EQ (texture.alphaInterpreter.get(), nullptr);

    // The shader engine finds the empty member before the compiler would, and names it.
    const auto result = draw ("SampledTextureGpuTextureProbe", texture, 0, sampledTextureGpuAt (0.5f, 0.5f));
    EXPECT_FALSE (result.pixel.has_value());
    EXPECT_TRUE (result.errors.contains ("Null pointer Sampler2dTexture::alphaInterpreter")) << result.errors.joinIntoString ("\n");
}

TEST_F (PalvoSDKSampledTextureGpuTest, ARectangleTextureIsAddressedInTexels)
{
    rectangle = test::makeTestObject<SamplerRectangleTexture> ("SamplerRectangleTexture");
    ASSERT_NE (rectangle, nullptr);

    // Each texel holds its centre's texel coordinates.
    auto& texels = makeRectangle (640, 480, [] (int x, int y) { return glm::vec4 ((float) x + 0.5f, (float) y + 0.5f, 0.0f, 1.0f); });
    rectangle->setPixelBuffer (&texels);
    filterExactly (rectangle->sampler);
    EXPECT_EQ (rectangle->resolution.toString(), "640x480");
    EXPECT_FALSE (rectangle->bottomToTop.getValue());
    ASSERT_NE (rectangle->alphaInterpreter.get(), nullptr);
    EXPECT_EQ (rectangle->alphaInterpreter.get()->getClass(), StraightAlphaInterpreter::getStaticClass());

    expectNear (evaluateTexture (*rectangle, 0, sampledTextureGpuAt (0.5f, 0.5f)), { 320.0f, 240.0f, 0.0f, 1.0f }, 1.0e-3f);
    expectNear (evaluateTexture (*rectangle, 0, sampledTextureGpuAt (0.25f, 0.25f, 1.0e-4f)), { 160.0f, 120.0f, 0.0f, 1.0f }, 1.0e-2f);

    // Rows bottom first flip v; the position is taken as it is, not divided by its third component.
    rectangle->bottomToTop.setValue (true);
    expectNear (evaluateTexture (*rectangle, 0, sampledTextureGpuAt (0.5f, 0.25f)), { 320.0f, 360.0f, 0.0f, 1.0f }, 1.0e-3f);
    rectangle->bottomToTop.setValue (false);
    expectNear (evaluateTexture (*rectangle, 0, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.25f, 2.0f }), { 160.0f, 120.0f, 0.0f, 1.0f }, 1.0e-3f);
}

TEST_F (PalvoSDKSampledTextureGpuTest, ACubeMapReadsByDirectionFlippedWhenBottomFirstAndProjectsOntoItsBox)
{
    cube = test::makeTestObject<SamplerCubeDirectionalMap> ("SamplerCubeDirectionalMap");
    ASSERT_NE (cube, nullptr);
    EXPECT_TRUE (cube->bottomToTop.getValue());
    EXPECT_EQ (cube->gamma.getValue(), 2.2);
    EXPECT_EQ (cube->boxSize.getValues(), glm::dvec3 (1.0, 1.0, 1.0));

    // Faces +X, -X, +Y, -Y, +Z, -Z, each of its own colour, stored bottom first.
    const glm::vec4 faceColours[] = { { 1, 0, 0, 1 }, { 0, 1, 0, 1 }, { 0, 0, 1, 1 }, { 1, 1, 0, 1 }, { 0, 1, 1, 1 }, { 1, 0, 1, 1 } };
    graphics::CubeMapSources faces {};

    for (size_t i = 0; i < faces.size(); ++i)
        faces[i] = &makeSource (floatFormat (graphics::PixelColorSpace::rgba, graphics::PixelFormat::bottomUp), 2, 2,
                                [colour = faceColours[i]] (int, int) { return colour; });

    cube->bottomToTop.setValue (false);
    cube->setPixelBuffer (&makeCubeMap (faces));
    EXPECT_TRUE (cube->bottomToTop.getValue());
    ASSERT_NE (cube->alphaInterpreter.get(), nullptr);

    // Up reads the -Y face while rows are bottom first, the +Y face otherwise; x and z are kept.
    expectNear (evaluate ("SampledTextureGpuCubeProbe", *cube, 0, { 0.0f, 1.0f, 0.0f }), faceColours[3]);
    expectNear (evaluate ("SampledTextureGpuCubeProbe", *cube, 0, { 1.0f, 0.1f, 0.0f }), faceColours[0]);
    expectNear (evaluate ("SampledTextureGpuCubeProbe", *cube, 0, { 0.0f, -0.1f, -1.0f }), faceColours[5]);
    cube->bottomToTop.setValue (false);
    expectNear (evaluate ("SampledTextureGpuCubeProbe", *cube, 0, { 0.0f, 1.0f, 0.0f }), faceColours[2]);

    // Its gamma is always converted to the rendering gamma.
    globals->renderingGamma.setValue (1.0);
    cube->gamma.setValue (1.0);
    expectNear (evaluate ("SampledTextureGpuCubeProbe", *cube, 0, { 0.0f, 1.0f, 0.0f }), faceColours[2]);

    // Without box projection a direction comes back as it is.
    expectNear (evaluate ("SampledTextureGpuCubeProbe", *cube, 1, { 2.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f }), { 2.0f, 0.0f, 0.0f, 0.0f });

    // A 2 x 2 x 2 box at the origin: from the centre (1, 1, 1) is its normalised self; from
    // (0.5, 0, 0) it leaves the box at (1, 0.5, 0.5); along an axis it leaves through that axis's face.
    cube->boxProjection.setValue (true);
    cube->boxSize.setSize (2.0, 2.0, 2.0);
    const auto diagonal = glm::normalize (glm::vec3 (1.0f));
    const auto offCentre = glm::normalize (glm::vec3 (1.0f, 0.5f, 0.5f));
    expectNear (evaluate ("SampledTextureGpuCubeProbe", *cube, 1, { 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f }), { diagonal, 0.0f });
    expectNear (evaluate ("SampledTextureGpuCubeProbe", *cube, 1, { 1.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f }), { offCentre, 0.0f });
    expectNear (evaluate ("SampledTextureGpuCubeProbe", *cube, 1, { 0.0f, 0.0f, -3.0f, 0.0f, 0.5f, 0.0f }),
                { glm::normalize (glm::vec3 (0.0f, 0.5f, -1.0f)), 0.0f });

    // The box moves with its position.
    cube->boxPosition.setComponents (1.0, 0.0, 0.0);
    expectNear (evaluate ("SampledTextureGpuCubeProbe", *cube, 1, { 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f }), { diagonal, 0.0f });

    cube->setPixelBuffer (nullptr);
    EXPECT_EQ (cube->getPixelBuffer(), nullptr);
}

//==============================================================================
TEST_F (PalvoSDKSampledTextureGpuTest, TheHelpersHostDelegateTakesTheHelperListButNotTheStateStack)
{
    RenderingService rendering (RenderingService::serviceName, {});
    const zek::Service::ScopedCurrent current (&rendering);
    rendering.setHelpersEnabled (true);

    Element first, second;
    UniformTexture drawer;
    auto& texture = makeSampled();

    texture.addHelper (first);
    ASSERT_EQ (texture.getHelpers().size(), 1u) << "no delegate: its own list";

    texture.setHelpersHostDelegate (&drawer);
    EXPECT_EQ (texture.getHelpersHostDelegate(), &drawer);
    texture.addHelper (second);
    ASSERT_EQ (drawer.getHelpers().size(), 1u);
    EXPECT_EQ (drawer.getHelpers().front().getElement(), &second);
    EXPECT_EQ (&texture.getHelpers(), &drawer.getHelpers());

    UniformTexture other;
    other.addHelper (first);
    texture.addHelpersOf (&other);
    EXPECT_EQ (drawer.getHelpers().size(), 2u);

    // The state stack stays the texture's own.
    texture.pushModelMatrix (glm::mat4 (2.0f));
    EXPECT_EQ (texture.getNumHelperStates(), 2u);
    EXPECT_EQ (drawer.getNumHelperStates(), 1u);
    texture.popModelMatrix();

    texture.clearHelpers();
    EXPECT_TRUE (drawer.getHelpers().empty());

    // Back to its own list, which kept its record.
    texture.setHelpersHostDelegate (nullptr);
    ASSERT_EQ (texture.getHelpers().size(), 1u);
    EXPECT_EQ (texture.getHelpers().front().getElement(), &first);

    // A copy takes the delegate, not the helpers; a rectangle texture delegates alike.
    texture.setHelpersHostDelegate (&drawer);
    auto& copy = makeSampled();
    ASSERT_TRUE (texture.copyTo (copy));
    EXPECT_EQ (copy.getHelpersHostDelegate(), &drawer);
    copy.setHelpersHostDelegate (nullptr);
    EXPECT_TRUE (copy.getHelpers().empty());

    SamplerRectangleTexture rectangleTexture;
    rectangleTexture.setHelpersHostDelegate (&drawer);
    rectangleTexture.addHelper (first);
    EXPECT_EQ (drawer.getHelpers().size(), 1u);
    SamplerRectangleTexture rectangleCopy;
    ASSERT_TRUE (rectangleTexture.copyTo (rectangleCopy));
    EXPECT_EQ (rectangleCopy.getHelpersHostDelegate(), &drawer);
    texture.setHelpersHostDelegate (nullptr);
}

TEST_F (PalvoSDKSampledTextureGpuTest, AnOwnedImageTextureUploadsItsImageAndIsReadAsASampler2dTexture)
{
    OwnedImageTexture owned;
    EXPECT_EQ (owned.getClass(), Sampler2dTexture::getStaticClass());
    EXPECT_EQ (owned.getImageSize(), std::make_pair (0, 0));

    // JUCE keeps ARGB premultiplied, top row first.
    juce::Image image (juce::Image::ARGB, 8, 6, true);
    image.clear (image.getBounds(), juce::Colour::fromFloatRGBA (1.0f, 0.0f, 0.0f, 0.5f));
    owned.setImage (*gpu->context, image);

    EXPECT_EQ (owned.getImageSize(), std::make_pair (8, 6));
    ASSERT_NE (owned.getPixelBuffer(), nullptr);
    EXPECT_EQ (owned.resolution.toString(), "8x6");
    EXPECT_FALSE (owned.bottomToTop.getValue());
    ASSERT_NE (owned.alphaInterpreter.get(), nullptr);
    EXPECT_EQ (owned.alphaInterpreter.get()->getClass(), PremultipliedAlphaInterpreter::getStaticClass());
    const auto drawn = evaluateTexture (owned, 0, sampledTextureGpuAt (0.5f, 0.5f));
    expectNear (drawn, { 1.0f, 0.0f, 0.0f, 0.5f }, 0.01f);

    // Another image replaces the first; an empty one leaves the texture empty.
    juce::Image smaller (juce::Image::RGB, 2, 3, true);
    owned.setImage (*gpu->context, smaller);
    EXPECT_EQ (owned.getImageSize(), std::make_pair (2, 3));
    EXPECT_EQ (owned.resolution.toString(), "2x3");

    owned.setImage (*gpu->context, juce::Image());
    EXPECT_EQ (owned.getImageSize(), std::make_pair (0, 0));
    EXPECT_EQ (owned.getPixelBuffer(), nullptr);

    owned.setImage (*gpu->context, image);
    owned.releaseImage();
    EXPECT_EQ (owned.getImageSize(), std::make_pair (0, 0));
    EXPECT_EQ (owned.getPixelBuffer(), nullptr);
    EXPECT_EQ (owned.getImageBuffer(), nullptr);
}

} // namespace
} // namespace palvo
