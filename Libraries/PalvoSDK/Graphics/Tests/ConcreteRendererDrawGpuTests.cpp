// The concrete renderer's draw path on a real context (EGL surfaceless, llvmpipe): draws go through
// the blending technique of the current mode into a frame buffer the test binds, and are read back.

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/BlendingMode/BlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingModeTechnique.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryPrimitive.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Tests/ColorShaderProbeFixture.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/DepthPixelType.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/GeometryType.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "Graphics/Type/PrimitiveType.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/BufferArray.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <map>
#include <memory>
#include <vector>

namespace palvo
{
namespace
{

//==============================================================================
// A colour shader of one uniform straight-alpha colour, and one whose snippet does not compile.
const char* const concreteDrawBrokenSource = R"(#include "FragmentColorShader.pglsl"
struct ConcreteDrawGpuBroken : FragmentColorShader
{
  vec4 compute(const in FragmentAttributes attributes)
  {
    return undeclaredColour;
  }
};
)";

/** A colour shader that shows the fragment's texture coordinate: (u, v, 0, 1). */
const char* const concreteDrawTexCoordSource = R"(#include "FragmentColorShader.pglsl"
struct ConcreteDrawGpuTexCoord : FragmentColorShader
{
  vec4 compute(const in FragmentAttributes attributes)
  {
    return vec4(attributes.coordinates[2].xy / attributes.coordinates[2].z, 0.0, 1.0);
  }
};
)";

// Empty on the C++ side: the colour comes from the shader source its class carries. A separate
// type is still needed so that it can have a class of its own to register.
class ConcreteDrawGpuTexCoord : public FragmentColorShader {};

// Ties the C++ type to its shader text. The fixture registers it by name before an object is made,
// because makeTestObject looks it up under that name.
class ConcreteDrawGpuTexCoordClass : public test::PglslTestClassOf<ConcreteDrawGpuTexCoord, ConcreteDrawGpuTexCoordClass>
{
public:
    ConcreteDrawGpuTexCoordClass()
        : PglslTestClassOf ({ "FragmentColorShader", false }, "shaderSourceCode", concreteDrawTexCoordSource) {}
};

// Can be created and can open a draw like any other colour shader; the undeclared name in its
// source fails later, when a draw call needs the program.
class ConcreteDrawGpuBroken : public FragmentColorShader {};

class ConcreteDrawGpuBrokenClass : public test::PglslTestClassOf<ConcreteDrawGpuBroken, ConcreteDrawGpuBrokenClass>
{
public:
    ConcreteDrawGpuBrokenClass()
        : PglslTestClassOf ({ "FragmentColorShader", false }, "shaderSourceCode", concreteDrawBrokenSource) {}
};

/** A colour shader that writes the fragment's depth itself: its class says so. */
class ConcreteDrawGpuDepthWriter : public FragmentColorShader {};

// The source is the plain uniform-colour one and writes no depth. What counts is the attribute
// declared below, since the renderer's choice of colour shader is read from an open draw in which
// nothing is drawn.
class ConcreteDrawGpuDepthWriterClass : public test::PglslTestClassOf<ConcreteDrawGpuDepthWriter, ConcreteDrawGpuDepthWriterClass>
{
public:
    ConcreteDrawGpuDepthWriterClass()
        : PglslTestClassOf ({ "FragmentColorShader", false }, "shaderSourceCode", test::uniformColourTestShaderSource) {}

    void declareAttributes (zek::ExecutionContext& context) override
    {
        // The base's declarations come first so that the class keeps them; the flag is added to
        // them, not put in their place.
        PglslTestClassOf::declareAttributes (context);
        declareAttribute ("customFragDepth", zek::makeState (true));
    }
};

/** A transform-feedback target as the context takes them: a weak pointer to the receiving array first. */
class ConcreteDrawCaptureTarget : public zek::Object
{
public:
    // Parents the pointer to the target, as the probe and colour shader objects do with their
    // variables.
    ConcreteDrawCaptureTarget()     { array.setParent (this); }
    zek::WeakPointer<zek::BufferArray> array;
};

// Exposes the array pointer as a variable of the class, which is how the target carries its
// receiving array in the object model.
class ConcreteDrawCaptureTargetClass : public zek::CppClassOf<ConcreteDrawCaptureTarget, ConcreteDrawCaptureTargetClass>
{
public:
    ConcreteDrawCaptureTargetClass()
        : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ConcreteDrawCaptureTarget, array, "WeakPointer(BufferArray)", false) } }) {}
};

/** A context that plays the captures (states 0 stopped, 1 capturing, 2 paused) and records the
    calls the renderer makes of them, of program binds and of draws, in order, instead of making them. */
class ConcreteDrawCaptureSpyContext : public graphics::GLGraphicsContext
{
public:
    using GLGraphicsContext::GLGraphicsContext;

    // A target not seen before gets a fresh entry of 0 from the map, so every capture starts out
    // as stopped without any setup.
    juce::uint32 getTransformFeedbackState (zek::Object& target) override    { return states[&target]; }

    // Logs the geometry type along with the name, so a test can check how the pushed primitive
    // type was translated. The third argument is ignored.
    bool beginTransformFeedback (zek::Object& target, int geometryType, bool) override
    {
        calls.add ("begin " + nameOf (target) + " " + juce::String (geometryType));
        states[&target] = 1;
        return true;
    }

    bool pauseTransformFeedback (zek::Object& target) override
    {
        // Logged before the refusal is looked at, so a refused pause still shows up in the calls.
        calls.add ("pause " + nameOf (target));
        // The state stays at 1 on a refusal: the capture still counts as running, and the renderer
        // will try to pause it again at its next activation.
        if (refusePause)
            return false;
        states[&target] = 2;
        return true;
    }

    bool resumeTransformFeedback (zek::Object& target) override
    {
        calls.add ("resume " + nameOf (target));
        states[&target] = 1;
        return true;
    }

    bool endTransformFeedback (zek::Object& target) override
    {
        calls.add ("end " + nameOf (target));
        states[&target] = 0;
        return true;
    }

    // Reports success without binding anything. The log text tells two things apart: whether a
    // capture target was handed over, and whether the fragment stage was left out, which is how a
    // capturing draw without rasterised colour shows itself.
    bool useProgram (graphics::VertexShader*, graphics::GeometryShader*, graphics::FragmentShader* fragment,
                     zek::Object* captureTarget, zek::Object*) override
    {
        calls.add (juce::String ("program") + (captureTarget != nullptr ? " capturing" : "") + (fragment == nullptr ? " without fragment" : ""));
        return true;
    }

    // Logs a bare word, so tests compare where draws fall between the capture calls and not what
    // they draw.
    bool drawElements (zek::Object&, int, zek::Buffer&, int, int, int) override
    {
        calls.add ("draw");
        return true;
    }

    // Both maps are keyed by the target's address, so the targets must outlive the spy's use of
    // them. A target without an entry in names is logged with an empty name.
    std::map<zek::Object*, juce::uint32> states;
    std::map<zek::Object*, juce::String> names;
    juce::StringArray calls;
    // While set, pauseTransformFeedback logs its call and fails; a test can switch it on and off
    // between draws.
    bool refusePause = false;

private:
    juce::String nameOf (zek::Object& target)  { return names[&target]; }
};

//==============================================================================
/** The SDK with the test's colour shaders, a surfaceless context whose programs write "color0" and
    "color1" (the native techniques' dual-source outputs), its standard resources, and a square
    colour target of the test's own, bound, with the frame's default state (primitive restart at the
    standard meshes' run marker). */
class PalvoSDKConcreteRendererDraw : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        // A fatal failure inside the helper would leave just the helper, so the macro is what
        // stops the set-up here. Classes have to be registered at this point, before objects are
        // made from their names below.
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("ConcreteRendererDrawGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<test::UniformColourTestShaderClass> ("UniformColourTestShader"),
            zek::registerClass<ConcreteDrawGpuBrokenClass> ("ConcreteDrawGpuBroken"),
            zek::registerClass<ConcreteDrawCaptureTargetClass> ("ConcreteDrawCaptureTarget"),
            zek::registerClass<ConcreteDrawGpuDepthWriterClass> ("ConcreteDrawGpuDepthWriter"),
            zek::registerClass<ConcreteDrawGpuTexCoordClass> ("ConcreteDrawGpuTexCoord"),
        }, "ConcreteRendererDrawGpu", juce::StringArray { "color0", "color1" }));

        // The resources hold the blending techniques and standard meshes the renderer draws with,
        // and they need the running context to initialise. The render state is reset after that,
        // so each test starts from the frame's defaults.
        resources = std::make_unique<GraphicsStandardResources>();
        ASSERT_TRUE (resources->initialize (*gpu->context));
        gpu->context->resetRenderState();

        colour = test::makeTestObject<test::UniformColourTestShader> ("UniformColourTestShader");
        ASSERT_NE (colour, nullptr);
        // Opaque red by default: coveredPixels counts alpha above half, so a draw has to leave a
        // high alpha to be seen.
        colour->set ({ 1.0f, 0.0f, 0.0f, 1.0f });
        makeTarget (16, GL_RGBA8);
    }

    // Runs in reverse order of need: the target and the resources are released while the context
    // still exists, and the context goes last. The null checks are there because tear-down also
    // runs after a set-up that stopped half-way.
    void TearDown() override
    {
        releaseTarget();
        colour.reset();

        if (resources != nullptr && gpu != nullptr)
            resources->release (*gpu->context);

        resources.reset();
        stopShaderGpu();
    }

    GladGLContext& gl()     { return gpu->native->getFunctionTable().gl(); }

    // Each renderer starts with empty stacks, so a mode or matrix pushed in one case cannot reach
    // the next. Without the standard resources there would be no technique to draw with. Helper
    // recording is off, so draws are not also recorded as helpers.
    std::unique_ptr<ConcreteGraphicsRenderer> makeRenderer (bool preloadOnly = false)
    {
        auto renderer = ConcreteGraphicsRenderer::create (*gpu->context, preloadOnly);
        renderer->setStandardResources (resources.get());
        renderer->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::never);
        return renderer;
    }

    /** A size x size colour target of internalFormat, bound, covered by the viewport, cleared to
        transparent black. */
    void makeTarget (int newSize, GLenum internalFormat)
    {
        // Lets a test change size or format at will: the fixture's own 16 x 16 target is dropped
        // when a test asks for another.
        releaseTarget();
        size = newSize;
        gl().GenTextures (1, &texture);
        gl().BindTexture (GL_TEXTURE_2D, texture);
        gl().TexImage2D (GL_TEXTURE_2D, 0, (GLint) internalFormat, size, size, 0, GL_RGBA, GL_FLOAT, nullptr);
        gl().GenFramebuffers (1, &frameBuffer);
        gl().BindFramebuffer (GL_FRAMEBUFFER, frameBuffer);
        gl().FramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        // The viewport has to follow the new size; with the old one, a draw meant to fill the
        // target would cover another area.
        gpu->context->setViewport ({ 0, 0, size, size });
        // Storage allocated from a null pointer has undefined contents, so it is cleared before
        // anything is counted in it.
        clear (glm::vec4 (0.0f));
    }

    void releaseTarget()
    {
        // A zero name means there is no target yet, which is the case at the first makeTarget. The
        // second check covers a tear-down without a context.
        if (frameBuffer == 0 || gpu == nullptr)
            return;

        gl().BindFramebuffer (GL_FRAMEBUFFER, 0);
        gl().DeleteFramebuffers (1, &frameBuffer);
        gl().DeleteTextures (1, &texture);
        frameBuffer = texture = 0;
    }

    void clear (glm::vec4 value)
    {
        gl().ClearColor (value.r, value.g, value.b, value.a);
        gl().Clear (GL_COLOR_BUFFER_BIT);
    }

    /** The pixels, rows bottom first. */
    std::vector<glm::vec4> readPixels()
    {
        // Reads from the frame buffer that is bound at the moment. Reading as float gives values
        // from 0 to 1 for the 8-bit format and unclamped ones for the float format.
        std::vector<glm::vec4> pixels ((size_t) (size * size));
        gl().ReadPixels (0, 0, size, size, GL_RGBA, GL_FLOAT, pixels.data());
        return pixels;
    }

    /** The pixels whose alpha is above half, as (column, row from the top). */
    std::vector<glm::ivec2> coveredPixels()
    {
        const auto pixels = readPixels();
        std::vector<glm::ivec2> covered;

        // Rows are walked from the bottom up, and y is flipped as it is stored: with size 16,
        // read-back row 11 becomes 16 - 1 - 11 = 4 from the top. The order of the list is fixed,
        // so two draws can be compared as whole vectors.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (pixels[(size_t) (y * size + x)].a > 0.5f)
                    covered.push_back ({ x, size - 1 - y });

        return covered;
    }

    int countCovered()      { return (int) coveredPixels().size(); }

    // Asks the driver for the bound program, so a bind is noticed even when nothing was drawn.
    GLint getProgram()
    {
        GLint program = 0;
        gl().GetIntegerv (GL_CURRENT_PROGRAM, &program);
        return program;
    }

    /** Draws with shader through the renderer: the current mode's technique, then whatever draw does. */
    template <typename DrawFunction>
    void drawWith (ConcreteGraphicsRenderer& renderer, FragmentColorShader& shader, DrawFunction&& draw)
    {
        // If the draw cannot be opened, the assertion leaves this function before draw runs, and
        // endDraw is not called for a draw that never began.
        ASSERT_TRUE (renderer.beginDraw (&shader, nullptr));
        draw();
        renderer.endDraw();
    }

    std::unique_ptr<GraphicsStandardResources> resources;
    std::unique_ptr<test::UniformColourTestShader> colour;
    // Zero stands for no object, as in GL itself, and releaseTarget puts both back to it.
    GLuint texture = 0, frameBuffer = 0;
    int size = 0;
};

//==============================================================================
TEST_F (PalvoSDKConcreteRendererDraw, AQuadTakesItsPixelsFromTheTechniqueOfTheCurrentBlendingMode)
{
    struct Case
    {
        const char* name;
        int mode;   // replace when the stack is left empty
        GLenum format;
        glm::vec4 clear, colour, expected;
        float tolerance;
    };

    // One step of an 8-bit channel. Tolerances of just over one step allow either rounding: 0.5 *
    // 255 = 127.5 may be stored as 127 or 128.
    const float byte = 1.0f / 255.0f;
    // Worked by hand: normal gives 0.25 * 255 = 63.75, stored as 64, with alpha 0.25 + 0.75 = 1.
    // Multiply gives 0.8 * 0.5 = 0.4, but over a transparent backdrop the source's 0.5 comes
    // through. Screen gives 1 - 0.5 * 0.5 = 0.75. Linear dodge reaches 0.75 + 0.5 = 1.25, which
    // needs a float target to survive.
    const Case cases[] =
    {
        { "replace (the empty stack) premultiplies", -1, GL_RGBA8, { 0.2f, 0.4f, 0.6f, 1.0f }, { 1.0f, 0.0f, 0.0f, 0.5f },
          { 128.0f * byte, 0.0f, 0.0f, 128.0f * byte }, 1.01f * byte },
        { "normal over opaque black", BlendingMode::normal, GL_RGBA8, { 0.0f, 0.0f, 0.0f, 1.0f }, { 1.0f, 1.0f, 1.0f, 0.25f },
          { 64.0f * byte, 64.0f * byte, 64.0f * byte, 1.0f }, 1.01f * byte },
        { "pass-through draws as normal", BlendingMode::passThrough, GL_RGBA8, { 0.0f, 0.0f, 0.0f, 1.0f }, { 1.0f, 1.0f, 1.0f, 0.25f },
          { 64.0f * byte, 64.0f * byte, 64.0f * byte, 1.0f }, 1.01f * byte },
        { "linear dodge unclamped", BlendingMode::linearDodge, GL_RGBA32F, { 0.75f, 0.75f, 0.75f, 1.0f }, { 0.5f, 0.5f, 0.5f, 1.0f },
          { 1.25f, 1.25f, 1.25f, 1.0f }, 1.0e-3f },
        { "multiply over opaque", BlendingMode::multiply, GL_RGBA32F, { 0.8f, 0.8f, 0.8f, 1.0f }, { 0.5f, 0.5f, 0.5f, 1.0f },
          { 0.4f, 0.4f, 0.4f, 1.0f }, 1.0e-3f },
        { "multiply over transparent", BlendingMode::multiply, GL_RGBA32F, glm::vec4 (0.0f), { 0.5f, 0.5f, 0.5f, 1.0f },
          { 0.5f, 0.5f, 0.5f, 1.0f }, 1.0e-3f },
        { "screen", BlendingMode::screen, GL_RGBA32F, { 0.5f, 0.5f, 0.5f, 1.0f }, { 0.5f, 0.5f, 0.5f, 1.0f },
          { 0.75f, 0.75f, 0.75f, 1.0f }, 1.0e-3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // One collector per case, so a driver error is reported under the name of the mode that
        // caused it.
        graphics::test::ReportCollector reports;
        makeTarget (4, c.format);
        clear (c.clear);
        colour->set (c.colour);

        auto renderer = makeRenderer();
        if (c.mode >= 0)
            renderer->pushBlendingMode (c.mode);

        drawWith (*renderer, *colour, [&] { renderer->drawQuad(); });
        EXPECT_FALSE (renderer->isDrawing());
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

        // The quad covers the whole target: every pixel has the mode's colour.
        const auto pixels = readPixels();
        // Three samples of the 4 x 4 target stand for the whole: the first pixel, the one at
        // column 1 of row 1, and the last.
        for (size_t i : { (size_t) 0, (size_t) 5, pixels.size() - 1 })
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR (pixels[i][k], c.expected[k], c.tolerance) << "pixel " << i << " component " << k;

        // The technique's blend shader lets go of the draw's colour shader.
        auto* technique = resources->getBlendingModeTechnique ((int) renderer->getBlendingMode());
        // The technique belongs to the shared resources and outlives the draw. A reference left in
        // it would go on naming a colour shader whose lifetime it does not control.
        ASSERT_NE (technique, nullptr);
        EXPECT_EQ (technique->getFragmentShader()->colorShader.get(), nullptr);
    }
}

TEST_F (PalvoSDKConcreteRendererDraw, AQuadCarriesItsTextureCoordinatesAcrossTheTarget)
{
    auto texCoord = test::makeTestObject<ConcreteDrawGpuTexCoord> ("ConcreteDrawGpuTexCoord");
    ASSERT_NE (texCoord, nullptr);
    // A float target is needed for the tolerance below: rounding to 8 bits may be off by half a
    // step, about 0.002, which is more than 0.001.
    makeTarget (4, GL_RGBA32F);
    auto renderer = makeRenderer();
    drawWith (*renderer, *texCoord, [&] { renderer->drawQuad(); });

    // The window runs from the top left with y down; the read-back's first row is the bottom one.
    const auto pixels = readPixels();
    ASSERT_EQ (pixels.size(), 16u);
    // Flips the row for the lookup: in a target of 4, row 0 from the top starts at index (4 - 1 -
    // 0) * 4 = 12.
    const auto at = [&] (int column, int rowFromTop) { return pixels[(size_t) ((size - 1 - rowFromTop) * size + column)]; };

    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
        {
            SCOPED_TRACE ("column " + std::to_string (column) + ", row " + std::to_string (row));
            // Coordinates are sampled at pixel centres: column 0 of 4 gives 0.5 / 4 = 0.125 and
            // column 3 gives 0.875, so 0 and 1 themselves never appear.
            EXPECT_NEAR (at (column, row).x, ((float) column + 0.5f) / (float) size, 1.0e-3f);
            EXPECT_NEAR (at (column, row).y, ((float) row + 0.5f) / (float) size, 1.0e-3f);
        }
}

TEST_F (PalvoSDKConcreteRendererDraw, AModeWithoutTechniqueOpensNoDrawAndDrawsNothing)
{
    auto renderer = makeRenderer();
    // The count of modes serves as a mode that has no technique; the assertion below makes sure of
    // that before the refusal is tested.
    renderer->pushBlendingMode (BlendingMode::numModes);
    ASSERT_EQ (resources->getBlendingModeTechnique ((int) renderer->getBlendingMode()), nullptr);

    EXPECT_FALSE (renderer->beginDraw (colour.get(), nullptr));
    EXPECT_FALSE (renderer->isDrawing());
    // A draw call outside an open draw has to be harmless, since a caller may go on drawing after
    // beginDraw refused.
    renderer->drawQuad();
    EXPECT_EQ (countCovered(), 0);
}

TEST_F (PalvoSDKConcreteRendererDraw, NoInstancesPublishZeroAndBindTheProgramButDrawNothing)
{
    auto renderer = makeRenderer();
    auto& grid = resources->getGrid1();
    // The grid's first primitive fills the target when drawn once, which gives the instance count
    // of 1 below a known pixel count.
    auto* strip = grid.primitives.getTypedElement (0);
    ASSERT_NE (strip, nullptr);

    drawWith (*renderer, *colour, [&]
    {
        gpu->native->getFunctionTable().useProgram (0);   // through the state cache, which the context consults
        renderer->drawElements (&grid, grid.bufferArray, strip->type.getValue(), strip->indexBuffer, 0);
        // The count is published even when it is 0, so shaders never see the number left by an
        // earlier draw.
        EXPECT_EQ (renderer->getGlobals().numRenderingInstances.getValue(), 0);
        EXPECT_NE (getProgram(), 0) << "the program is bound";
        EXPECT_EQ (countCovered(), 0);

        // The same call with one instance fills the target, which shows that the empty result
        // above came from the count and not from the mesh or the shader.
        renderer->drawElements (&grid, grid.bufferArray, strip->type.getValue(), strip->indexBuffer, 1);
        EXPECT_EQ (renderer->getGlobals().numRenderingInstances.getValue(), 1);
        EXPECT_EQ (countCovered(), size * size);
    });
}

TEST_F (PalvoSDKConcreteRendererDraw, APreloadingRendererBindsWithoutDrawingButItsFullFrameStillDraws)
{
    // A preloading renderer goes through the draw path far enough to have the program built and
    // bound, but issues no ordinary draws.
    auto renderer = makeRenderer (true);
    drawWith (*renderer, *colour, [&]
    {
        gpu->native->getFunctionTable().useProgram (0);   // through the state cache, which the context consults
        renderer->drawQuad();
        renderer->drawPoint (glm::vec3 (0.5f, 0.5f, 0.0f), 4.0f);
        auto& grid = resources->getGrid1();
        // This call comes last and asks for 0 instances, so 0 is the count still published once
        // the draw has ended.
        renderer->drawElements (&grid, grid.bufferArray, graphics::PrimitiveType::triangleStrip,
                                grid.primitives.getTypedElement (0)->indexBuffer, 0);
    });
    EXPECT_NE (getProgram(), 0) << "the program was bound";
    EXPECT_EQ (renderer->getGlobals().numRenderingInstances.getValue(), 0);
    EXPECT_EQ (countCovered(), 0);

    // The full frame takes a fragment shader as it is: the replace technique's, its colour plugged in by hand.
    auto* technique = resources->getBlendingModeTechnique (BlendingMode::replace);
    ASSERT_NE (technique, nullptr);
    auto* shader = technique->getFragmentShader();
    // There is no beginDraw here to plug the colour shader into the technique's blend shader, so
    // it is set by hand and taken out again after the draw, as endDraw would leave it.
    shader->colorShader.set (colour.get(), false);
    renderer->drawFullFrame (*shader);
    shader->colorShader.set (nullptr, false);
    EXPECT_EQ (countCovered(), size * size);
    EXPECT_EQ (renderer->getGlobals().numRenderingInstances.getValue(), 1);
}

TEST_F (PalvoSDKConcreteRendererDraw, APointOfNoSizeDrawsOnePixelAndEveryPointLeavesThePointSizeAtOne)
{
    auto renderer = makeRenderer();

    // Zero and negative sizes are both drawn as one pixel: GL accepts no point size of zero or
    // below.
    for (float pointSize : { 0.0f, -3.0f })
    {
        SCOPED_TRACE (pointSize);
        clear (glm::vec4 (0.0f));
        // Starts from a size of 5, so that the 1 read back afterwards must have been written by
        // the draw, and a size left in force would cover more than one pixel.
        gpu->context->setPointSize (5.0);
        // The point sits on a pixel centre, (8.5, 4.5) of 16, so it falls in column 8, row 4 from
        // the top without rounding either way.
        drawWith (*renderer, *colour, [&] { renderer->drawPoint (glm::vec3 (8.5f / 16.0f, 4.5f / 16.0f, 0.0f), pointSize); });

        EXPECT_EQ (coveredPixels(), (std::vector<glm::ivec2> { { 8, 4 } }));
        GLfloat current = 0.0f;
        gl().GetFloatv (GL_POINT_SIZE, &current);
        EXPECT_EQ (current, 1.0f);
    }

    // A size of 4 covers 4 x 4 pixels, and still leaves 1.
    clear (glm::vec4 (0.0f));
    // The centre of a 16-pixel target lies on a pixel corner, so a 4-pixel point reaches 2 pixels
    // to each side and covers 4 * 4 = 16.
    drawWith (*renderer, *colour, [&] { renderer->drawPoint (glm::vec3 (0.5f, 0.5f, 0.0f), 4.0f); });
    EXPECT_EQ (countCovered(), 16);
    GLfloat current = 0.0f;
    gl().GetFloatv (GL_POINT_SIZE, &current);
    EXPECT_EQ (current, 1.0f);
}

TEST_F (PalvoSDKConcreteRendererDraw, DrawnPointsLandWhereTheRenderersOwnMatricesPlaceThem)
{
    makeTarget (64, GL_RGBA8);
    auto renderer = makeRenderer();

    // Where the renderer's combined matrix puts p in window coordinates, as a pixel (column, row from the top).
    const auto expectedPixel = [&] (glm::vec3 p)
    {
        // Window coordinates run from 0 to 1 after the divide by w, with y down, so scaling by the
        // size and rounding down gives the pixel. The matrix is read when the lambda is called:
        // call it while the matrices of the draw are pushed.
        const auto window = renderer->getModelViewProjectionWindowMatrix() * glm::vec4 (p, 1.0f);
        return glm::ivec2 ((int) std::floor (window.x / window.w * (float) size), (int) std::floor (window.y / window.w * (float) size));
    };

    // Outside a camera: a window matrix that scales and moves, a point off the diagonal.
    renderer->pushWindowMatrix (glm::scale (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.1f, 0.2f, 0.0f)), glm::vec3 (0.5f, 0.25f, 1.0f)));
    const glm::vec3 flat (0.81f, 0.3f, 0.0f);
    const auto flatPixel = expectedPixel (flat);
    // Checks the helper against hand-worked numbers, because it uses the renderer's own matrix and
    // would otherwise agree with any mistake in it. Here 0.505 * 64 = 32.32 and 0.275 * 64 = 17.6,
    // rounded down.
    EXPECT_EQ (flatPixel, glm::ivec2 (32, 17)) << "(0.1 + 0.5 * 0.81, 0.2 + 0.25 * 0.3) of 64";
    drawWith (*renderer, *colour, [&] { renderer->drawPoint (flat, 1.0f); });
    EXPECT_EQ (coveredPixels(), std::vector<glm::ivec2> { flatPixel });
    // Popped before the camera case, so that the window matrix above does not move the second
    // point as well.
    renderer->popWindowMatrix();

    // Inside a camera: a perspective, a view that turns and moves back, a model that moves.
    clear (glm::vec4 (0.0f));
    const auto projection = glm::perspective (0.9f, 1.0f, 0.1f, 50.0f);
    const auto view = glm::rotate (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, -5.0f)), 0.3f, glm::vec3 (0.0f, 1.0f, 0.0f));
    // The camera's matrices are set first and take effect on entering; the model matrix is then
    // pushed inside the camera and popped before leaving it, keeping the stacks nested.
    renderer->setCamera (projection, view, nullptr);
    renderer->enterCamera();
    renderer->pushModelMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.2f, -0.1f, 0.0f)));
    const glm::vec3 deep (0.5f, 0.7f, -0.4f);
    const auto deepPixel = expectedPixel (deep);
    drawWith (*renderer, *colour, [&] { renderer->drawPoint (deep, 1.0f); });
    EXPECT_EQ (coveredPixels(), std::vector<glm::ivec2> { deepPixel });
    renderer->popModelMatrix();
    renderer->leaveCamera();
}

TEST_F (PalvoSDKConcreteRendererDraw, EachLayeredDrawMovesTheLaterDrawsTowardsTheNearPlaneByOneStep)
{
    // The window depth each draw publishes for a point at depth 0: 2.5e-5 nearer per advance, the
    // window matrix's own placement kept; helpers cleared, the draws start again at no offset.
    auto renderer = makeRenderer();
    renderer->pushWindowMatrix (glm::scale (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.1f, 0.2f, 0.0f)), glm::vec3 (0.5f, 0.25f, 1.0f)));
    const glm::vec4 point (0.3f, 0.4f, 0.0f, 1.0f);

    // The window matrix in the globals is written by a draw, so one point has to be drawn before
    // the matrix is read; advancing the offset alone would not show here.
    const auto publishedAfterDraw = [&]
    {
        drawWith (*renderer, *colour, [&] { renderer->drawPoint (glm::vec3 (point), 1.0f); });
        return renderer->getGlobals().window.getMatrix() * point;
    };

    const auto first = publishedAfterDraw();
    int advances = 0;

    // The counter carries on between rounds, so the offset is advanced by 1, 1 and then 3 more.
    // After five advances the expected depth change is 5 * -2.5e-5 = -1.25e-4.
    for (const int steps : { 1, 2, 5 })
    {
        for (; advances < steps; ++advances)
            renderer->advanceDepthOffset();

        SCOPED_TRACE (advances);
        const auto published = publishedAfterDraw();
        EXPECT_NEAR (published.z - first.z, -2.5e-5f * (float) advances, 1.0e-9f);
        EXPECT_FLOAT_EQ (published.x, first.x);
        EXPECT_FLOAT_EQ (published.y, first.y);
    }

    // Clearing the helpers puts the offset back to zero, so the published position is compared
    // exactly, without a tolerance.
    renderer->clearHelpers();
    EXPECT_EQ (publishedAfterDraw(), first);
    renderer->popWindowMatrix();
}

TEST_F (PalvoSDKConcreteRendererDraw, ShapesCoverTheAreaTheirPlacementSays)
{
    makeTarget (64, GL_RGBA8);
    auto renderer = makeRenderer();

    // A disc of radius 0.25 at the centre: pi 16 squared pixels, within 5 %.
    drawWith (*renderer, *colour, [&] { renderer->drawDisc (glm::vec3 (0.5f, 0.5f, 0.0f), 0.25f); });
    // The radius is 0.25 of 64 = 16 pixels, which makes about 804 pixels; 5 % leaves some 40 for
    // the stepped edge and the mesh's straight sides.
    const auto disc = juce::MathConstants<double>::pi * 16.0 * 16.0;
    EXPECT_NEAR ((double) countCovered(), disc, disc * 0.05);

    // A triangle with a zero edge draws nothing, not even a program bind; a whole one, half the target.
    clear (glm::vec4 (0.0f));
    drawWith (*renderer, *colour, [&]
    {
        gpu->native->getFunctionTable().useProgram (0);   // through the state cache, which the context consults
        // The two calls put the zero edge in different places: first the third corner equals the
        // first, then the second does. A check of just one edge would let the other through.
        renderer->drawTriangle (glm::vec3 (0.0f), glm::vec3 (1.0f, 0.0f, 0.0f), glm::vec3 (0.0f));
        renderer->drawTriangle (glm::vec3 (0.0f), glm::vec3 (0.0f), glm::vec3 (0.0f, 1.0f, 0.0f));
        // Read while the draw is still open, so a program bound by either triangle would show up
        // as a non-zero name.
        EXPECT_EQ (getProgram(), 0);
    });
    EXPECT_EQ (countCovered(), 0);
    drawWith (*renderer, *colour, [&] { renderer->drawTriangle (glm::vec3 (0.0f), glm::vec3 (1.0f, 0.0f, 0.0f), glm::vec3 (0.0f, 1.0f, 0.0f)); });
    // Half of 64 * 64 is 2048. The long edge runs through the pixels of the diagonal, which may
    // fall to either side, hence a tolerance of one row's worth.
    EXPECT_NEAR (countCovered(), size * size / 2, size);
    // Its corners: the origin (top left) in, the far corner (bottom right) out.
    const auto covered = coveredPixels();
    EXPECT_NE (std::find (covered.begin(), covered.end(), glm::ivec2 (0, 0)), covered.end());
    EXPECT_EQ (std::find (covered.begin(), covered.end(), glm::ivec2 (size - 1, size - 1)), covered.end());

    // A line from the top left corner to the right: the top row.
    clear (glm::vec4 (0.0f));
    // The y of 0.5 / 64 is the centre of the top row, which keeps the line clear of the border
    // between two rows.
    drawWith (*renderer, *colour, [&] { renderer->drawLine (glm::vec3 (0.0f, 0.5f / 64.0f, 0.0f), glm::vec3 (1.0f, 0.5f / 64.0f, 0.0f)); });
    const auto line = coveredPixels();
    // GL's line rules may leave out the pixel at the far end, so one missing pixel is accepted.
    EXPECT_GE ((int) line.size(), size - 1);
    for (const auto& pixel : line)
        EXPECT_EQ (pixel.y, 0);
}

TEST_F (PalvoSDKConcreteRendererDraw, AnArcDrawsItsAngleOnceAtMostAndNothingBackwards)
{
    makeTarget (64, GL_RGBA8);
    auto renderer = makeRenderer();
    // An axis of 0.375 is 24 pixels of 64, so around the centre at 32 the circle reaches from 8 to
    // 56.
    const glm::vec3 centre (0.5f, 0.5f, 0.0f), xAxis (0.375f, 0.0f, 0.0f), yAxis (0.0f, 0.375f, 0.0f);
    const auto twoPi = juce::MathConstants<float>::twoPi;

    const auto arcPixels = [&] (glm::vec3 x, glm::vec3 y, float start, float end)
    {
        clear (glm::vec4 (0.0f));
        drawWith (*renderer, *colour, [&] { renderer->drawArc (centre, x, y, start, end); });
        // Checked after every arc, including those that draw nothing: an early return must not
        // leave the modifier on the stack, where it would bend later draws.
        EXPECT_TRUE (renderer->getVertexModifiers().empty()) << "the arc's vertex modifier is popped";
        return coveredPixels();
    };

    // Empty, backward and pointless arcs are simply not drawn: an end at or before the start gives
    // no vertices, and with both axes zero there is no curve to place them on.
    EXPECT_TRUE (arcPixels (xAxis, yAxis, 1.0f, 1.0f).empty()) << "start = end: no vertex";
    EXPECT_TRUE (arcPixels (xAxis, yAxis, 2.0f, 1.0f).empty()) << "start > end";
    EXPECT_TRUE (arcPixels (glm::vec3 (0.0f), glm::vec3 (0.0f), 0.0f, twoPi).empty()) << "both axes zero";

    // The whole circle passes through its four extremes; twice round draws the same 360 vertices.
    const auto circle = arcPixels (xAxis, yAxis, 0.0f, twoPi);
    EXPECT_GT (circle.size(), (size_t) 100);
    // The extremes are 32 plus or minus 24 on each axis. One pixel of play is allowed, since a
    // vertex there falls on the border between pixels.
    for (auto extreme : { glm::ivec2 (56, 32), glm::ivec2 (32, 56), glm::ivec2 (8, 32), glm::ivec2 (32, 8) })
    {
        const bool near = std::any_of (circle.begin(), circle.end(), [extreme] (glm::ivec2 p)
                                       { return std::abs (p.x - extreme.x) <= 1 && std::abs (p.y - extreme.y) <= 1; });
        EXPECT_TRUE (near) << extreme.x << ", " << extreme.y;
    }
    // An angle beyond a full turn is cut to one turn. Comparing whole vectors works because
    // coveredPixels lists its pixels in a fixed order.
    EXPECT_EQ (arcPixels (xAxis, yAxis, 0.0f, 2.0f * twoPi), circle);

    // A quarter from angle 0 (on the y axis, below the centre) towards the x axis (right): the lower right only.
    const auto quarter = arcPixels (xAxis, yAxis, 0.0f, twoPi / 4.0f);
    EXPECT_GT (quarter.size(), (size_t) 10);
    for (const auto& pixel : quarter)
        EXPECT_TRUE (pixel.x >= 31 && pixel.y >= 31) << pixel.x << ", " << pixel.y;

    // A zero x axis still draws: a degenerate line along the y axis.
    const auto degenerate = arcPixels (glm::vec3 (0.0f), yAxis, 0.0f, twoPi);
    EXPECT_FALSE (degenerate.empty());
    for (const auto& pixel : degenerate)
        EXPECT_NEAR (pixel.x, 32, 1);
}

TEST_F (PalvoSDKConcreteRendererDraw, ADepthOnlyPassColoursWithThePlainColorizerUnlessTheShaderWritesDepthItself)
{
    auto renderer = makeRenderer();
    auto depthWriter = test::makeTestObject<ConcreteDrawGpuDepthWriter> ("ConcreteDrawGpuDepthWriter");
    ASSERT_NE (depthWriter, nullptr);
    auto* technique = resources->getBlendingModeTechnique (BlendingMode::replace);
    ASSERT_NE (technique, nullptr);

    // Neither pass is ever prepared or drawn into. The renderer decides from the parameters alone,
    // so it is enough to describe one target with colour and one with depth only.
    FrameBufferRenderer colourPass, depthPass;
    colourPass.getFrameBufferParameters().addColorRenderTarget (
        graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::colorWithAlpha, graphics::PixelType::clamped8Bits,
        true, true, graphics::CubeFace::positiveX);
    depthPass.getFrameBufferParameters().addDepthRenderTarget (graphics::RenderTargetType::buffer,
                                                               graphics::DepthPixelType::clamped24Bits, true, graphics::CubeFace::positiveX);

    // The colour shader is replaced in a single case: a pass without colour targets and a shader
    // that does not write depth. There its colour would be thrown away, so the plain colorizer
    // stands in. A shader that writes depth has to stay, or the depth would come out differently.
    struct Case { const char* name; FrameBufferRenderer* pass; FragmentColorShader* shader; FragmentColorShader* expected; };
    const Case cases[] = {
        { "no pass", nullptr, colour.get(), colour.get() },
        { "colour pass", &colourPass, colour.get(), colour.get() },
        { "depth-only pass", &depthPass, colour.get(), &resources->getColorizer() },
        { "depth-only pass, depth written by the shader", &depthPass, depthWriter.get(), depthWriter.get() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        renderer->setFrameBufferRenderer (c.pass);
        ASSERT_TRUE (renderer->beginDraw (c.shader, nullptr));
        // The replace technique's blend shader follows the target: asked once it is applied.
        auto* blendShader = technique->getFragmentShader();
        ASSERT_NE (blendShader, nullptr);
        EXPECT_EQ (blendShader->colorShader.get(), c.expected);
        renderer->endDraw();
        EXPECT_EQ (blendShader->colorShader.get(), nullptr);
    }

    // The passes are declared after the renderer and so are destroyed before it; it must not be
    // left holding a pointer to one of them.
    renderer->setFrameBufferRenderer (nullptr);
}

TEST_F (PalvoSDKConcreteRendererDraw, AProgramThatFailsToCompileEndsItsDrawSilentlyAndTheNextOneWorks)
{
    auto broken = test::makeTestObject<ConcreteDrawGpuBroken> ("ConcreteDrawGpuBroken");
    ASSERT_NE (broken, nullptr);
    auto renderer = makeRenderer();
    // Taken before the failing draw, so the check afterwards does not depend on how many model
    // matrices a fresh renderer holds.
    const auto modelMatrices = renderer->getNumModelMatrices();

    {
        graphics::test::ReportCollector reports;   // the compiler's complaint goes to the log, not here
        drawWith (*renderer, *broken, [&]
        {
            renderer->drawQuad();
            // The disc pushes a placement of its own before it gets to the program. Its failure is
            // the case in which a missing pop would shift every later draw.
            renderer->drawDisc (glm::vec3 (0.5f), 0.25f);
        });
    }

    EXPECT_EQ (countCovered(), 0);
    EXPECT_FALSE (renderer->isDrawing());
    EXPECT_EQ (renderer->getNumModelMatrices(), modelMatrices);
    EXPECT_EQ (renderer->getNumWindowMatrices(), 1u) << "the disc's placement is popped";

    // Drawn with the same renderer and the same technique, which shows that the failed program
    // left nothing behind in either.
    drawWith (*renderer, *colour, [&] { renderer->drawQuad(); });
    EXPECT_EQ (countCovered(), size * size);
}

TEST_F (PalvoSDKConcreteRendererDraw, TransformFeedbacksCannotBePushedInsideAnOpenDraw)
{
    auto renderer = makeRenderer();
    zek::Object feedback;
    // An open draw has already settled how it will activate its program, so a capture pushed in
    // the middle is refused and the stack stays as it was; no pop is due for it.
    drawWith (*renderer, *colour, [&] { EXPECT_FALSE (renderer->pushTransformFeedback (feedback, 6)); });

    // Outside a draw it is taken (begun only by the next program activation, so nothing is asked of the context yet).
    EXPECT_TRUE (renderer->pushTransformFeedback (feedback, 6));
    renderer->popTransformFeedback();
}

TEST_F (PalvoSDKConcreteRendererDraw, NestedCapturesPauseTheOuterBeginTheInnerAtTheNextDrawAndResumeTheOuterAfter)
{
    // Shares the fixture's device and configuration, but answers the calls it overrides itself, so
    // no program is bound and no geometry is captured.
    ConcreteDrawCaptureSpyContext spy (*gpu->device, gpu->configuration, gpu->properties, gpu->shaderInterface);
    auto renderer = ConcreteGraphicsRenderer::create (spy);
    renderer->setStandardResources (resources.get());

    // Declared ahead of the targets, which point to the arrays weakly and do not keep them alive.
    zek::BufferArray outerArray, innerArray;
    ConcreteDrawCaptureTarget outer, inner;
    outer.array.set (&outerArray, false);
    inner.array.set (&innerArray, false);
    // Names have to be in place before the first push, because the spy builds its log text at the
    // moment of each call.
    spy.names = { { &outer, "outer" }, { &inner, "inner" } };

    const auto drawQuad = [&]
    {
        ASSERT_TRUE (renderer->beginDraw (colour.get(), nullptr));
        renderer->drawQuad();
        renderer->endDraw();
    };

    // Pushed as a triangle strip, yet expected to begin as triangles: a capture is begun with the
    // basic geometry type, not with the way the vertices are strung together.
    ASSERT_TRUE (renderer->pushTransformFeedback (outer, graphics::PrimitiveType::triangleStrip));
    EXPECT_TRUE (spy.calls.isEmpty()) << "begun by the next program activation";
    drawQuad();
    ASSERT_TRUE (renderer->pushTransformFeedback (inner, graphics::PrimitiveType::points));
    drawQuad();
    renderer->popTransformFeedback();
    drawQuad();
    renderer->popTransformFeedback();
    drawQuad();

    const auto triangles = juce::String (graphics::GeometryType::triangles), points = juce::String (graphics::GeometryType::points);
    // The order carries the rules. The outer capture is paused by the push itself, but begin and
    // resume wait for the program of the next draw to be bound. A pop ends the inner capture at
    // once. While capturing, the program has no fragment stage; once the stack is empty, the
    // fragment stage is back.
    const juce::StringArray expected { "program capturing without fragment", "begin outer " + triangles, "draw",
                                       "pause outer",
                                       "program capturing without fragment", "begin inner " + points, "draw",
                                       "end inner",
                                       "program capturing without fragment", "resume outer", "draw",
                                       "end outer",
                                       "program", "draw" };
    // Compared as one joined string, so a failure prints both sequences in full and the first
    // difference is easy to find.
    EXPECT_EQ (spy.calls.joinIntoString (" | "), expected.joinIntoString (" | "));

    // A capture whose target array is gone draws as if there were none.
    ASSERT_TRUE (renderer->pushTransformFeedback (outer, graphics::PrimitiveType::triangles));
    // The array goes away after the push was accepted, so the renderer has to look again at
    // activation. It finds no array, asks for no capture and brings the fragment stage back.
    outer.array.set (nullptr, false);
    spy.calls.clear();
    drawQuad();
    EXPECT_EQ (spy.calls.joinIntoString (" | "), "program | draw");
    renderer->popTransformFeedback();
}

TEST_F (PalvoSDKConcreteRendererDraw, ACaptureThatCannotBePausedRefusesTheNextPushAndAnActivationItsDraw)
{
    ConcreteDrawCaptureSpyContext spy (*gpu->device, gpu->configuration, gpu->properties, gpu->shaderInterface);
    auto renderer = ConcreteGraphicsRenderer::create (spy);
    renderer->setStandardResources (resources.get());

    zek::BufferArray array;
    ConcreteDrawCaptureTarget outer, inner;
    outer.array.set (&array, false);
    inner.array.set (&array, false);
    spy.names = { { &outer, "outer" }, { &inner, "inner" } };

    // The outer capture must have begun for the rest to mean anything: a capture that is merely
    // pushed is still stopped and would not need pausing. The first draw starts it.
    ASSERT_TRUE (renderer->pushTransformFeedback (outer, graphics::PrimitiveType::points));
    ASSERT_TRUE (renderer->beginDraw (colour.get(), nullptr));
    renderer->drawQuad();
    renderer->endDraw();

    spy.refusePause = true;
    spy.calls.clear();
    // Pushing another capture means pausing the running one first. When that fails the push is
    // refused and inner is not on the stack, so it must not be popped.
    EXPECT_FALSE (renderer->pushTransformFeedback (inner, graphics::PrimitiveType::points));

    // The stack still holds the outer capture alone: its next draw pauses it first, which fails, so nothing is drawn.
    ASSERT_TRUE (renderer->beginDraw (colour.get(), nullptr));
    renderer->drawQuad();
    renderer->endDraw();
    // One pause comes from the refused push and one from the draw. Neither a program nor a draw
    // follows, so the activation gave up before binding anything.
    EXPECT_EQ (spy.calls.joinIntoString (" | "), "pause outer | pause outer");

    spy.refusePause = false;
    // Ending does not depend on a pause having worked: the pop still stops the outer capture, and
    // the refused push has left nothing else to remove.
    renderer->popTransformFeedback();
    EXPECT_EQ (spy.calls[spy.calls.size() - 1], "end outer");
}

} // namespace
} // namespace palvo
