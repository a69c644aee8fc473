// The snippets of the texture base and the alpha interpreters, compiled by the shader compiler and
// run on Mesa's llvmpipe (EGL surfaceless): a probe fragment stage holds a texture and an interpreter
// of the tests' own choosing and writes what one of their functions answers into a float target.

#include "PalvoSDK/Graphics/Tests/ShaderIncludeGpuFixture.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"

#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{
namespace
{

//==============================================================================
// The probe: op 0 evaluates with wrap modes (n0 to n3) at coordinates whose derivatives are (x0, x1)
// and (x2, x3) and whose position is (x4, x5, x6); op 1 at the plain coordinate (x0, x1); op 2 the
// convolution at (x0, x1) with step (x2, x2 / 2) and the kernel's columns x3 to x11; op 3 decodes the
// colour a with the interpreter; op 4 answers the texture's resolution.
const char* const textureSnippetGpuProbeSource = R"(#include "ShaderIncludeGpuStages.pglsl"
#include "Texture.pglsl"
#include "AlphaInterpreter.pglsl"
struct TextureSnippetGpuProbe
{
  Texture texture;
  AlphaInterpreter interpreter;
  int op; int n0; int n1; int n2; int n3;
  float x0; float x1; float x2; float x3; float x4; float x5; float x6; float x7; float x8; float x9; float x10; float x11;

  FragmentOutput pglslMain(FragmentInput f)
  {
    if (op == 0)
      return FragmentOutput(texture.computeWithWrapModes(mat3(vec3(x0, x1, 0.0), vec3(x2, x3, 0.0), vec3(x4, x5, x6)), ivec4(n0, n1, n2, n3)));
    if (op == 1)
      return FragmentOutput(texture.computeWithUV(vec2(x0, x1)));
    if (op == 2)
    {
      mat3 at = mat3(vec3(0.01, 0.0, 0.0), vec3(0.0, 0.01, 0.0), vec3(x0, x1, 1.0));
      mat3 kernel = mat3(vec3(x3, x4, x5), vec3(x6, x7, x8), vec3(x9, x10, x11));
      return FragmentOutput(texture.computeConvolution(at, kernel, vec2(x2, x2 * 0.5)));
    }
    if (op == 3)
    {
      vec4 color = vec4(x0, x1, x2, x3);
      interpreter.decode(color);
      return FragmentOutput(color);
    }
    if (op == 4)
      return FragmentOutput(vec4(vec2(texture.getResolution()), 0.0, 0.0));
    return FragmentOutput(vec4(-12345.0));
  }
};
)";

// Answers its coordinate, the sum of the derivatives' own components, and its alpha.
const char* const textureSnippetGpuCoordinatesSource = R"(#include "Texture.pglsl"
struct TextureSnippetGpuCoordinates : Texture
{
  float alpha;

  vec4 compute(mat3 coordinates)
  {
    return vec4(coordinates[2].xy / coordinates[2].z, coordinates[0].x + coordinates[1].y, alpha);
  }
};
)";

// Answers opaque white at every coordinate, so a white result read through a decorator shows that
// the lookup reached the leaf. It defines no getResolution of its own, which leaves op 4 to the
// one in LeafTexture.pglsl.
const char* const textureSnippetGpuLeafSource = R"(#include "LeafTexture.pglsl"
struct TextureSnippetGpuLeaf : LeafTexture
{
  vec4 compute(mat3 coordinates)
  {
    return vec4(1.0);
  }
};
)";

// Hands its coordinates on unchanged, so that whatever compute answers comes from the wrapped
// texture. As with the leaf, getResolution is left to the included base snippet, which is the
// function under test.
const char* const textureSnippetGpuPassThroughSource = R"(#include "DecoratorTexture.pglsl"
struct TextureSnippetGpuPassThrough : DecoratorTexture
{
  vec4 compute(mat3 coordinates)
  {
    return texture.compute(coordinates);
  }
};
)";

// The host side of the probe's shader struct. Only the two pointers are members here; op, n0 to n3
// and x0 to x11 are inherited from ShaderIncludeGpuProbe.
class TextureSnippetGpuProbe : public test::ShaderIncludeGpuProbe
{
public:
    TextureSnippetGpuProbe()    { texture.setParent (this); interpreter.setParent (this); }

    // Weak, so the probe does not keep its texture alive: the fixture or the running test owns it
    // and must point this elsewhere before a texture of its own goes away.
    zek::WeakPointer<Texture> texture;
    // Owned by the probe, unlike the texture, and chosen by class name through useInterpreter.
    zek::OwnedPointer<AlphaInterpreter> interpreter;
};

class TextureSnippetGpuProbeClass : public test::PglslTestClassOf<TextureSnippetGpuProbe, TextureSnippetGpuProbeClass>
{
public:
    // The reflected base is "Object", so nothing is inherited on that side: the numbers that the
    // C++ class gets from its base have to be declared here as well. Each name must match the
    // field of the same name in the shader struct; a new field there needs a line here.
    TextureSnippetGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (TextureSnippetGpuProbe, texture, "WeakPointer(Texture)", false),
                                ZEK_VARIABLE (TextureSnippetGpuProbe, interpreter, "OwnedPointer(AlphaInterpreter)", false),
                                ZEK_VARIABLE (TextureSnippetGpuProbe, op, "Integer", false), ZEK_VARIABLE (TextureSnippetGpuProbe, n0, "Integer", false),
                                ZEK_VARIABLE (TextureSnippetGpuProbe, n1, "Integer", false), ZEK_VARIABLE (TextureSnippetGpuProbe, n2, "Integer", false),
                                ZEK_VARIABLE (TextureSnippetGpuProbe, n3, "Integer", false),
                                ZEK_VARIABLE (TextureSnippetGpuProbe, x0, "Real", false), ZEK_VARIABLE (TextureSnippetGpuProbe, x1, "Real", false),
                                ZEK_VARIABLE (TextureSnippetGpuProbe, x2, "Real", false), ZEK_VARIABLE (TextureSnippetGpuProbe, x3, "Real", false),
                                ZEK_VARIABLE (TextureSnippetGpuProbe, x4, "Real", false), ZEK_VARIABLE (TextureSnippetGpuProbe, x5, "Real", false),
                                ZEK_VARIABLE (TextureSnippetGpuProbe, x6, "Real", false), ZEK_VARIABLE (TextureSnippetGpuProbe, x7, "Real", false),
                                ZEK_VARIABLE (TextureSnippetGpuProbe, x8, "Real", false), ZEK_VARIABLE (TextureSnippetGpuProbe, x9, "Real", false),
                                ZEK_VARIABLE (TextureSnippetGpuProbe, x10, "Real", false), ZEK_VARIABLE (TextureSnippetGpuProbe, x11, "Real", false) } },
                            "shaderSourceCode", textureSnippetGpuProbeSource) {}
};

// The default input of the tests. Because its colour spells out where and with what derivatives it
// was evaluated, an expected value can check the coordinates a snippet function passed on, not
// just that it passed some.
class TextureSnippetGpuCoordinates : public Texture
{
public:
    TextureSnippetGpuCoordinates()  { alpha.setParent (this); }
    zek::Real alpha;
};

class TextureSnippetGpuCoordinatesClass : public test::PglslTestClassOf<TextureSnippetGpuCoordinates, TextureSnippetGpuCoordinatesClass>
{
public:
    // No test sets alpha, so this default is the source of the 0.8 in the expected colours, and of
    // values derived from it such as 0.4 for half of it. Changing it means changing those tables.
    TextureSnippetGpuCoordinatesClass()
        : PglslTestClassOf ({ "Texture", false, {}, { ZEK_VARIABLE (TextureSnippetGpuCoordinates, alpha, "Real", false, { { "default", "0.8" } }) } },
                            "shaderSourceCode", textureSnippetGpuCoordinatesSource) {}
};

class TextureSnippetGpuLeaf : public LeafTexture {};

// Declares no variables: the base "LeafTexture" brings `resolution`, which the resolution test
// fills in.
class TextureSnippetGpuLeafClass : public test::PglslTestClassOf<TextureSnippetGpuLeaf, TextureSnippetGpuLeafClass>
{ public: TextureSnippetGpuLeafClass() : PglslTestClassOf ({ "LeafTexture", false }, "shaderSourceCode", textureSnippetGpuLeafSource) {} };

class TextureSnippetGpuPassThrough : public DecoratorTexture {};

// Declares no variables: the base "DecoratorTexture" brings `texture`, the input that the snippet
// reads by that name.
class TextureSnippetGpuPassThroughClass : public test::PglslTestClassOf<TextureSnippetGpuPassThrough, TextureSnippetGpuPassThroughClass>
{ public: TextureSnippetGpuPassThroughClass() : PglslTestClassOf ({ "DecoratorTexture", false }, "shaderSourceCode", textureSnippetGpuPassThroughSource) {} };

//==============================================================================
class PalvoSDKTextureSnippetGpuTest : public test::ShaderIncludeGpuFixture
{
protected:
    // The names given here are the ones that makeTestObject, run and probe are called with later,
    // so they have to agree letter for letter.
    PalvoSDKTextureSnippetGpuTest()
        : ShaderIncludeGpuFixture ("TextureSnippetGpuTests",
                                   { zek::registerClass<TextureSnippetGpuProbeClass> ("TextureSnippetGpuProbe"),
                                     zek::registerClass<TextureSnippetGpuCoordinatesClass> ("TextureSnippetGpuCoordinates"),
                                     zek::registerClass<TextureSnippetGpuLeafClass> ("TextureSnippetGpuLeaf"),
                                     zek::registerClass<TextureSnippetGpuPassThroughClass> ("TextureSnippetGpuPassThrough") }) {}

    void SetUp() override
    {
        // The base set-up comes first, since the lines below already make an object by its
        // registered class name and ask the fixture for its probe.
        ShaderIncludeGpuFixture::SetUp();
        coordinates = test::makeTestObject<TextureSnippetGpuCoordinates> ("TextureSnippetGpuCoordinates");
        // A fatal failure here ends the set-up and GoogleTest skips the test body, but TearDown
        // still runs; resetting an empty pointer there does nothing.
        ASSERT_NE (coordinates, nullptr);
        useTexture (*coordinates);
        // Gives the probe an interpreter for the tests that never choose one. Only op 3 decodes
        // with it.
        useInterpreter ("StraightAlphaInterpreter");
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order: the texture goes while the base fixture is still set up.
        coordinates.reset();
        ShaderIncludeGpuFixture::TearDown();
    }

    // The cast is to a reference, so a probe of another class throws std::bad_cast instead of
    // yielding null.
    TextureSnippetGpuProbe& stage()     { return dynamic_cast<TextureSnippetGpuProbe&> (probe ("TextureSnippetGpuProbe")); }
    // The true asks for change notification, as in DecoratorTexture::setTexture. Ownership stays
    // with the caller.
    void useTexture (Texture& texture)  { stage().texture.set (&texture, true); }

    // Has to return void because ASSERT_NE expands to a plain return. That return leaves this
    // helper only, so the caller goes on with the failure recorded.
    void useInterpreter (const char* className)
    {
        setAlphaInterpreterClass (stage().interpreter, zek::findClass (className));
        ASSERT_NE (stage().interpreter.get(), nullptr);
    }

    std::unique_ptr<TextureSnippetGpuCoordinates> coordinates;
};

// The cases show the order of the modes as top, bottom, left, right, with v below 0 at the top,
// and the codes as 0 transparent, 1 black, 2 white, 3 repeat, 4 mirrored repeat, 5 edge, 6 blurred
// edge.
TEST_F (PalvoSDKTextureSnippetGpuTest, WrapModesGiveConstantsWrapTheCoordinateOrCutTheFootprint)
{
    struct Case { const char* what; glm::ivec4 modes; glm::vec2 dx, dy; glm::vec3 position; glm::vec4 expected; };
    // The third expected component is dx.x + dy.y. In the first case it is 0.2 + 0.2 = 0.4, and
    // the footprint around u = 0 runs from -0.1 to 0.1, so half of alpha 0.8 is left. The
    // homogeneous case divides only the position: 0.6 / 2 = 0.3 and 1 / 2 = 0.5. For the blurred
    // edge the height 0.1 grows by 10^2.5, about 316.2, giving roughly 31.72 in total.
    const Case cases[] = {
        { "all transparent, footprint half outside: alpha halved",  { 0, 0, 0, 0 }, { 0.2f, 0.0f }, { 0.0f, 0.2f }, { 0.0f, 0.5f, 1.0f },  { 0.0f, 0.5f, 0.4f, 0.4f } },
        { "all transparent, inside, homogeneous",                   { 0, 0, 0, 0 }, { 0.2f, 0.0f }, { 0.0f, 0.2f }, { 0.6f, 1.0f, 2.0f },  { 0.3f, 0.5f, 0.4f, 0.8f } },
        { "all transparent, no footprint: alpha kept",              { 0, 0, 0, 0 }, { 0.0f, 0.0f }, { 0.0f, 0.0f }, { 0.5f, 0.5f, 1.0f },  { 0.5f, 0.5f, 0.0f, 0.8f } },
        { "all transparent, no footprint, outside: transparent",    { 0, 0, 0, 0 }, { 0.0f, 0.0f }, { 0.0f, 0.0f }, { 0.5f, -0.5f, 1.0f }, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { "top black above the edge: opaque black",                 { 1, 0, 0, 0 }, { 0.1f, 0.0f }, { 0.0f, 0.1f }, { 0.3f, -0.1f, 1.0f }, { 0.0f, 0.0f, 0.0f, 1.0f } },
        { "bottom white below the edge",                            { 0, 2, 0, 0 }, { 0.1f, 0.0f }, { 0.0f, 0.1f }, { 0.3f, 1.5f, 1.0f },  { 1.0f, 1.0f, 1.0f, 1.0f } },
        { "right repeat at u = 1.25 reads 0.25",                    { 0, 0, 0, 3 }, { 0.1f, 0.0f }, { 0.0f, 0.1f }, { 1.25f, 0.5f, 1.0f }, { 0.25f, 0.5f, 0.2f, 0.8f } },
        { "left mirrored repeat at u = -0.25 reads 0.25",           { 0, 0, 4, 0 }, { 0.1f, 0.0f }, { 0.0f, 0.1f }, { -0.25f, 0.5f, 1.0f },{ 0.25f, 0.5f, 0.2f, 0.8f } },
        { "top repeat at v = -0.25 reads 0.75",                     { 3, 0, 0, 0 }, { 0.1f, 0.0f }, { 0.0f, 0.1f }, { 0.5f, -0.25f, 1.0f },{ 0.5f, 0.75f, 0.2f, 0.8f } },
        { "bottom edge at v = 1.5 reads the edge",                  { 0, 5, 0, 0 }, { 0.1f, 0.0f }, { 0.0f, 0.1f }, { 0.5f, 1.5f, 1.0f },  { 0.5f, 1.0f, 0.2f, 0.8f } },
        { "bottom blurred edge widens the footprint's height",      { 0, 6, 0, 0 }, { 0.1f, 0.0f }, { 0.0f, 0.1f }, { 0.5f, 1.5f, 1.0f },  { 0.5f, 1.0f, 0.1f + 0.1f * std::pow (10.0f, 2.5f), 0.8f } },
        { "right transparent beside a repeating side",              { 3, 0, 0, 0 }, { 0.1f, 0.0f }, { 0.0f, 0.1f }, { 1.5f, 0.5f, 1.0f },  { 0.0f, 0.0f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The order follows what op 0 reads: dx in x0 and x1, dy in x2 and x3, the position in x4
        // to x6, the modes in n0 to n3.
        expectNear (run ("TextureSnippetGpuProbe", 0, { c.dx.x, c.dx.y, c.dy.x, c.dy.y, c.position.x, c.position.y, c.position.z },
                         { c.modes.x, c.modes.y, c.modes.z, c.modes.w }),
                    c.expected, 1.0e-5f);
    }
}

TEST_F (PalvoSDKTextureSnippetGpuTest, PlainCoordinatesAndConvolutionsEvaluateTheTextureWhereTheySay)
{
    // Op 1 passes no derivatives, so the 0.002 in the third component comes from those
    // computeWithUV supplies itself.
    expectNear (run ("TextureSnippetGpuProbe", 1, { 0.3f, 0.7f }), { 0.3f, 0.7f, 0.002f, 0.8f });

    // kernel[2][1] weighs the step right, kernel[1][2] the step down, kernel[0][0] the step up-left.
    expectNear (run ("TextureSnippetGpuProbe", 2, { 0.3f, 0.6f, 0.1f,  0, 0, 0,  0, 0, 2,  0, 1, 0 }),
                { 3 * 0.3f + 0.1f, 3 * 0.6f + 2 * 0.05f, 3 * 0.02f, 3 * 0.8f });
    // With a step of (0.1, 0.05) the up-left sample lies at (0.3 - 0.1, 0.6 - 0.05) = (0.2, 0.55).
    // Its third component is 0.02, the sum of the two 0.01 derivatives op 2 sets.
    expectNear (run ("TextureSnippetGpuProbe", 2, { 0.3f, 0.6f, 0.1f,  1, 0, 0,  0, 0, 0,  0, 0, 0 }),
                { 0.2f, 0.55f, 0.02f, 0.8f });
    // A lone centre weight of 0.5 halves all four components, alpha included: the weighted sum is
    // not divided by the total of the weights. For the same reason the first kernel, whose weights
    // add up to 3, expects an alpha of 2.4.
    expectNear (run ("TextureSnippetGpuProbe", 2, { 0.3f, 0.6f, 0.1f,  0, 0, 0,  0, 0.5f, 0,  0, 0, 0 }),
                { 0.15f, 0.3f, 0.01f, 0.4f });
}

TEST_F (PalvoSDKTextureSnippetGpuTest, LeavesAnswerTheirResolutionAndDecoratorsTheirInputs)
{
    // The fixture's texture derives straight from Texture and has no resolution, so this is the
    // base snippet's answer.
    expectNear (run ("TextureSnippetGpuProbe", 4, {}), { 0.0f, 0.0f, 0.0f, 0.0f });

    auto leaf = test::makeTestObject<TextureSnippetGpuLeaf> ("TextureSnippetGpuLeaf");
    auto decorator = test::makeTestObject<TextureSnippetGpuPassThrough> ("TextureSnippetGpuPassThrough");
    ASSERT_NE (leaf, nullptr);
    ASSERT_NE (decorator, nullptr);
    // Sizes other than zero, and different from each other, tell the leaf's answer from the base's
    // zeros and expose swapped axes.
    leaf->resolution.width.setValue (640);
    leaf->resolution.height.setValue (480);
    decorator->setTexture (leaf.get(), DecoratorTexture::ImportHelpers::no);
    useTexture (*decorator);
    // The probe asks the decorator, whose base snippet asks its input, the leaf.
    expectNear (run ("TextureSnippetGpuProbe", 4, {}), { 640.0f, 480.0f, 0.0f, 0.0f });
    expectNear (run ("TextureSnippetGpuProbe", 1, { 0.5f, 0.5f }), { 1.0f, 1.0f, 1.0f, 1.0f });
    // Both local textures end with this test, so the probe is pointed back at the fixture's
    // texture first.
    useTexture (*coordinates);
}

// The premultiplied rows agree with (stored - matte × (1 - a)) / a, clamped at 0. Over a red
// matte, 0.75 at alpha 0.5 gives (0.75 - 0.5) / 0.5 = 0.5; over white, 0.2 would give -0.6 and
// becomes 0. Alpha 0 cannot be divided by, and the expected result is transparent black whatever
// colour was stored.
TEST_F (PalvoSDKTextureSnippetGpuTest, InterpretersTurnStoredColoursIntoStraightAlpha)
{
    struct Case { const char* interpreter; glm::vec3 matte; glm::vec4 stored, expected; };
    const Case cases[] = {
        { "PremultipliedAlphaInterpreter", { 0, 0, 0 },    { 0.25f, 0.25f, 0.25f, 0.5f }, { 0.5f, 0.5f, 0.5f, 0.5f } },
        { "PremultipliedAlphaInterpreter", { 0, 0, 0 },    { 0.3f, 0.6f, 0.9f, 0.0f },    { 0.0f, 0.0f, 0.0f, 0.0f } },
        { "PremultipliedAlphaInterpreter", { 1, 0, 0 },    { 0.75f, 0.25f, 0.0f, 0.5f },  { 0.5f, 0.5f, 0.0f, 0.5f } },
        { "PremultipliedAlphaInterpreter", { 1, 1, 1 },    { 0.2f, 0.9f, 1.0f, 0.5f },    { 0.0f, 0.8f, 1.0f, 0.5f } },
        { "PremultipliedAlphaInterpreter", { 1, 1, 1 },    { 0.2f, 0.9f, 1.0f, 0.0f },    { 0.0f, 0.0f, 0.0f, 0.0f } },
        { "StraightAlphaInterpreter",      { 0, 0, 0 },    { 0.25f, 0.25f, 0.25f, 0.5f }, { 0.25f, 0.25f, 0.25f, 0.5f } },
        { "IgnoreAlphaInterpreter",        { 0, 0, 0 },    { 0.25f, 0.5f, 0.75f, 0.2f },  { 0.25f, 0.5f, 0.75f, 1.0f } },
    };

    for (const auto& c : cases)
    {
        // Several rows share an interpreter, and two differ only in alpha, so the trace names the
        // red component and alpha too.
        SCOPED_TRACE (juce::String (c.interpreter) + " over " + juce::String (c.stored.x) + " alpha " + juce::String (c.stored.w));
        useInterpreter (c.interpreter);

        // Null for the other two interpreters, whose matte column is not used. Premultiplied rows
        // set their matte even when it is black, so none depends on the row before it.
        if (auto* premultiplied = dynamic_cast<PremultipliedAlphaInterpreter*> (stage().interpreter.get()))
            premultiplied->mattedWithColor.setRGB (c.matte.x, c.matte.y, c.matte.z);

        expectNear (run ("TextureSnippetGpuProbe", 3, { c.stored.x, c.stored.y, c.stored.z, c.stored.w }), c.expected);
    }
}

} // namespace
} // namespace palvo
