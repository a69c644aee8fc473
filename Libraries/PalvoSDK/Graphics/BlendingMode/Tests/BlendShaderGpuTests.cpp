// The blending techniques' and blend fragment shaders' snippets drawn on Mesa's llvmpipe (EGL
// surfaceless): a vertex stage hands the blend shader what the renderer's would, the blend shader
// asks a test colour shader for the colour, and both outputs are read back from float targets.
// The techniques' blending state is checked by drawing with it over a cleared target (the blend
// shaders' second output, which dual-source blending reads, bound as the engine binds it).

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/BlendingMode/BlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/CustomBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingModeTechnique.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Context/VertexShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/ReusableGraphicsContextObjectManager.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/glm.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace palvo
{
namespace
{

//==============================================================================
const char* const blendShaderGpuStages = R"(
struct VertexInput { vec3 position; };
struct FragmentInput { vec2 uv; };
struct BlendShaderGpuOutput { vec4 color0; };
)";

// What the renderer's vertex stage hands the fragment stage, for a full-frame triangle: the texture
// coordinate runs from 0 to 1 across the target, bottom up.
const char* const blendShaderGpuVertexSource = R"(#include "BlendShaderGpuStages.pglsl"
#include "VertexToFragmentAttributes.pglsl"
struct BlendShaderGpuVertex
{
  VertexToFragmentAttributes pglslMain(VertexInput v)
  {
    VertexToFragmentAttributes r;
    r.position = vec4(v.position, 1.0);
    r.color = vec4(1.0);
    r.texCoord = v.position.xy * 0.5 + 0.5;
    r.viewNormal = vec3(0.0, 0.0, 1.0);
    r.viewTangent = vec3(1.0, 0.0, 0.0);
    r.viewBitangent = vec3(0.0, 1.0, 0.0);
    r.volumeUVW = vec3(0.0);
    r.seed = 0.0;
    r.age = 0.0;
    return r;
  }
};
)";

// op 0: the colour (r, g, b, a); op 1: the texture coordinate with its derivatives
// (u, v, du/dx, the y derivative's v as the attributes carry it).
const char* const blendShaderGpuColourSource = R"(#include "FragmentColorShader.pglsl"
struct BlendShaderGpuColour : FragmentColorShader
{
  int op;
  float r; float g; float b; float a;
  vec4 compute(const in FragmentAttributes attributes)
  {
    if (op == 1)
      return vec4(attributes.coordinates[2].xy / attributes.coordinates[2].z, attributes.coordinates[0].x, attributes.coordinates[1].y);
    return vec4(r, g, b, a);
  }
};
)";

// Turns the colour's components one place (r takes g, g takes b, b takes r), scaled and offset:
// two of them give another result in the other order.
const char* const blendShaderGpuModifierSource = R"(#include "FragmentModifier.pglsl"
struct BlendShaderGpuModifier : FragmentModifier
{
  float scale; float offset;
  void modifyFragment(inout FragmentAttributes attributes)
  {
    attributes.color.rgb = attributes.color.gbr * scale + offset;
  }
};
)";

// The technique interface's compute of one target and one source at one position.
const char* const blendShaderGpuTechniqueProbeSource = R"(#include "BlendShaderGpuStages.pglsl"
#include "BlendingModeTechnique.pglsl"
struct BlendShaderGpuTechniqueProbe
{
  BlendingModeTechnique technique;
  float px; float py;
  float tr; float tg; float tb; float ta;
  float sr; float sg; float sb; float sa;
  BlendShaderGpuOutput pglslMain(FragmentInput f)
  {
    return BlendShaderGpuOutput(technique.compute(vec2(px, py), vec4(tr, tg, tb, ta), vec4(sr, sg, sb, sa)));
  }
};
)";

// A technique whose formula gives 7 wherever both layers are present, so that what the interface
// returns without it shows.
const char* const blendShaderGpuSevenTechniqueSource = R"(#include "BlendingModeTechnique.pglsl"
struct BlendShaderGpuSevenTechnique : BlendingModeTechnique
{
  vec3 computeColor(vec3 cA, float aA, vec3 cB, float aB) { return vec3(7.0); }
};
)";

// A shader technique that writes the previous target it was given.
const char* const blendShaderGpuTargetTechniqueSource = R"(#include "BlendingModeTechnique.pglsl"
struct BlendShaderGpuTargetTechnique : BlendingModeTechnique
{
  vec3 computeColor(vec3 cA, float aA, vec3 cB, float aB) { return vec3(0.0); }
  vec4 compute(vec2 position, vec4 target, vec4 source) { return target; }
};
)";

class BlendShaderGpuStagesClass : public test::PglslTestClassOf<zek::Object, BlendShaderGpuStagesClass>
{ public: BlendShaderGpuStagesClass() : PglslTestClassOf ({ "Object", false }, "shaderIncludeBlendShaderGpuStages", blendShaderGpuStages) {} };

class BlendShaderGpuVertex : public graphics::VertexShader {};

class BlendShaderGpuVertexClass : public test::PglslTestClassOf<BlendShaderGpuVertex, BlendShaderGpuVertexClass>
{ public: BlendShaderGpuVertexClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", blendShaderGpuVertexSource) {} };

class BlendShaderGpuColour : public FragmentColorShader
{
public:
    BlendShaderGpuColour()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &op, &r, &g, &b, &a })
            variable->setParent (this);
    }

    void set (glm::vec4 colour)
    {
        op.setValue (0);
        r.setValue (colour.r);
        g.setValue (colour.g);
        b.setValue (colour.b);
        a.setValue (colour.a);
    }

    zek::Integer op;
    zek::Real r, g, b, a;
};

class BlendShaderGpuColourClass : public test::PglslTestClassOf<BlendShaderGpuColour, BlendShaderGpuColourClass>
{
public:
    BlendShaderGpuColourClass()
        : PglslTestClassOf ({ "FragmentColorShader", false, {},
                              { ZEK_VARIABLE (BlendShaderGpuColour, op, "Integer", false),
                                ZEK_VARIABLE (BlendShaderGpuColour, r, "Real", false), ZEK_VARIABLE (BlendShaderGpuColour, g, "Real", false),
                                ZEK_VARIABLE (BlendShaderGpuColour, b, "Real", false), ZEK_VARIABLE (BlendShaderGpuColour, a, "Real", false) } },
                            "shaderSourceCode", blendShaderGpuColourSource) {}
};

class BlendShaderGpuModifier : public FragmentModifier
{
public:
    BlendShaderGpuModifier()
    {
        scale.setParent (this);
        offset.setParent (this);
    }

    zek::Real scale, offset;
};

class BlendShaderGpuModifierClass : public test::PglslTestClassOf<BlendShaderGpuModifier, BlendShaderGpuModifierClass>
{
public:
    BlendShaderGpuModifierClass()
        : PglslTestClassOf ({ "FragmentModifier", false, {},
                              { ZEK_VARIABLE (BlendShaderGpuModifier, scale, "Real", false),
                                ZEK_VARIABLE (BlendShaderGpuModifier, offset, "Real", false) } },
                            "shaderSourceCode", blendShaderGpuModifierSource) {}
};

class BlendShaderGpuTechniqueProbe : public graphics::FragmentShader
{
public:
    BlendShaderGpuTechniqueProbe()
    {
        technique.setParent (this);
        for (auto* value : getValues())
            value->setParent (this);
    }

    /** px, py, then the target's and the source's components, in the snippet's order. */
    std::array<zek::Real*, 10> getValues()    { return { &px, &py, &tr, &tg, &tb, &ta, &sr, &sg, &sb, &sa }; }

    zek::ObjectWeakPointer technique;
    zek::Real px, py, tr, tg, tb, ta, sr, sg, sb, sa;
};

class BlendShaderGpuTechniqueProbeClass : public test::PglslTestClassOf<BlendShaderGpuTechniqueProbe, BlendShaderGpuTechniqueProbeClass>
{
public:
    BlendShaderGpuTechniqueProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (BlendShaderGpuTechniqueProbe, technique, "WeakPointer(Object)", false),
                                ZEK_VARIABLE (BlendShaderGpuTechniqueProbe, px, "Real", false), ZEK_VARIABLE (BlendShaderGpuTechniqueProbe, py, "Real", false),
                                ZEK_VARIABLE (BlendShaderGpuTechniqueProbe, tr, "Real", false), ZEK_VARIABLE (BlendShaderGpuTechniqueProbe, tg, "Real", false),
                                ZEK_VARIABLE (BlendShaderGpuTechniqueProbe, tb, "Real", false), ZEK_VARIABLE (BlendShaderGpuTechniqueProbe, ta, "Real", false),
                                ZEK_VARIABLE (BlendShaderGpuTechniqueProbe, sr, "Real", false), ZEK_VARIABLE (BlendShaderGpuTechniqueProbe, sg, "Real", false),
                                ZEK_VARIABLE (BlendShaderGpuTechniqueProbe, sb, "Real", false), ZEK_VARIABLE (BlendShaderGpuTechniqueProbe, sa, "Real", false) } },
                            "shaderSourceCode", blendShaderGpuTechniqueProbeSource) {}
};

class BlendShaderGpuSevenTechnique : public ShaderBlendingModeTechnique {};

class BlendShaderGpuSevenTechniqueClass : public test::PglslTestClassOf<BlendShaderGpuSevenTechnique, BlendShaderGpuSevenTechniqueClass>
{ public: BlendShaderGpuSevenTechniqueClass() : PglslTestClassOf ({ "ShaderBlendingModeTechnique", false }, "shaderSourceCode", blendShaderGpuSevenTechniqueSource) {} };

class BlendShaderGpuTargetTechnique : public ShaderBlendingModeTechnique {};

class BlendShaderGpuTargetTechniqueClass : public test::PglslTestClassOf<BlendShaderGpuTargetTechnique, BlendShaderGpuTargetTechniqueClass>
{ public: BlendShaderGpuTargetTechniqueClass() : PglslTestClassOf ({ "ShaderBlendingModeTechnique", false }, "shaderSourceCode", blendShaderGpuTargetTechniqueSource) {} };

//==============================================================================
/** The SDK with the test classes, and a graphics context of its own on EGL surfaceless whose
    programs write "color0" and "color1" to the colour attachments 0 and 1, as the blend shaders name
    their outputs. */
class PalvoSDKBlendShaderGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("BlendShaderGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<BlendShaderGpuStagesClass> ("BlendShaderGpuStages"),
            zek::registerClass<BlendShaderGpuVertexClass> ("BlendShaderGpuVertex"),
            zek::registerClass<BlendShaderGpuColourClass> ("BlendShaderGpuColour"),
            zek::registerClass<BlendShaderGpuModifierClass> ("BlendShaderGpuModifier"),
            zek::registerClass<BlendShaderGpuTechniqueProbeClass> ("BlendShaderGpuTechniqueProbe"),
            zek::registerClass<BlendShaderGpuSevenTechniqueClass> ("BlendShaderGpuSevenTechnique"),
            zek::registerClass<BlendShaderGpuTargetTechniqueClass> ("BlendShaderGpuTargetTechnique"),
        }, "BlendShaderGpu", juce::StringArray { "color0", "color1" }));
        vertex = test::makeTestObject<BlendShaderGpuVertex> ("BlendShaderGpuVertex");
        colour = test::makeTestObject<BlendShaderGpuColour> ("BlendShaderGpuColour");
        ASSERT_NE (vertex, nullptr);
        ASSERT_NE (colour, nullptr);
        globals = std::make_unique<GraphicsRendererGlobals>();
    }

    void TearDown() override
    {
        globals.reset();
        colour.reset();
        vertex.reset();
        stopShaderGpu();
    }

    using Pixels = std::vector<glm::vec4>;

    /** Draws a triangle over a size x size target of attachments colour attachments of
        internalFormat, each cleared to clear, with fragment after setState (which may set the
        context's blending); the pixels of each attachment, rows bottom first, or nothing (with the
        compiler's errors as a failure) when the program could not be used. Blending is off after. */
    std::vector<Pixels> draw (graphics::FragmentShader& fragment, int size, int attachments = 2,
                              GLenum internalFormat = GL_RGBA32F, glm::vec4 clear = glm::vec4 (0.0f),
                              const std::function<void()>& setState = {})
    {
        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();

        std::vector<GLuint> textures ((size_t) attachments);
        std::vector<GLenum> drawBuffers;
        GLuint frameBuffer = 0;
        gl.GenTextures ((GLsizei) attachments, textures.data());
        gl.GenFramebuffers (1, &frameBuffer);
        gl.BindFramebuffer (GL_FRAMEBUFFER, frameBuffer);

        for (int i = 0; i < attachments; ++i)
        {
            gl.BindTexture (GL_TEXTURE_2D, textures[(size_t) i]);
            gl.TexImage2D (GL_TEXTURE_2D, 0, (GLint) internalFormat, size, size, 0, GL_RGBA, GL_FLOAT, nullptr);
            gl.FramebufferTexture2D (GL_FRAMEBUFFER, (GLenum) (GL_COLOR_ATTACHMENT0 + i), GL_TEXTURE_2D, textures[(size_t) i], 0);
            drawBuffers.push_back ((GLenum) (GL_COLOR_ATTACHMENT0 + i));
        }

        gl.DrawBuffers ((GLsizei) attachments, drawBuffers.data());
        gl.Viewport (0, 0, size, size);
        gl.ClearColor (clear.r, clear.g, clear.b, clear.a);
        gl.Clear (GL_COLOR_BUFFER_BIT);

        std::vector<Pixels> result;

        if (drawTriangle (fragment, setState))
        {
            for (int i = 0; i < attachments; ++i)
            {
                Pixels pixels ((size_t) (size * size));
                gl.ReadBuffer ((GLenum) (GL_COLOR_ATTACHMENT0 + i));
                gl.ReadPixels (0, 0, size, size, GL_RGBA, GL_FLOAT, pixels.data());
                result.push_back (std::move (pixels));
            }
        }

        gpu->context->disableBlending();
        gl.BindFramebuffer (GL_FRAMEBUFFER, 0);
        gl.BindTexture (GL_TEXTURE_2D, 0);
        gl.DeleteFramebuffers (1, &frameBuffer);
        gl.DeleteTextures ((GLsizei) attachments, textures.data());

        EXPECT_FALSE (result.empty()) << fragment.getClassName() << ": " << reports.errors.joinIntoString ("\n");
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        return result;
    }

    /** Draws a triangle over the whole of the current draw target with fragment, after setState;
        false when the program could not be used. */
    bool drawTriangle (graphics::FragmentShader& fragment, const std::function<void()>& setState = {})
    {
        auto& gl = gpu->native->getFunctionTable().gl();
        const graphics::test::ScopedVertexPositions triangle (gl, { -1.0f, -1.0f, 0.0f, 3.0f, -1.0f, 0.0f, -1.0f, 3.0f, 0.0f });

        if (setState)
            setState();

        const bool used = gpu->context->useProgram (vertex.get(), nullptr, &fragment, nullptr, globals.get());
        if (used)
            gl.DrawArrays (GL_TRIANGLES, 0, 3);

        return used;
    }

    enum class SecondSource { skipped, read };

    /** The first pixel of color0 that the blend shader of className writes for a colour shader
        answering colour, and when secondSource is read the first pixel of color1: the second source of colour
        0, which only blending reads (factors zero and SRC1 colour over a target of ones). */
    std::array<glm::vec4, 2> drawBlendShader (const juce::String& className, glm::vec4 colourGiven,
                                              SecondSource secondSource = SecondSource::skipped)
    {
        auto shader = test::makeTestObject<BlendFragmentShader> (className);
        EXPECT_NE (shader, nullptr) << className;
        if (shader == nullptr)
            return {};

        colour->set (colourGiven);
        shader->colorShader.set (colour.get(), false);
        const auto pixels = draw (*shader, 1, 1);
        if (pixels.size() != 1)
            return { glm::vec4 (NAN), glm::vec4 (NAN) };

        if (secondSource == SecondSource::skipped)
            return { pixels[0][0], glm::vec4 (NAN) };

        auto& gl = gpu->native->getFunctionTable().gl();
        const auto second = draw (*shader, 1, 1, GL_RGBA32F, glm::vec4 (1.0f), [&gl]
        {
            gl.Enable (GL_BLEND);
            gl.BlendFunc (GL_ZERO, GL_SRC1_COLOR);
        });
        gl.Disable (GL_BLEND);

        // Bound as the second source of colour 0, not at an attachment of its own.
        GLint program = 0;
        gl.GetIntegerv (GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ (gl.GetFragDataLocation ((GLuint) program, "color1"), 0) << className;
        EXPECT_EQ (gl.GetFragDataIndex ((GLuint) program, "color1"), 1) << className;
        return { pixels[0][0], second.size() == 1 ? second[0][0] : glm::vec4 (NAN) };
    }

    /** A width x height frame buffer of the test's context with one RGBA colour target of pixelType
        (rows bottom first when bottomToTop), the context first given room for it (llvmpipe tells it of
        no video memory); nullptr when it could not be made. Release it through the context. */
    graphics::FrameBuffer* makeTarget (int width, int height, juce::int64 pixelType, bool bottomToTop)
    {
        gpu->properties.videoRamUsage.setBound (1ull << 30);
        gpu->properties.videoRamUsage.setValue (0);

        graphics::FrameBufferParameters parameters (width, height, 1, false);
        parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, 4, pixelType, true, bottomToTop, 0);
        return gpu->context->createFrameBuffer (parameters, nullptr, "BlendShaderGpuTarget");
    }

    /** The pixels of target's colour texture as stored, read as floats. */
    Pixels readTarget (graphics::FrameBuffer& target)
    {
        auto& gl = gpu->native->getFunctionTable().gl();
        const auto& parameters = target.getParameters();
        Pixels pixels ((size_t) (parameters.width.getValue() * parameters.height.getValue()));
        auto* texture = target.getPixel2dBuffer (0);
        EXPECT_NE (texture, nullptr);

        if (texture == nullptr)
            return {};

        gl.BindTexture (GL_TEXTURE_2D, texture->getTextureId());
        gl.GetTexImage (GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, pixels.data());
        gl.BindTexture (GL_TEXTURE_2D, 0);
        return pixels;
    }

    /** One draw of the test colour source over the bound target through technique, applied for
        target before and finished after; a draw whose program cannot be used is a failure. */
    void drawThroughTechnique (ShaderBlendingModeTechnique& technique, graphics::FrameBuffer* target, glm::vec4 source)
    {
        technique.apply (*gpu->context, target);
        auto* shader = technique.getFragmentShader();
        shader->colorShader.set (colour.get(), false);
        colour->set (source);
        EXPECT_TRUE (drawTriangle (*shader));
        shader->colorShader.set (nullptr, false);
        technique.finish (*gpu->context);
    }

    /** The interface's compute of technique for one target and source at position. */
    glm::vec4 compute (zek::Object& technique, glm::vec2 position, glm::vec4 target, glm::vec4 source)
    {
        auto probe = test::makeTestObject<BlendShaderGpuTechniqueProbe> ("BlendShaderGpuTechniqueProbe");
        EXPECT_NE (probe, nullptr);
        if (probe == nullptr)
            return glm::vec4 (NAN);

        probe->technique.set (&technique, false);
        const float values[] = { position.x, position.y, target.r, target.g, target.b, target.a, source.r, source.g, source.b, source.a };
        auto targets = probe->getValues();
        for (size_t i = 0; i < std::size (values); ++i)
            targets[i]->setValue (values[i]);

        const auto pixels = draw (*probe, 1, 1);
        return pixels.empty() ? glm::vec4 (NAN) : pixels[0][0];
    }

    static void expectColour (glm::vec4 drawn, glm::vec4 expected, float tolerance = 1.0e-5f)
    {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (drawn[i], expected[i], tolerance) << "component " << i;
    }
    std::unique_ptr<BlendShaderGpuVertex> vertex;
    std::unique_ptr<BlendShaderGpuColour> colour;
    std::unique_ptr<GraphicsRendererGlobals> globals;
};

//==============================================================================
TEST_F (PalvoSDKBlendShaderGpuTest, TheInterfaceGivesOneLayerWhereTheOtherIsTransparentAndItsFormulaWhereBothAre)
{
    auto seven = test::makeTestObject<BlendingModeTechnique> ("BlendShaderGpuSevenTechnique");
    auto multiply = test::makeTestObject<BlendingModeTechnique> ("MultiplyBlendingModeTechnique");
    ASSERT_NE (seven, nullptr);
    ASSERT_NE (multiply, nullptr);

    const glm::vec4 target (0.2f, 0.3f, 0.1f, 0.5f), source (0.4f, 0.1f, 0.3f, 0.6f);

    // Whatever the formula, a transparent target gives the source and a transparent source the target.
    expectColour (compute (*seven, {}, { 0.9f, 0.8f, 0.7f, 0.0f }, source), source);
    expectColour (compute (*seven, {}, target, { 0.9f, 0.8f, 0.7f, 0.0f }), target);

    // Both present: the formula plus the parts where only one is, alpha a + b - a b.
    const auto sidePart = glm::vec3 (source) * (1.0f - target.a) + glm::vec3 (target) * (1.0f - source.a);
    expectColour (compute (*seven, {}, target, source), glm::vec4 (glm::vec3 (7.0f) + sidePart, 0.8f));

    // Opaque over opaque: alpha 1 and no side part.
    expectColour (compute (*multiply, {}, { 0.8f, 0.5f, 0.25f, 1.0f }, { 0.5f, 0.5f, 1.0f, 1.0f }), { 0.4f, 0.25f, 0.25f, 1.0f });
}

TEST_F (PalvoSDKBlendShaderGpuTest, TheReplaceAndNativeTechniquesSnippetsBlendPremultipliedColoursAsTheirModesSay)
{
    const glm::vec4 target (0.2f, 0.3f, 0.1f, 0.5f), source (0.4f, 0.1f, 0.3f, 0.6f);
    const glm::vec3 cA (source), cB (target);
    const float aA = source.a, aB = target.a, alpha = aA + aB - aA * aB;
    const auto sidePart = cA * (1.0f - aB) + cB * (1.0f - aA);

    struct Case { const char* technique; glm::vec4 expected; };
    const Case cases[] =
    {
        { "ReplaceBlendingModeTechnique",     source },
        { "NormalBlendingModeTechnique",      glm::vec4 (cA + cB * (1.0f - aA), alpha) },
        { "LinearDodgeBlendingModeTechnique", glm::vec4 (cA + cB, alpha) },
        { "MultiplyBlendingModeTechnique",    glm::vec4 (cA * cB + sidePart, alpha) },
        { "ScreenBlendingModeTechnique",      glm::vec4 (cA + cB - cA * cB, alpha) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.technique);
        auto technique = test::makeTestObject<BlendingModeTechnique> (c.technique);
        ASSERT_NE (technique, nullptr);
        expectColour (compute (*technique, { 0.3f, -0.2f }, target, source), c.expected);
    }
}

TEST_F (PalvoSDKBlendShaderGpuTest, TheDissolveSnippetGivesTheOpaqueSourceOrTheTargetNeverAMix)
{
    auto dissolve = test::makeTestObject<BlendingModeTechnique> ("DissolveBlendingModeTechnique");
    ASSERT_NE (dissolve, nullptr);
    const glm::vec4 target (0.2f, 0.3f, 0.1f, 0.5f);

    // Transparent: the target; opaque: the source everywhere.
    expectColour (compute (*dissolve, { 0.1f, 0.2f }, target, { 0.0f, 0.0f, 0.0f, 0.0f }), target);
    expectColour (compute (*dissolve, { 0.1f, 0.2f }, target, { 0.3f, 0.6f, 0.9f, 1.0f }), { 0.3f, 0.6f, 0.9f, 1.0f });

    // Half transparent: at each place the straight source made opaque, or the target; both happen.
    int drawn = 0, kept = 0;
    for (int i = 0; i < 12; ++i)
    {
        const glm::vec2 position (-0.9f + 0.15f * (float) i, 0.37f * (float) i - 1.0f);
        const auto result = compute (*dissolve, position, target, { 0.2f, 0.1f, 0.4f, 0.5f });
        if (std::abs (result.a - 1.0f) < 1.0e-5f)
        {
            expectColour (result, { 0.4f, 0.2f, 0.8f, 1.0f });
            ++drawn;
        }
        else
        {
            expectColour (result, target);
            ++kept;
        }
    }

    EXPECT_GT (drawn, 0);
    EXPECT_GT (kept, 0);
}

//==============================================================================
TEST_F (PalvoSDKBlendShaderGpuTest, TheShaderTechniquesFormulasGiveTheirModesColours)
{
    // Opaque greys: the side part is 0 and the alpha 1, so each case reads the formula alone.
    const auto grey = [] (float value) { return glm::vec4 (value, value, value, 1.0f); };

    struct Case
    {
        const char* name;
        const char* technique;
        glm::vec4 target, source, expected;
    };

    const Case cases[] =
    {
        { "darken",                     "DarkenBlendingModeTechnique",       grey (0.6f), grey (0.2f), grey (0.2f) },
        { "lighten",                    "LightenBlendingModeTechnique",      grey (0.6f), grey (0.2f), grey (0.6f) },
        { "difference",                 "DifferenceBlendingModeTechnique",   grey (0.6f), grey (0.2f), grey (0.4f) },
        { "difference, source above",   "DifferenceBlendingModeTechnique",   grey (0.2f), grey (0.6f), grey (0.4f) },
        { "exclusion",                  "ExclusionBlendingModeTechnique",    grey (0.5f), grey (0.5f), grey (0.5f) },
        { "subtract",                   "SubtractBlendingModeTechnique",     grey (0.6f), grey (0.2f), grey (0.4f) },
        { "subtract clamps at 0",       "SubtractBlendingModeTechnique",     grey (0.3f), grey (0.8f), grey (0.0f) },
        { "color burn",                 "ColorBurnBlendingModeTechnique",    grey (0.75f), grey (0.5f), grey (0.5f) },
        { "color burn to black",        "ColorBurnBlendingModeTechnique",    grey (0.25f), grey (0.5f), grey (0.0f) },
        { "color dodge",                "ColorDodgeBlendingModeTechnique",   grey (0.25f), grey (0.5f), grey (0.5f) },
        { "color dodge by white",       "ColorDodgeBlendingModeTechnique",   grey (0.25f), grey (1.0f), grey (1.0f) },
        { "linear burn below 1",        "LinearBurnBlendingModeTechnique",   grey (0.5f), grey (0.3f), grey (0.0f) },
        { "linear burn",                "LinearBurnBlendingModeTechnique",   grey (0.5f), grey (0.7f), grey (0.2f) },
        { "divide",                     "DivideBlendingModeTechnique",       grey (0.5f), grey (0.5f), grey (0.5f / (1.0f / 256.0f + 0.5f)) },
        { "soft light",                 "SoftLightBlendingModeTechnique",    grey (0.5f), grey (0.75f), grey (0.60355f) },
        { "soft light, dark target",    "SoftLightBlendingModeTechnique",    grey (0.2f), grey (0.75f), grey (0.324f) },
        { "soft light, dark source",    "SoftLightBlendingModeTechnique",    grey (0.5f), grey (0.25f), grey (0.375f) },
        { "overlay, dark target",       "OverlayBlendingModeTechnique",      grey (0.25f), grey (0.25f), grey (0.125f) },
        { "overlay, light target",      "OverlayBlendingModeTechnique",      grey (0.75f), grey (0.5f), grey (0.75f) },
        { "hard light, dark source",    "HardLightBlendingModeTechnique",    grey (0.5f), grey (0.25f), grey (0.25f) },
        { "hard light, light source",   "HardLightBlendingModeTechnique",    grey (0.5f), grey (0.75f), grey (0.75f) },
        { "vivid light, dark source",   "VividLightBlendingModeTechnique",   grey (0.8f), grey (0.25f), grey (0.6f) },
        { "vivid light, light source",  "VividLightBlendingModeTechnique",   grey (0.25f), grey (0.75f), grey (0.5f) },
        { "linear light",               "LinearLightBlendingModeTechnique",  grey (0.25f), grey (0.75f), grey (0.75f) },
        { "linear light, to white",     "LinearLightBlendingModeTechnique",  grey (0.75f), grey (0.75f), grey (1.0f) },
        { "pin light, dark source",     "PinLightBlendingModeTechnique",     grey (0.6f), grey (0.2f), grey (0.4f) },
        { "pin light, light source",    "PinLightBlendingModeTechnique",     grey (0.5f), grey (0.9f), grey (0.8f) },
        { "hard mix up",                "HardMixBlendingModeTechnique",      grey (0.5f), grey (0.6f), grey (1.0f) },
        { "hard mix down",              "HardMixBlendingModeTechnique",      grey (0.5f), grey (0.4f), grey (0.0f) },

        // Hue, saturation and luminosity: a grey source has no hue, so the target's luminosity grey
        // (0.402) comes out; a shift past white is brought back around the luminosity; past black the
        // clipping scales the colour clamped at 0.
        { "hue of a grey",              "HueBlendingModeTechnique",          { 0.8f, 0.2f, 0.4f, 1.0f }, grey (0.5f), grey (0.402f) },
        { "saturation of a grey",       "SaturationBlendingModeTechnique",   { 0.8f, 0.2f, 0.4f, 1.0f }, grey (0.5f), grey (0.402f) },
        { "color of red over grey",     "ColorBlendingModeTechnique",        grey (0.5f), { 1.0f, 0.0f, 0.0f, 1.0f }, { 1.0f, 0.285714f, 0.285714f, 1.0f } },
        { "luminosity of grey on red",  "LuminosityBlendingModeTechnique",   { 1.0f, 0.0f, 0.0f, 1.0f }, grey (0.5f), { 1.0f, 0.285714f, 0.285714f, 1.0f } },
        { "luminosity below black",     "LuminosityBlendingModeTechnique",   { 0.2f, 0.8f, 0.2f, 1.0f }, grey (0.2f), { 0.087006f, 0.338983f, 0.087006f, 1.0f } },
        { "hue over a grey is grey",   "HueBlendingModeTechnique",          grey (0.5f), { 0.6f, 0.2f, 0.2f, 1.0f }, grey (0.5f) },

        // Darker and lighter colour compare luminosities (here equal: 0.3 x 0.11 either way) and take
        // the target when they tie.
        { "darker colour, a tie",       "DarkerColorBlendingModeTechnique",  { 0.0f, 0.0f, 0.3f, 1.0f }, { 0.11f, 0.0f, 0.0f, 1.0f }, { 0.0f, 0.0f, 0.3f, 1.0f } },
        { "lighter colour, a tie",      "LighterColorBlendingModeTechnique", { 0.0f, 0.0f, 0.3f, 1.0f }, { 0.11f, 0.0f, 0.0f, 1.0f }, { 0.0f, 0.0f, 0.3f, 1.0f } },
        { "darker colour",              "DarkerColorBlendingModeTechnique",  { 0.1f, 0.8f, 0.1f, 1.0f }, { 0.5f, 0.0f, 0.0f, 1.0f }, { 0.5f, 0.0f, 0.0f, 1.0f } },
        { "lighter colour",             "LighterColorBlendingModeTechnique", { 0.1f, 0.8f, 0.1f, 1.0f }, { 0.5f, 0.0f, 0.0f, 1.0f }, { 0.1f, 0.8f, 0.1f, 1.0f } },

        // Alpha: the source's luminosity scales the target's alpha and keeps its colour.
        { "alpha, white",               "AlphaBlendingModeTechnique",        { 0.2f, 0.4f, 0.6f, 1.0f }, grey (1.0f), { 0.2f, 0.4f, 0.6f, 1.0f } },
        { "alpha, black",               "AlphaBlendingModeTechnique",        { 0.2f, 0.4f, 0.6f, 1.0f }, grey (0.0f), glm::vec4 (0.0f) },
        { "alpha, white on translucent", "AlphaBlendingModeTechnique",       { 0.25f, 0.5f, 0.125f, 0.5f }, grey (1.0f), { 0.25f, 0.5f, 0.125f, 0.5f } },
        { "alpha, grey on translucent", "AlphaBlendingModeTechnique",        { 0.4f, 0.2f, 0.1f, 0.8f }, grey (0.5f), { 0.2f, 0.1f, 0.05f, 0.4f } },

        // Translucent layers: premultiplied colours, the side parts where only one layer is, alpha
        // a + b - a b. Darken of straight 0.2 (alpha 0.5) over straight 0.6 (alpha 0.5): 0.05 + 0.2.
        { "darken, translucent",        "DarkenBlendingModeTechnique",       { 0.3f, 0.3f, 0.3f, 0.5f }, { 0.1f, 0.1f, 0.1f, 0.5f }, { 0.25f, 0.25f, 0.25f, 0.75f } },
        { "subtract, translucent target", "SubtractBlendingModeTechnique",   { 0.3f, 0.3f, 0.3f, 0.5f }, grey (0.8f), { 0.4f, 0.4f, 0.4f, 1.0f } },
        // Linear burn weighs by both alphas: straight 0.6 at half alpha over 0.5 is half the burn
        // (0.1) and half the target; opaque 0.5 over straight white at half alpha is half the burn
        // (0.5) and half the source.
        { "linear burn, translucent source", "LinearBurnBlendingModeTechnique", grey (0.5f), { 0.3f, 0.3f, 0.3f, 0.5f }, grey (0.3f) },
        { "linear burn, translucent target", "LinearBurnBlendingModeTechnique", { 0.5f, 0.5f, 0.5f, 0.5f }, grey (0.5f), grey (0.5f) },
        { "hard mix, translucent",      "HardMixBlendingModeTechnique",      grey (1.0f), { 0.3f, 0.3f, 0.3f, 0.5f }, grey (1.0f) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto technique = test::makeTestObject<BlendingModeTechnique> (c.technique);
        ASSERT_NE (technique, nullptr);
        expectColour (compute (*technique, { 0.25f, -0.5f }, c.target, c.source), c.expected, 1.0e-3f);
    }
}

TEST_F (PalvoSDKBlendShaderGpuTest, TheShaderTechniquesGiveOneLayerWhereTheOtherIsTransparent)
{
    const glm::vec4 target (0.2f, 0.3f, 0.1f, 0.5f), source (0.4f, 0.1f, 0.3f, 0.6f);

    // Every formula but alpha's, which overrides the interface's compute as a whole.
    for (auto* name : { "DarkenBlendingModeTechnique", "ColorBurnBlendingModeTechnique", "HueBlendingModeTechnique",
                        "VividLightBlendingModeTechnique", "DivideBlendingModeTechnique" })
    {
        SCOPED_TRACE (name);
        auto technique = test::makeTestObject<BlendingModeTechnique> (name);
        ASSERT_NE (technique, nullptr);
        expectColour (compute (*technique, {}, glm::vec4 (0.0f), source), source);
        expectColour (compute (*technique, {}, target, glm::vec4 (0.0f)), target);
    }
}

//==============================================================================
TEST_F (PalvoSDKBlendShaderGpuTest, EachBlendShaderWritesTheColourInTheFormItsTechniqueNeeds)
{
    const glm::vec4 red (1.0f, 0.0f, 0.0f, 0.5f);
    const glm::vec4 premultiplied (0.5f, 0.0f, 0.0f, 0.5f);

    expectColour (drawBlendShader ("StraightBlendFragmentShader", red)[0], red);
    expectColour (drawBlendShader ("AlphaPremulBlendFragmentShader", red)[0], premultiplied);

    const auto multiply = drawBlendShader ("MultiplyBlendFragmentShader", red, SecondSource::read);
    expectColour (multiply[0], premultiplied);
    expectColour (multiply[1], { 1.0f, 0.5f, 0.5f, 0.5f });

    const auto screen = drawBlendShader ("ScreenBlendFragmentShader", red, SecondSource::read);
    expectColour (screen[0], premultiplied);
    expectColour (screen[1], { 0.5f, 1.0f, 1.0f, 1.0f });

    // No clamping: a component above 1 reaches a float target as it is, and the screen factor
    // stops at 0.
    expectColour (drawBlendShader ("StraightBlendFragmentShader", { 1.5f, 0.25f, 2.0f, 1.0f })[0], { 1.5f, 0.25f, 2.0f, 1.0f });
    expectColour (drawBlendShader ("ScreenBlendFragmentShader", { 1.5f, 0.25f, 2.0f, 1.0f }, SecondSource::read)[1], { 0.0f, 0.75f, 0.0f, 1.0f });
}

TEST_F (PalvoSDKBlendShaderGpuTest, TheDissolveShaderDrawsOpaqueOrNothingWithTheColoursAlphaAsProbability)
{
    auto shader = test::makeTestObject<BlendFragmentShader> ("DissolveBlendFragmentShader");
    ASSERT_NE (shader, nullptr);
    shader->colorShader.set (colour.get(), false);

    const auto count = [&] (float alpha)
    {
        colour->set ({ 0.25f, 0.5f, 0.75f, alpha });
        const auto pixels = draw (*shader, 32, 1);
        int opaque = 0;
        for (auto& p : pixels.empty() ? Pixels() : pixels[0])
        {
            if (p.a == 0.0f)
                expectColour (p, glm::vec4 (0.0f));
            else
            {
                expectColour (p, { 0.25f, 0.5f, 0.75f, 1.0f });
                ++opaque;
            }
        }
        return pixels.empty() ? -1 : opaque;
    };

    EXPECT_EQ (count (0.0f), 0);
    EXPECT_EQ (count (1.0f), 32 * 32);
    const auto half = count (0.5f);
    EXPECT_GT (half, 32 * 32 / 4);
    EXPECT_LT (half, 32 * 32 * 3 / 4);
}

TEST_F (PalvoSDKBlendShaderGpuTest, TheAttributesCarryTheTextureCoordinateWithItsDerivativesAndModifiersRunInOrderAfterTheColour)
{
    auto shader = test::makeTestObject<BlendFragmentShader> ("StraightBlendFragmentShader");
    ASSERT_NE (shader, nullptr);
    shader->colorShader.set (colour.get(), false);

    // Over 4 x 4 pixels the coordinate grows a quarter a pixel; the y derivative is carried negated.
    colour->op.setValue (1);
    const auto pixels = draw (*shader, 4, 1);
    ASSERT_EQ (pixels.size(), 1u);
    expectColour (pixels[0][0], { 0.125f, 0.125f, 0.25f, -0.25f });
    expectColour (pixels[0][15], { 0.875f, 0.875f, 0.25f, -0.25f });

    auto first = test::makeTestObject<BlendShaderGpuModifier> ("BlendShaderGpuModifier");
    auto second = test::makeTestObject<BlendShaderGpuModifier> ("BlendShaderGpuModifier");
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    first->scale.setValue (2.0);
    second->scale.setValue (1.0);
    second->offset.setValue (0.25);

    // (r, g, b) = (0.1, 0.2, 0.3): the first gives (0.4, 0.6, 0.2), the second then (0.85, 0.45, 0.65).
    shader->fragmentModifiers.set ({ first.get(), second.get() }, false);
    colour->set ({ 0.1f, 0.2f, 0.3f, 1.0f });
    const auto modified = draw (*shader, 1);
    ASSERT_EQ (modified.size(), 2u);
    expectColour (modified[0][0], { 0.85f, 0.45f, 0.65f, 1.0f });

    shader->fragmentModifiers.set ({ second.get(), first.get() }, false);
    const auto reversed = draw (*shader, 1);
    ASSERT_EQ (reversed.size(), 2u);
    expectColour (reversed[0][0], { 1.1f, 0.7f, 0.9f, 1.0f });
}

TEST_F (PalvoSDKBlendShaderGpuTest, TheCustomShaderReadsThePreviousTargetAtTheFragmentsOwnPixelTopRowFirst)
{
    auto technique = test::makeTestObject<ShaderBlendingModeTechnique> ("BlendShaderGpuTargetTechnique");
    auto uv = test::makeTestObject<zek::Object> ("UVTexture");
    ASSERT_NE (technique, nullptr);
    ASSERT_NE (uv, nullptr);

    auto* shader = dynamic_cast<CustomBlendFragmentShader*> (technique->getFragmentShader());
    ASSERT_NE (shader, nullptr);
    shader->colorShader.set (colour.get(), false);
    shader->previousTarget.set (dynamic_cast<Texture*> (uv.get()), false);
    colour->set ({ 0.3f, 0.3f, 0.3f, 1.0f });

    // The bottom-left pixel (read first) lies at v = 7/8 of a target whose v runs down from the top.
    const auto pixels = draw (*shader, 4, 1);
    ASSERT_EQ (pixels.size(), 1u);
    expectColour (pixels[0][0], { 0.125f, 0.875f, 1.0f, 1.0f });
    expectColour (pixels[0][3], { 0.875f, 0.875f, 1.0f, 1.0f });
    expectColour (pixels[0][12], { 0.125f, 0.125f, 1.0f, 1.0f });
}

//==============================================================================
TEST_F (PalvoSDKBlendShaderGpuTest, ShaderTechniqueDrawsIntoAFrameBufferBlendWithWhatItHeldBeforeEachDraw)
{
    auto* target = makeTarget (4, 4, graphics::PixelType::hdr32Bits, false);
    ASSERT_NE (target, nullptr);
    auto technique = test::makeTestObject<ShaderBlendingModeTechnique> ("DarkenBlendingModeTechnique");
    ASSERT_NE (technique, nullptr);

    auto& gl = gpu->native->getFunctionTable().gl();
    ASSERT_TRUE (target->bind());
    gl.ClearColor (0.6f, 0.6f, 0.6f, 1.0f);
    gl.Clear (GL_COLOR_BUFFER_BIT);

    const auto darken = [&] (glm::vec4 source) { drawThroughTechnique (*technique, target, source); };

    // 0.3 over 0.6 leaves 0.3; 0.5 then sees that 0.3 (0.5 if it saw the cleared target again); half
    // a 0.1 over it is min(0.05, 0.15) plus the target's uncovered half, 0.15.
    darken ({ 0.3f, 0.3f, 0.3f, 1.0f });
    auto* snapshot = technique->getSnapshot();
    ASSERT_NE (snapshot, nullptr);
    darken ({ 0.5f, 0.5f, 0.5f, 1.0f });
    darken ({ 0.1f, 0.1f, 0.1f, 0.5f });
    EXPECT_EQ (technique->getSnapshot(), snapshot);
    target->unbind();

    const auto pixels = readTarget (*target);
    ASSERT_EQ (pixels.size(), 16u);

    for (auto& p : pixels)
        expectColour (p, { 0.2f, 0.2f, 0.2f, 1.0f }, 1.0e-4f);

    technique->releaseContextObjects (*gpu->context);
    EXPECT_EQ (technique->getSnapshot(), nullptr);
    gpu->context->releaseFrameBuffer (target);
}

TEST_F (PalvoSDKBlendShaderGpuTest, EachFragmentOfAShaderTechniqueReadsItsOwnPixelOfTheSnapshot)
{
    auto* target = makeTarget (8, 8, graphics::PixelType::hdr32Bits, true);
    ASSERT_NE (target, nullptr);
    auto technique = test::makeTestObject<ShaderBlendingModeTechnique> ("DarkenBlendingModeTechnique");
    ASSERT_NE (technique, nullptr);

    // Grey, with a red block of 3 x 2 pixels off the centre; darkening with white keeps every pixel.
    auto& gl = gpu->native->getFunctionTable().gl();
    ASSERT_TRUE (target->bind());
    gl.ClearColor (0.25f, 0.25f, 0.25f, 1.0f);
    gl.Clear (GL_COLOR_BUFFER_BIT);
    gl.Enable (GL_SCISSOR_TEST);
    gl.Scissor (1, 5, 3, 2);
    gl.ClearColor (1.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear (GL_COLOR_BUFFER_BIT);
    gl.Disable (GL_SCISSOR_TEST);

    const auto held = readTarget (*target);
    ASSERT_EQ (held.size(), 64u);
    drawThroughTechnique (*technique, target, { 1.0f, 1.0f, 1.0f, 1.0f });
    target->unbind();

    const auto darkened = readTarget (*target);
    ASSERT_EQ (darkened.size(), held.size());
    for (size_t i = 0; i < held.size(); ++i)
        expectColour (darkened[i], held[i], 1.0e-4f);

    technique->releaseContextObjects (*gpu->context);
    gpu->context->releaseFrameBuffer (target);
}

TEST_F (PalvoSDKBlendShaderGpuTest, TheStandardResourcesGiveTheirShaderTechniquesSnapshotsBackWhenTheyRelease)
{
    auto* target = makeTarget (8, 8, graphics::PixelType::clamped8Bits, false);
    ASSERT_NE (target, nullptr);
    auto& pool = gpu->context->getFrameBufferPool();
    const auto inUse = pool.getNumInUse();

    GraphicsStandardResources resources;
    ASSERT_TRUE (resources.initialize (*gpu->context));
    auto* technique = dynamic_cast<ShaderBlendingModeTechnique*> (resources.getBlendingModeTechnique (BlendingMode::hue));
    ASSERT_NE (technique, nullptr);
    technique->apply (*gpu->context, target);
    technique->finish (*gpu->context);
    ASSERT_NE (technique->getSnapshot(), nullptr);
    EXPECT_EQ (pool.getNumInUse(), inUse + 1);

    resources.release (*gpu->context);
    EXPECT_EQ (pool.getNumInUse(), inUse);
    gpu->context->releaseFrameBuffer (target);
}

TEST_F (PalvoSDKBlendShaderGpuTest, AShaderTechniqueDrawIntoTheDefaultTargetBeforeAnySnapshotBlendsOverTransparentBlack)
{
    auto technique = test::makeTestObject<ShaderBlendingModeTechnique> ("DarkenBlendingModeTechnique");
    ASSERT_NE (technique, nullptr);
    technique->apply (*gpu->context, nullptr);
    auto* shader = technique->getFragmentShader();
    shader->colorShader.set (colour.get(), false);
    colour->set ({ 0.8f, 0.7f, 0.9f, 1.0f });

    // Darkening over what the target really holds (0.6) would give 0.6: the shader sees nothing there.
    const auto pixels = draw (*shader, 2, 1, GL_RGBA32F, glm::vec4 (0.6f, 0.6f, 0.6f, 1.0f));
    ASSERT_EQ (pixels.size(), 1u);
    expectColour (pixels[0][0], { 0.8f, 0.7f, 0.9f, 1.0f });
    technique->finish (*gpu->context);
}

//==============================================================================
TEST_F (PalvoSDKBlendShaderGpuTest, TheReplaceAndNativeTechniquesWriteTheirModesPixelsOverWhatTheTargetHeld)
{
    struct Case
    {
        const char* name;
        const char* technique;
        GLenum format;
        glm::vec4 clear, colour, expected;
        float tolerance;
    };

    const float byte = 1.0f / 255.0f;
    const Case cases[] =
    {
        // Into the default frame buffer (none given) replacing writes premultiplied: 128, 0, 0, 128.
        { "replace", "ReplaceBlendingModeTechnique", GL_RGBA8, { 0.2f, 0.4f, 0.6f, 1.0f }, { 1.0f, 0.0f, 0.0f, 0.5f },
          { 128.0f * byte, 0.0f, 0.0f, 128.0f * byte }, 1.01f * byte },
        { "normal over opaque black", "NormalBlendingModeTechnique", GL_RGBA8, { 0.0f, 0.0f, 0.0f, 1.0f }, { 1.0f, 1.0f, 1.0f, 0.25f },
          { 64.0f * byte, 64.0f * byte, 64.0f * byte, 1.0f }, 1.01f * byte },
        { "linear dodge unclamped", "LinearDodgeBlendingModeTechnique", GL_RGBA32F, { 0.75f, 0.75f, 0.75f, 1.0f }, { 0.5f, 0.5f, 0.5f, 1.0f },
          { 1.25f, 1.25f, 1.25f, 1.0f }, 1.0e-3f },
        { "multiply over opaque", "MultiplyBlendingModeTechnique", GL_RGBA32F, { 0.8f, 0.8f, 0.8f, 1.0f }, { 0.5f, 0.5f, 0.5f, 1.0f },
          { 0.4f, 0.4f, 0.4f, 1.0f }, 1.0e-3f },
        { "multiply over transparent", "MultiplyBlendingModeTechnique", GL_RGBA32F, glm::vec4 (0.0f), { 0.5f, 0.5f, 0.5f, 1.0f },
          { 0.5f, 0.5f, 0.5f, 1.0f }, 1.0e-3f },
        { "screen", "ScreenBlendingModeTechnique", GL_RGBA32F, { 0.5f, 0.5f, 0.5f, 1.0f }, { 0.5f, 0.5f, 0.5f, 1.0f },
          { 0.75f, 0.75f, 0.75f, 1.0f }, 1.0e-3f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto technique = test::makeTestObject<BlendingModeTechnique> (c.technique);
        ASSERT_NE (technique, nullptr);

        technique->apply (*gpu->context, nullptr);
        auto* shader = technique->getFragmentShader();
        ASSERT_NE (shader, nullptr);
        shader->colorShader.set (colour.get(), false);
        colour->set (c.colour);

        const auto pixels = draw (*shader, 2, 1, c.format, c.clear, [&] { technique->apply (*gpu->context, nullptr); });
        ASSERT_EQ (pixels.size(), 1u);
        expectColour (pixels[0][0], c.expected, c.tolerance);
        expectColour (pixels[0][3], c.expected, c.tolerance);

        technique->finish (*gpu->context);
        shader->colorShader.set (nullptr, false);
    }
}

TEST_F (PalvoSDKBlendShaderGpuTest, DissolvingWritesTheOpaqueColourOrLeavesTheTargetNeverAMix)
{
    auto technique = test::makeTestObject<BlendingModeTechnique> ("DissolveBlendingModeTechnique");
    ASSERT_NE (technique, nullptr);
    technique->apply (*gpu->context, nullptr);
    auto* shader = technique->getFragmentShader();
    ASSERT_NE (shader, nullptr);
    shader->colorShader.set (colour.get(), false);
    colour->set ({ 0.9f, 0.1f, 0.3f, 0.5f });

    const glm::vec4 held (0.2f, 0.4f, 0.6f, 1.0f);
    const auto pixels = draw (*shader, 16, 1, GL_RGBA32F, held, [&] { technique->apply (*gpu->context, nullptr); });
    ASSERT_EQ (pixels.size(), 1u);

    int drawn = 0;
    for (auto& p : pixels[0])
    {
        if (std::abs (p.r - held.r) < 1.0e-5f)
            expectColour (p, held);
        else
        {
            expectColour (p, { 0.9f, 0.1f, 0.3f, 1.0f });
            ++drawn;
        }
    }

    EXPECT_GT (drawn, 0);
    EXPECT_LT (drawn, 16 * 16);
}

} // namespace
} // namespace palvo
