// The generated textures and the texture decorators drawn on Mesa's llvmpipe (EGL surfaceless): a
// probe fragment stage hands the texture it points to a coordinate matrix (the two screen
// derivatives, then the homogeneous position) and writes what compute answers into a float target,
// read back. Uniform, UV and derivative-showing test textures stand for the inputs of a chain.

#include "PalvoSDK/Graphics/Tests/ShaderIncludeGpuFixture.h"
#include "PalvoSDK/Graphics/Texture/Tests/TextureGpuProbe.h"
#include "PalvoSDK/Graphics/Texture/ApplyMaskTexture.h"
#include "PalvoSDK/Graphics/Texture/ApplyUVMapTexture.h"
#include "PalvoSDK/Graphics/Texture/BRDFIntegrationMapTexture.h"
#include "PalvoSDK/Graphics/Texture/ExtractedTexture.h"
#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "PalvoSDK/Graphics/Texture/HelpersTextureWithOpacity.h"
#include "PalvoSDK/Graphics/Texture/ModifyPositionTexture.h"
#include "PalvoSDK/Graphics/Texture/SingleComponentTexture.h"
#include "PalvoSDK/Graphics/Texture/StereoscopicMerger.h"
#include "PalvoSDK/Graphics/Texture/UVTexture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Tool/Function/ColorFunction.h"

#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{
namespace
{

// The derivatives it is read with: du along x in red, dv along y in green; opaque.
const char* const textureChainGpuDerivativesSource = R"(#include "Texture.pglsl"
struct TextureChainGpuDerivatives : Texture
{
  vec4 compute(mat3 coordinates) { return vec4(coordinates[0].x, coordinates[1].y, 0.0, 1.0); }
};
)";

// Its homogeneous position as it comes, opaque: a UV map that points wherever it is asked, with a
// resolution of its own.
const char* const textureChainGpuPositionSource = R"(#include "LeafTexture.pglsl"
struct TextureChainGpuPosition : LeafTexture
{
  vec4 compute(mat3 coordinates) { return vec4(coordinates[2], 1.0); }
};
)";

// Stands for the two-colour gradient: the input in red, the seed in green.
const char* const textureChainGpuBitoneSource = R"(#include "ColorFunction.pglsl"
struct BitoneColorFunction : ColorFunction
{
  vec4 compute(float x) { return vec4(x, 0.0, 0.5, 1.0); }
  vec4 computeWithSeed(float x, int seed) { return vec4(x, float(seed), 0.5, 1.0); }
};
)";

// Its component is the variable's.
const char* const textureChainGpuComponentSource = R"(#include "SingleComponentTexture.pglsl"
struct TextureChainGpuComponent : SingleComponentTexture
{
  float component;
  float computeComponent(mat3 coordinates) { return component; }
};
)";

// Shows where it was asked.
const char* const textureChainGpuMergerSource = R"(#include "StereoscopicMerger.pglsl"
struct TextureChainGpuMerger : StereoscopicMerger
{
  vec4 computeOutput(vec2 uv) { return vec4(uv, 0.0, 1.0); }
};
)";

// The C++ side adds nothing: what is drawn comes from the snippet of the same name, which turns
// the incoming derivatives into colours. A decorator under test that hands on altered derivatives
// therefore shows them directly in the pixel.
class TextureChainGpuDerivatives : public Texture {};

// Binds the empty C++ class to its snippet through the "shaderSourceCode" attribute, the same
// attribute that carries the snippets of the library's own textures. The struct in the snippet
// extends `Texture`, so the base named here has to be "Texture" as well.
class TextureChainGpuDerivativesClass : public test::PglslTestClassOf<TextureChainGpuDerivatives, TextureChainGpuDerivativesClass>
{
public:
    TextureChainGpuDerivativesClass()
        : PglslTestClassOf ({ "Texture", false }, "shaderSourceCode", textureChainGpuDerivativesSource) {}
};

// Derives from `LeafTexture` rather than `Texture` because the tests set its `resolution`: the UV
// map decorator takes the size of a texel from it when it looks at neighbouring texels.
class TextureChainGpuPosition : public LeafTexture {};

// The base name has to agree with both the C++ base and the struct that the snippet extends, here
// `LeafTexture` in all three places.
class TextureChainGpuPositionClass : public test::PglslTestClassOf<TextureChainGpuPosition, TextureChainGpuPositionClass>
{
public:
    TextureChainGpuPositionClass()
        : PglslTestClassOf ({ "LeafTexture", false }, "shaderSourceCode", textureChainGpuPositionSource) {}
};

// Registered as "BitoneColorFunction", the class a single component texture is expected to make
// its gradient from. The snippet writes the seed into green, so a test can read back both values
// that the gradient was called with.
class TextureChainGpuBitone : public ColorFunction
{
public:
    // Mirrors the snippet's `compute`, the variant without a seed, so green stays 0. A pixel with
    // a nonzero green can only have come from `computeWithSeed`.
    void computeColor (Rgba& rgba, double x) const override     { rgba = { (float) x, 0.0f, 0.5f, 1.0f }; }
    void convertToKeyframes (KeyframeFunction&) const override  {}
};

class TextureChainGpuBitoneClass : public test::PglslTestClassOf<TextureChainGpuBitone, TextureChainGpuBitoneClass>
{
public:
    TextureChainGpuBitoneClass() : PglslTestClassOf ({ "ColorFunction", false }, "shaderSourceCode", textureChainGpuBitoneSource) {}
};

// The smallest concrete single component texture: the test sets `component` from C++, and the
// snippet returns it unchanged from `computeComponent`. Clamping, the transparent case and the
// seed are thus left to the base snippet, which is what is being tested.
class TextureChainGpuComponent : public SingleComponentTexture
{
public:
    TextureChainGpuComponent()  { component.setParent (this); }

    zek::Real component;
};

// Unlike the other test classes this one declares a variable. Its name has to be the same in the
// C++ member, in this declaration and in the snippet's `float component`, since the snippet reads
// the value under that name.
class TextureChainGpuComponentClass : public test::PglslTestClassOf<TextureChainGpuComponent, TextureChainGpuComponentClass>
{
public:
    TextureChainGpuComponentClass()
        : PglslTestClassOf ({ "SingleComponentTexture", false, {}, { ZEK_VARIABLE (TextureChainGpuComponent, component, "Real", false) } },
                            "shaderSourceCode", textureChainGpuComponentSource) {}
};

// The snippet's `computeOutput` returns the uv it receives and reads neither eye, so the pixel
// shows the coordinate that the base snippet computed.
class TextureChainGpuMerger : public StereoscopicMerger {};

class TextureChainGpuMergerClass : public test::PglslTestClassOf<TextureChainGpuMerger, TextureChainGpuMergerClass>
{
public:
    TextureChainGpuMergerClass() : PglslTestClassOf ({ "StereoscopicMerger", false }, "shaderSourceCode", textureChainGpuMergerSource) {}
};

/** A coordinate matrix: the derivatives along the screen's x and y, then (u w, v w, w). */
struct TextureChainGpuCoordinates
{
    // The derivatives amount to a step of 0.001 per pixel along each axis. `textureChainAt` leaves
    // them as they are and replaces the position only.
    glm::vec3 dx { 0.001f, 0.0f, 0.0f };
    glm::vec3 dy { 0.0f, 0.001f, 0.0f };
    // The third component is w, and the first two are already multiplied by it. With w = 1 they
    // are the plain coordinate, here the centre of the unit square.
    glm::vec3 position { 0.5f, 0.5f, 1.0f };
};

/** The split-sum integration in double precision, sample for sample as the snippet takes them
    (Hammersley points, GGX importance sampling, Smith shadowing with Schlick's terms). */
glm::dvec2 textureChainRefIntegrateBrdf (double nDotV, double roughness)
{
    // Mirrors the 32 bits around the binary point: halves, single bits, pairs, nibbles and bytes
    // are swapped in turn. For 1 the value goes through 0x00010000, 0x00020000, 0x00080000 and
    // 0x00800000 to 0x80000000, which scales to 0.5; 2 gives 0.25 and 3 gives 0.75.
    const auto radicalInverse = [] (juce::uint32 bits)
    {
        bits = (bits << 16u) | (bits >> 16u);
        bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
        bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
        bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
        bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
        // The factor is 2 to the power of -32, so the result lies in [0, 1). For the indices 0 to
        // 1023 used below it takes each multiple of 1/1024 from 0 to 1023/1024 once.
        return (double) bits * 2.3283064365386963e-10;
    };
    // One side of the Smith term, called once for the view and once for the light. With roughness
    // 1, k is 0.5 and a cosine of 0.5 gives 0.5 / 0.75, about 0.667; with roughness 0 any positive
    // cosine gives 1, which means no shadowing.
    const auto schlick = [roughness] (double cosine)
    {
        const double k = roughness * roughness / 2.0;
        return cosine / (cosine * (1.0 - k) + k);
    };

    // The normal is the z axis and the view lies in the xz plane, so v has length 1 and its z is
    // `nDotV`. The argument has to be above 0 and at most 1: beyond 1 the root has no real value,
    // and `gVis` divides by it.
    const glm::dvec3 v (std::sqrt (1.0 - nDotV * nDotV), 0.0, nDotV);
    // The distribution works with the squared roughness, and the sampling formula squares it once
    // more. The shadowing term above uses its own remapping, half the squared roughness, so the
    // two must not be merged.
    const double a = roughness * roughness;
    glm::dvec2 sum (0.0);

    for (juce::uint32 i = 0; i < 1024; ++i)
    {
        // The first Hammersley coordinate is i / 1024, a turn around the normal in equal steps;
        // the second is the mirrored index, which spreads the tilt evenly over those turns.
        const double phi = 2.0 * juce::MathConstants<double>::pi * (double) i / 1024.0;
        const double xiY = radicalInverse (i);
        // Maps the second coordinate to the tilt of the half vector. 0 gives cosine 1, the normal
        // itself. With roughness 1 the denominator is 1, so 0.5 gives the root of 0.5, about
        // 0.707; with roughness 0 the fraction is 1 for every sample and all half vectors coincide
        // with the normal.
        const double cosTheta = std::sqrt ((1.0 - xiY) / (1.0 + (a * a - 1.0) * xiY));
        const double sinTheta = std::sqrt (1.0 - cosTheta * cosTheta);
        // With the normal along z the sampling frame starts from x: its tangent is (0, -1, 0) and
        // its bitangent (1, 0, 0).
        const glm::dvec3 h = glm::normalize (glm::dvec3 (std::sin (phi) * sinTheta, -std::cos (phi) * sinTheta, cosTheta));
        // Mirrors the view direction about the half vector to get the light direction that would
        // reflect into the view.
        const glm::dvec3 l = glm::normalize (2.0 * glm::dot (v, h) * h - v);
        // `nDotH` is never 0 here, because the second coordinate stays at or below 1023/1024 and
        // the cosine of the tilt is therefore positive. The division in `gVis` relies on that.
        const double nDotL = std::max (l.z, 0.0), nDotH = std::max (h.z, 0.0), vDotH = std::max (glm::dot (v, h), 0.0);

        // A light direction below the surface contributes nothing, yet it still counts in the
        // final division by 1024. Averaging over the accepted samples only would make rough,
        // grazing entries too bright.
        if (nDotL > 0.0)
        {
            const double g = schlick (std::max (v.z, 0.0)) * schlick (nDotL);
            // What is left of the integrand after dividing by the density of the samples: the
            // distribution term cancels out, so it appears nowhere in this loop.
            const double gVis = g * vDotH / (nDotH * nDotV);
            // Schlick's Fresnel weight splits each sample into the part that scales the base
            // reflectance (x) and the part added to it (y). At `vDotH` = 1 the weight is 0 and the
            // whole sample goes to the scale.
            const double fc = std::pow (1.0 - vDotH, 5.0);
            sum += glm::dvec2 ((1.0 - fc) * gVis, fc * gVis);
        }
    }

    return sum / 1024.0;
}

// Builds the matrix for a plain coordinate and a chosen w. (1.5, 0.5) with w = 2 is stored as (3,
// 1, 2), so a texture that divides sees (1.5, 0.5), while one that reads the position as it comes
// sees (3, 1).
TextureChainGpuCoordinates textureChainAt (float u, float v, float w = 1.0f)
{
    TextureChainGpuCoordinates c;
    c.position = { u * w, v * w, w };
    return c;
}

//==============================================================================
/** The shader-include fixture with the probe and the test textures; chain objects are made by
    class, as documents make them, and kept by the test. */
class PalvoSDKTextureChainGpuTest : public test::ShaderIncludeGpuFixture
{
protected:
    PalvoSDKTextureChainGpuTest()
        : ShaderIncludeGpuFixture ("TextureChainGpuTests", { test::textureGpuProbeRegistration(),
                                                             zek::registerClass<TextureChainGpuDerivativesClass> ("TextureChainGpuDerivatives"),
                                                             zek::registerClass<TextureChainGpuPositionClass> ("TextureChainGpuPosition"),
                                                             zek::registerClass<TextureChainGpuBitoneClass> ("BitoneColorFunction"),
                                                             zek::registerClass<TextureChainGpuComponentClass> ("TextureChainGpuComponent"),
                                                             zek::registerClass<TextureChainGpuMergerClass> ("TextureChainGpuMerger") }) {}

    // The objects go first, so that nothing made from the classes registered with the fixture is
    // still alive when the base class tears down.
    void TearDown() override
    {
        objects.clear();
        ShaderIncludeGpuFixture::TearDown();
    }

    /** A new object of that class, kept until the test ends. */
    template <class T>
    T& object (const char* className)
    {
        // The function returns a reference, and gtest's fatal assertions need a function returning
        // void. A failed creation is therefore recorded by EXPECT_NE and then ends the test
        // through the exception.
        auto made = test::makeTestObject<T> (className);
        EXPECT_NE (made, nullptr) << className;
        if (made == nullptr)
            throw std::runtime_error (className);
        // The reference is taken before ownership moves into the list. It stays valid as the list
        // grows, since only the owning pointers are moved, not the objects.
        auto& result = *made;
        objects.push_back (std::unique_ptr<zek::Object> (made.release()));
        return result;
    }

    // The colour is set after creation because the texture is made by class, which starts it as
    // opaque black. Tests keep the returned reference and change `color` between draws to run
    // several cases on one chain.
    UniformTexture& uniform (float r, float g, float b, float a)
    {
        auto& texture = object<UniformTexture> ("UniformTexture");
        texture.color.setRGBA (r, g, b, a);
        return texture;
    }

    /** What texture's compute answers at c. */
    std::optional<test::ShaderIncludeGpuPixel> compute (Texture& texture, const TextureChainGpuCoordinates& c)
    {
        // The probe is pointed anew before every draw, so one test can draw several textures in
        // any order.
        pointProbeAt (texture);
        // The nine values are the columns of the snippet's `mat3`, one after the other: the x
        // derivative, the y derivative, then the homogeneous position. Another order would hand
        // derivatives over as a position. The number before them selects what the probe answers: 0
        // for `compute`, 1 for `getResolution`.
        return run ("TextureGpuProbe", 0, { c.dx.x, c.dx.y, c.dx.z, c.dy.x, c.dy.y, c.dy.z, c.position.x, c.position.y, c.position.z });
    }

    /** What texture's getResolution answers, in red and green. */
    std::optional<test::ShaderIncludeGpuPixel> resolution (Texture& texture)
    {
        pointProbeAt (texture);
        return run ("TextureGpuProbe", 1, {});
    }

private:
    // Owns every object of a chain. The inputs of the decorators are weak pointers, so without
    // this list an input would be gone before the chain is drawn.
    std::vector<std::unique_ptr<zek::Object>> objects;

    // Kept apart from `compute` and `resolution` because ASSERT_NE needs a function returning
    // void, and those two return a pixel.
    void pointProbeAt (Texture& texture)
    {
        auto* stage = dynamic_cast<test::TextureGpuProbe*> (&probe ("TextureGpuProbe"));
        ASSERT_NE (stage, nullptr);
        stage->texture.set (&texture, false);
    }
};

//==============================================================================
TEST_F (PalvoSDKTextureChainGpuTest, UniformTexturesGiveTheirColourAnywhereAndAreOpaqueBlackByClass)
{
    // Made by class the texture is opaque black; the default constructor gives transparent black
    // instead. An alpha of 1 therefore shows that the shader received the class's value.
    auto& byClass = object<UniformTexture> ("UniformTexture");
    expectNear (compute (byClass, textureChainAt (0.3f, 0.7f)), { 0.0f, 0.0f, 0.0f, 1.0f });

    // The second coordinate lies off the unit square and has w = 2. The colour must be the same
    // there, since no position is looked at.
    auto& coloured = uniform (0.25f, 0.5f, 0.75f, 0.4f);
    for (auto at : { textureChainAt (0.0f, 0.0f), textureChainAt (3.5f, -2.0f, 2.0f) })
        expectNear (compute (coloured, at), { 0.25f, 0.5f, 0.75f, 0.4f });
}

TEST_F (PalvoSDKTextureChainGpuTest, TheUVTextureShowsTheCoordinateAndWhetherItIsOnTheUnitSquare)
{
    // Red and green are the coordinate after the division by w, and blue is 1 on the unit square
    // and 0 outside it. The tests below use this texture as an input, because its pixel tells
    // where it was read.
    struct Case { TextureChainGpuCoordinates at; glm::vec4 expected; };
    const Case cases[] =
    {
        { textureChainAt (0.25f, 0.75f), { 0.25f, 0.75f, 1.0f, 1.0f } },
        { textureChainAt (1.5f, 0.5f), { 1.5f, 0.5f, 0.0f, 1.0f } },
        { textureChainAt (1.0f, 1.0f), { 1.0f, 1.0f, 1.0f, 1.0f } },       // the borders count as inside
        { textureChainAt (0.5f, -0.01f), { 0.5f, -0.01f, 0.0f, 1.0f } },
        { textureChainAt (0.2f, 0.4f, 4.0f), { 0.2f, 0.4f, 1.0f, 1.0f } }, // homogeneous: divided by w
    };

    auto& uv = object<UVTexture> ("UVTexture");
    for (auto& c : cases)
    {
        // The trace prints the stored position, not the coordinate written in the table: the last
        // case appears as (0.8, 1.6, 4).
        SCOPED_TRACE (testing::Message() << "(" << c.at.position.x << ", " << c.at.position.y << ", " << c.at.position.z << ")");
        expectNear (compute (uv, c.at), c.expected);
    }
}

TEST_F (PalvoSDKTextureChainGpuTest, TheBRDFIntegrationMapGivesTheSplitSumScaleAndBias)
{
    // The table is read with u as the cosine between normal and view and v as 1 minus the
    // roughness. The first two checks only bound the result at its ends; the loop after them
    // compares actual values.
    auto& brdf = object<BRDFIntegrationMapTexture> ("BRDFIntegrationMapTexture");

    // Facing the view with a smooth surface, all of the light is reflected and none is Fresnel bias.
    const auto smooth = compute (brdf, textureChainAt (1.0f, 1.0f));
    ASSERT_TRUE (smooth.has_value());
    // With roughness 0 every half vector is the normal, and facing the view the Fresnel weight is
    // 0, so the exact answer is scale 1 and bias 0. The margins of 0.05 leave room for a shader
    // that keeps away from the extremes.
    EXPECT_GT ((*smooth)[0], 0.95f);
    EXPECT_LT ((*smooth)[1], 0.05f);
    EXPECT_FLOAT_EQ ((*smooth)[2], 0.0f);
    EXPECT_FLOAT_EQ ((*smooth)[3], 1.0f);

    // At a grazing view of a rough surface the scale falls and the bias grows; v = 0 is roughness 1.
    const auto rough = compute (brdf, textureChainAt (0.1f, 0.0f));
    ASSERT_TRUE (rough.has_value());
    EXPECT_LT ((*rough)[0], (*smooth)[0]);
    EXPECT_GT ((*rough)[1], (*smooth)[1]);
    // Scale plus bias is the mean of `gVis`, the reflectance of a surface whose base reflectance
    // is 1. Shadowing on a rough surface takes part of the light away, so the sum has to stay
    // below 1.
    EXPECT_LT ((*rough)[0] + (*rough)[1], 1.0f);

    // Inside the table, against the same integration in double precision.
    for (auto at : { glm::vec2 (0.5f, 0.5f), glm::vec2 (0.25f, 0.8f), glm::vec2 (0.9f, 0.1f), glm::vec2 (0.6f, 0.3f) })
    {
        SCOPED_TRACE (testing::Message() << "(" << at.x << ", " << at.y << ")");
        // v runs against the roughness, so the point (0.25, 0.8) is a roughness of 0.2. The four
        // points stay away from u = 0, where the reference would divide by 0.
        const auto expected = textureChainRefIntegrateBrdf (at.x, 1.0 - at.y);
        // The tolerance is wider than the default because the shader adds up its samples in single
        // precision and the reference in double.
        expectNear (compute (brdf, textureChainAt (at.x, at.y)), { (float) expected.x, (float) expected.y, 0.0f, 1.0f }, 1.0e-3f);
    }
}

TEST_F (PalvoSDKTextureChainGpuTest, ASingleComponentIsClampedIntoTheGradientAndMinusOneIsTransparent)
{
    auto& component = object<TextureChainGpuComponent> ("TextureChainGpuComponent");
    ASSERT_NE (dynamic_cast<TextureChainGpuBitone*> (component.gradient.get()), nullptr)
        << "the gradient by class is a new BitoneColorFunction";

    // Exactly -1 is a marker for "nothing here" and gives transparent black without asking the
    // gradient. Other negative values are ordinary input: -0.5 is clamped to 0 and still drawn
    // opaque.
    struct Case { double component; glm::vec4 expected; };
    const Case cases[] =
    {
        { -1.0, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { 1.4, { 1.0f, 1.0f, 0.5f, 1.0f } },    // clamped to 1; the seed is int(0.5 + 0.75) = 1
        { 0.3, { 0.3f, 1.0f, 0.5f, 1.0f } },
        { -0.5, { 0.0f, 1.0f, 0.5f, 1.0f } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.component);
        component.component.setValue (c.component);
        expectNear (compute (component, textureChainAt (0.5f, 0.75f)), c.expected);
    }

    // The seed is the sum of the homogeneous x and y, as they come.
    component.component.setValue (0.5);
    // The stored position is (3, 1, 2), so the seed is int(3 + 1) = 4. Had it been divided by w
    // first, the seed would be 2.
    expectNear (compute (component, textureChainAt (1.5f, 0.5f, 2.0f)), { 0.5f, 4.0f, 0.5f, 1.0f });
}

TEST_F (PalvoSDKTextureChainGpuTest, AStereoscopicMergerIsAskedAtTheUndividedPositionWithVFlipped)
{
    // Both eyes point to plain samplers on the stack. Their content has no influence on the
    // result, since the test snippet returns the coordinate and samples neither.
    auto& merger = object<TextureChainGpuMerger> ("TextureChainGpuMerger");
    graphics::Sampler2d leftSampler, rightSampler;
    merger.left.set (&leftSampler, false);
    merger.right.set (&rightSampler, false);

    // With w = 1 only the flip shows: v = 0.2 becomes 0.8. In the next draw the stored position is
    // (0.6, 0.4, 2) and comes out as (0.6, 1 - 0.4); a division by w would have given (0.3, 0.8)
    // again.
    expectNear (compute (merger, textureChainAt (0.3f, 0.2f)), { 0.3f, 0.8f, 0.0f, 1.0f });
    expectNear (compute (merger, textureChainAt (0.3f, 0.2f, 2.0f)), { 0.6f, 0.6f, 0.0f, 1.0f });
}

//==============================================================================
TEST_F (PalvoSDKTextureChainGpuTest, AMaskScalesTheInputsAlphaByItsRedUnderTheOpacity)
{
    // All rows follow alpha * (red + 1 - opacity). In the last one that is 0.8 * (0.5 + 0.5) =
    // 0.8, so a half applied mask with a red of 0.5 leaves the alpha as it was.
    struct Case { float opacity, inputAlpha, maskRed, expectedAlpha; };
    const Case cases[] =
    {
        { 1.0f, 0.8f, 0.25f, 0.2f },    // fully applied: times the red
        { 1.0f, 0.8f, 0.0f, 0.0f },
        { 0.0f, 0.5f, 1.0f, 1.0f },     // not applied: times 1 + red
        { 0.0f, 0.5f, 0.0f, 0.5f },
        { 0.5f, 0.8f, 0.5f, 0.8f },
    };

    auto& input = uniform (0.2f, 0.4f, 0.6f, 1.0f);
    auto& mask = uniform (0.0f, 0.0f, 0.0f, 1.0f);
    auto& masked = object<ApplyMaskTexture> ("ApplyMaskTexture");
    masked.inputTexture.set (&input, false);
    masked.maskTexture.set (&mask, false);

    for (auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "opacity " << c.opacity << ", alpha " << c.inputAlpha << ", mask " << c.maskRed);
        masked.opacity.setValue (c.opacity);
        input.color.setRGBA (0.2, 0.4, 0.6, c.inputAlpha);
        // Green and blue are kept at 0.9 in every case, so a shader reading another channel of the
        // mask than red would miss the expected alpha.
        mask.color.setRGBA (c.maskRed, 0.9, 0.9, 1.0);
        // The colour has to come out unchanged in every row: the mask scales the alpha alone and
        // does not premultiply.
        expectNear (compute (masked, textureChainAt (0.5f, 0.5f)), { 0.2f, 0.4f, 0.6f, c.expectedAlpha });
    }
}

TEST_F (PalvoSDKTextureChainGpuTest, AUVMapReadsTheInputWhereItPointsUnderTheBackground)
{
    // The input is the UV texture, so red and green of the result are the place where the input
    // was read. In the map, red and green are the coordinate to read at and blue is the coverage.
    auto& background = uniform (0.0f, 0.0f, 1.0f, 0.0f);
    auto& input = object<UVTexture> ("UVTexture");
    auto& map = uniform (0.25f, 0.75f, 1.0f, 1.0f);
    auto& mask = uniform (1.0f, 0.0f, 0.0f, 1.0f);
    auto& mapped = object<ApplyUVMapTexture> ("ApplyUVMapTexture");
    mapped.backgroundTexture.set (&background, false);
    mapped.inputTexture.set (&input, false);
    mapped.uvMapTexture.set (&map, false);
    mapped.maskTexture.set (&mask, false);

    struct Case { const char* what; glm::vec4 map; glm::vec4 mask; glm::vec4 background; glm::vec4 expected; };
    const Case cases[] =
    {
        { "the map's coordinate, over a transparent background", { 0.25f, 0.75f, 1.0f, 1.0f }, glm::vec4 (1.0f),
          { 0.0f, 0.0f, 1.0f, 0.0f }, { 0.25f, 0.75f, 1.0f, 1.0f } },
        { "the reserved colour forces black", { 0.051f, 0.0086f, 1.0f, 1.0f }, glm::vec4 (1.0f),
          { 0.0f, 0.0f, 1.0f, 1.0f }, { 0.0f, 0.0f, 0.0f, 1.0f } },
        { "no coverage shows the background", { 0.25f, 0.75f, 0.0f, 1.0f }, glm::vec4 (1.0f),
          { 0.0f, 0.0f, 1.0f, 0.5f }, { 0.0f, 0.0f, 1.0f, 0.5f } },
        { "half coverage fades the input", { 0.25f, 0.75f, 0.5f, 1.0f }, glm::vec4 (1.0f),
          { 0.0f, 0.0f, 1.0f, 0.0f }, { 0.25f, 0.75f, 1.0f, 0.5f } },
        { "an opaque background covers the input", { 0.25f, 0.75f, 1.0f, 1.0f }, glm::vec4 (1.0f),
          { 0.0f, 1.0f, 0.0f, 1.0f }, { 0.0f, 1.0f, 0.0f, 1.0f } },
        { "a mask of 0 reads the input in place", { 0.051f, 0.0086f, 1.0f, 1.0f }, glm::vec4 (0.0f),
          { 0.0f, 0.0f, 1.0f, 0.0f }, { 0.4f, 0.6f, 1.0f, 1.0f } },
    };

    // Every case is drawn at (0.4, 0.6), a place that none of the map colours point to. The last
    // case expects exactly that coordinate, which shows that the input was read in place and not
    // through the map.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        map.color.setRGBA (c.map.r, c.map.g, c.map.b, c.map.a);
        mask.color.setRGBA (c.mask.r, c.mask.g, c.mask.b, c.mask.a);
        background.color.setRGBA (c.background.r, c.background.g, c.background.b, c.background.a);
        expectNear (compute (mapped, textureChainAt (0.4f, 0.6f)), c.expected, 1.0e-4f);
    }

    // A map that points off the unit square, with full coverage, shows the background.
    auto& pointing = object<TextureChainGpuPosition> ("TextureChainGpuPosition");
    // This map answers its own position, so it points wherever the draw is made. Its blue is w,
    // which is 1 here and means full coverage; the background can then only show because the
    // target is off the unit square.
    mapped.uvMapTexture.set (&pointing, false);
    mask.color.setRGBA (1.0, 1.0, 1.0, 1.0);
    background.color.setRGBA (0.0, 1.0, 0.0, 0.5);
    expectNear (compute (mapped, textureChainAt (1.25f, 0.5f)), { 0.0f, 1.0f, 0.0f, 0.5f });
    // On it, the half-transparent background is laid over the input read there.
    expectNear (compute (mapped, textureChainAt (0.75f, 0.5f)), { 0.375f, 0.75f, 0.5f, 1.0f });
}

TEST_F (PalvoSDKTextureChainGpuTest, AUVMapTakesTheInputsDerivativesFromItsNeighbouringTexelsUnlessFilteringIsOff)
{
    // The background is fully transparent, so the pixel is the input alone, and the input shows
    // the derivatives it was read with.
    auto& background = uniform (0.0f, 0.0f, 0.0f, 0.0f);
    auto& input = object<TextureChainGpuDerivatives> ("TextureChainGpuDerivatives");
    auto& map = object<TextureChainGpuPosition> ("TextureChainGpuPosition");
    // The two sides differ so that the axes can be told apart: one texel is 1/1000 = 0.001 wide
    // and 1/500 = 0.002 high. The expected values are negative because the neighbour's coordinate
    // is subtracted from the one at the centre.
    map.resolution.width.setValue (1000);
    map.resolution.height.setValue (500);
    auto& mask = uniform (1.0f, 0.0f, 0.0f, 1.0f);
    auto& mapped = object<ApplyUVMapTexture> ("ApplyUVMapTexture");
    mapped.backgroundTexture.set (&background, false);
    mapped.inputTexture.set (&input, false);
    mapped.uvMapTexture.set (&map, false);
    mapped.maskTexture.set (&mask, false);

    // A continuous map: the differences to the next texel right and below, as the map gives them.
    expectNear (compute (mapped, textureChainAt (0.4f, 0.6f)), { -0.001f, -0.002f, 0.0f, 1.0f }, 1.0e-3f);

    // Across a seam of the map (neighbours 0.01 or more apart), near-zero derivatives.
    map.resolution.width.setValue (50);
    // A texel is now 1/50 = 0.02 wide, above the limit of 0.01, so the x axis counts as a seam.
    // The height is still 500, and y keeps its -0.002: each axis is judged on its own.
    expectNear (compute (mapped, textureChainAt (0.4f, 0.6f)), { 1.0e-9f, -0.002f, 0.0f, 1.0f }, 1.0e-3f);

    // The width goes back to 1000, so the map is continuous again and the tiny derivatives can
    // only come from the flag.
    mapped.disableFiltering.setValue (true);
    map.resolution.width.setValue (1000);
    const auto drawn = compute (mapped, textureChainAt (0.4f, 0.6f));
    ASSERT_TRUE (drawn.has_value());
    const float expected[] = { 1.0e-9f, 1.0e-9f, 0.0f, 1.0f };
    // Compared by hand with a tolerance of 1e-12, since the usual tolerances could not tell 1e-9
    // from 0.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR ((*drawn)[i], expected[i], 1.0e-12f) << "component " << i;
}

TEST_F (PalvoSDKTextureChainGpuTest, ResolutionsAreThoseOfTheInputsThatGiveThePixels)
{
    // The return type is spelled out because a plain `auto` would drop the reference and return a
    // copy. Any texture with a `resolution` of its own would serve; the component texture has one
    // from `LeafTexture`.
    const auto leaf = [this] (int width, int height) -> Texture&
    {
        auto& texture = object<TextureChainGpuComponent> ("TextureChainGpuComponent");
        texture.resolution.width.setValue (width);
        texture.resolution.height.setValue (height);
        return texture;
    };

    // The two sizes differ in both directions, so the answer tells which of the inputs was asked.
    auto& picture = leaf (64, 32);
    auto& other = leaf (8, 4);
    auto& transform = object<Homogeneous2dTransform> ("Homogeneous2dTransform");

    auto& masked = object<ApplyMaskTexture> ("ApplyMaskTexture");
    masked.inputTexture.set (&picture, false);
    masked.maskTexture.set (&other, false);
    expectNear (resolution (masked), { 64.0f, 32.0f, 0.0f, 0.0f });

    auto& mapped = object<ApplyUVMapTexture> ("ApplyUVMapTexture");
    // Three of the four inputs have the larger size and only the map has the smaller one. The
    // expected 8 by 4 can thus come from nowhere but the map.
    for (auto* pointer : { &mapped.backgroundTexture, &mapped.inputTexture, &mapped.maskTexture })
        pointer->set (&picture, false);
    mapped.uvMapTexture.set (&other, false);
    expectNear (resolution (mapped), { 8.0f, 4.0f, 0.0f, 0.0f });

    auto& moved = object<ModifyPositionTexture> ("ModifyPositionTexture");
    moved.inputTexture.set (&picture, false);
    moved.maskTexture.set (&other, false);
    moved.transform.set (&transform, false);
    expectNear (resolution (moved), { 64.0f, 32.0f, 0.0f, 0.0f });

    auto& extracted = object<ExtractedTexture> ("ExtractedTexture");
    // Here the smaller texture is the input, so the result changes along with it.
    extracted.setTexture (&other, DecoratorTexture::ImportHelpers::no);
    extracted.transform.set (&transform, false);
    expectNear (resolution (extracted), { 8.0f, 4.0f, 0.0f, 0.0f });
}

TEST_F (PalvoSDKTextureChainGpuTest, AMovedPositionIsReadAsFarAsTheMaskSaysWithTheWrapModes)
{
    auto& input = object<UVTexture> ("UVTexture");
    auto& mask = uniform (0.0f, 0.0f, 0.0f, 1.0f);
    auto& transform = object<Homogeneous2dTransform> ("Homogeneous2dTransform");
    // In a glm matrix the index selects a column, so element 2 is the translation: 0.25 along u
    // and 0.125 along v.
    glm::mat3 shift (1.0f);
    shift[2] = glm::vec3 (0.25f, 0.125f, 1.0f);
    transform.matrix.setMatrix (shift);
    auto& moved = object<ModifyPositionTexture> ("ModifyPositionTexture");
    moved.inputTexture.set (&input, false);
    moved.maskTexture.set (&mask, false);
    moved.transform.set (&transform, false);

    // The expected place is computed on the CPU by the same transform object, which makes this a
    // check that shader and C++ agree on the direction of the transform. (0.5, 0.25) goes to
    // (0.75, 0.375).
    glm::vec2 target;
    ASSERT_TRUE (transform.transformPoint ({ 0.5f, 0.25f }, target));

    // The mask's red is still 0 here, so the input is read where the draw is made, whatever the
    // transform says.
    expectNear (compute (moved, textureChainAt (0.5f, 0.25f)), { 0.5f, 0.25f, 1.0f, 1.0f });
    mask.color.setRGBA (1.0, 0.0, 0.0, 1.0);
    expectNear (compute (moved, textureChainAt (0.5f, 0.25f)), { target.x, target.y, 1.0f, 1.0f });
    mask.color.setRGBA (0.5, 0.0, 0.0, 1.0);
    // With a red of 0.5 the position goes half of the way, to (0.625, 0.3125). The position is
    // blended, not the colour.
    expectNear (compute (moved, textureChainAt (0.5f, 0.25f)), { 0.5f + 0.5f * (target.x - 0.5f), 0.25f + 0.5f * (target.y - 0.25f), 1.0f, 1.0f });

    // Moved past the right edge: repeated there, or black in place when that side is black.
    mask.color.setRGBA (1.0, 0.0, 0.0, 1.0);
    moved.wrapModes.setAll (FrameWrapMode::repeat);
    // The shift takes 0.875 to 1.125, which repeats to 0.125, while v only moves to 0.375 and
    // needs no wrapping.
    expectNear (compute (moved, textureChainAt (0.875f, 0.25f)), { 0.125f, 0.375f, 1.0f, 1.0f });
    moved.wrapModes.setAll (FrameWrapMode::black);
    expectNear (compute (moved, textureChainAt (0.875f, 0.25f)), { 0.0f, 0.0f, 0.0f, 1.0f });
    // With a mask of 0 nothing is moved, but the draw itself is at u = 1.25. The wrap mode applies
    // there too, which shows that it looks at the final position and not at whether there was a
    // move.
    mask.color.setRGBA (0.0, 0.0, 0.0, 1.0);
    moved.wrapModes.setAll (FrameWrapMode::white);
    expectNear (compute (moved, textureChainAt (1.25f, 0.25f)), { 1.0f, 1.0f, 1.0f, 1.0f });
}

TEST_F (PalvoSDKTextureChainGpuTest, AnExtractedRegionIsReadThroughTheTransformWithTheWrapModes)
{
    auto& input = object<UVTexture> ("UVTexture");
    auto& transform = object<Homogeneous2dTransform> ("Homogeneous2dTransform");
    // The constructor puts 0.5 on the whole diagonal, the homogeneous entry included. Replacing
    // the third column sets the translation and brings that entry back to 1; left at 0.5 it would
    // double the coordinate after the division.
    glm::mat3 half (0.5f);
    half[2] = glm::vec3 (0.25f, 0.5f, 1.0f);
    transform.matrix.setMatrix (half);
    auto& extracted = object<ExtractedTexture> ("ExtractedTexture");
    extracted.setTexture (&input, DecoratorTexture::ImportHelpers::no);
    extracted.transform.set (&transform, false);

    glm::vec2 target;
    ASSERT_TRUE (transform.transformPoint ({ 0.5f, 0.5f }, target));
    expectNear (compute (extracted, textureChainAt (0.5f, 0.5f)), { target.x, target.y, 1.0f, 1.0f });

    // Taken above the top edge: the top's mode decides.
    glm::mat3 up (1.0f);
    // Shifts v by -0.5, so the draw at v = 0.25 reads at -0.25. That is black under the first mode
    // and wraps to 0.75 under the second.
    up[2] = glm::vec3 (0.0f, -0.5f, 1.0f);
    transform.matrix.setMatrix (up);
    extracted.wrapModes.setAll (FrameWrapMode::black);
    expectNear (compute (extracted, textureChainAt (0.5f, 0.25f)), { 0.0f, 0.0f, 0.0f, 1.0f });
    extracted.wrapModes.setAll (FrameWrapMode::repeat);
    expectNear (compute (extracted, textureChainAt (0.5f, 0.25f)), { 0.5f, 0.75f, 1.0f, 1.0f });
}

TEST_F (PalvoSDKTextureChainGpuTest, HelpersTexturesPassTheirInputOnTheSecondWithItsAlphaScaled)
{
    // The second texture takes the first as its input, so the later draws run through two
    // decorators. An alpha of 0.8 comes out as 0.4 at opacity 0.5.
    auto& input = uniform (0.2f, 0.4f, 0.6f, 0.8f);
    auto& plain = object<HelpersTexture> ("HelpersTexture");
    plain.setTexture (&input, DecoratorTexture::ImportHelpers::no);
    expectNear (compute (plain, textureChainAt (0.5f, 0.5f)), { 0.2f, 0.4f, 0.6f, 0.8f });

    auto& faded = object<HelpersTextureWithOpacity> ("HelpersTextureWithOpacity");
    faded.setTextureAndOpacity (&plain, 0.5, DecoratorTexture::ImportHelpers::no);
    expectNear (compute (faded, textureChainAt (0.5f, 0.5f)), { 0.2f, 0.4f, 0.6f, 0.4f });
    // The opacity is stored as 1, so the alpha stays at 0.8. Taken as given it would have been
    // 1.36.
    faded.setTextureAndOpacity (&plain, 1.7, DecoratorTexture::ImportHelpers::no);
    expectNear (compute (faded, textureChainAt (0.5f, 0.5f)), { 0.2f, 0.4f, 0.6f, 0.8f });
}

} // namespace
} // namespace palvo
