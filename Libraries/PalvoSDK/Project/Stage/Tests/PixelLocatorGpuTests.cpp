// Pixel locators as fragment programs on llvmpipe: the interface reads the display's texture
// coordinates from the homogeneous third coordinate set and places the located point through the
// model matrix, and the colour-stored locator answers the fragment's colour whatever the matrix.

#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Project/Stage/ColorStoredPixelLocator.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{
namespace
{

// The world position that `locator` gives for a fragment of colour (0.2, 0.4, 0.6), at the texture
// coordinates (0.25, 0.75) carried as (2u, 2v, 2), through a translation by (0.1, 0.2, 0.3); alpha
// is 1 when located, and the whole output 0 when not.
const char* const pixelLocatorGpuProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "PixelLocator.pglsl"
struct PixelLocatorGpuOutput { vec4 color; };
struct PixelLocatorGpuProbe
{
  PixelLocator locator;

  PixelLocatorGpuOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    FragmentAttributes fragment;
    fragment.color = vec4(0.2, 0.4, 0.6, 1.0);
    fragment.coordinates = mat3(vec3(0.0), vec3(0.0), vec3(0.5, 1.5, 2.0));
    // Points multiply matrices from the left here: the translation is the last row.
    mat4 model = mat4(1.0);
    model[0][3] = 0.1;
    model[1][3] = 0.2;
    model[2][3] = 0.3;
    vec3 position = vec3(0.0);
    bool located = locator.getWorldPosition(fragment, model, position);
    return PixelLocatorGpuOutput(located ? vec4(position, 1.0) : vec4(0.0));
  }
};
)";

// A locator of the interface's own kind: the point at (u, v) lies at (u, v, 0) left of u = 0.5, and
// nowhere right of it.
const char* const halfPlaneLocatorSource = R"(#include "PixelLocator.pglsl"
struct PixelLocatorGpuHalfPlane : PixelLocator
{
  float limit;

  bool have3DPosition(vec2 texCoords)
  {
    return texCoords.x < limit;
  }

  vec3 compute3DPosition(vec2 texCoords)
  {
    return vec3(texCoords, 0.0);
  }

  ivec2 getNearestPixel(vec2 texCoords, out vec2 relativePosition)
  {
    relativePosition = vec2(0.0);
    return ivec2(0, 0);
  }
};
)";

class PixelLocatorGpuProbe : public graphics::FragmentShader
{
public:
    PixelLocatorGpuProbe()                                          { locator.setParent (this); }
    zek::WeakPointer<PixelLocator> locator;
};

class PixelLocatorGpuProbeClass : public test::PglslTestClassOf<PixelLocatorGpuProbe, PixelLocatorGpuProbeClass>
{
public:
    PixelLocatorGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {}, { ZEK_VARIABLE (PixelLocatorGpuProbe, locator, "WeakPointer(PixelLocator)", false) } },
                            "shaderSourceCode", pixelLocatorGpuProbeSource) {}
};

class PixelLocatorGpuHalfPlane : public PixelLocator
{
public:
    PixelLocatorGpuHalfPlane()                                      { limit.setParent (this); }
    zek::Real limit;
};

class PixelLocatorGpuHalfPlaneClass : public test::PglslTestClassOf<PixelLocatorGpuHalfPlane, PixelLocatorGpuHalfPlaneClass>
{
public:
    PixelLocatorGpuHalfPlaneClass()
        : PglslTestClassOf ({ "PixelLocator", false, {}, { ZEK_VARIABLE (PixelLocatorGpuHalfPlane, limit, "Real", false) } },
                            "shaderSourceCode", halfPlaneLocatorSource) {}
};

class PalvoSDKPixelLocatorGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("PixelLocatorGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<PixelLocatorGpuProbeClass> ("PixelLocatorGpuProbe"),
            zek::registerClass<PixelLocatorGpuHalfPlaneClass> ("PixelLocatorGpuHalfPlane"),
        }, "PixelLocatorGpu"));
        fullFrame = test::makeTestObject<Simple2dVertexShader> ("Simple2dVertexShader");
        probe = test::makeTestObject<PixelLocatorGpuProbe> ("PixelLocatorGpuProbe");
        ASSERT_NE (probe, nullptr);
        globals = std::make_unique<GraphicsRendererGlobals>();
    }

    void TearDown() override
    {
        globals.reset();
        probe.reset();
        fullFrame.reset();
        stopShaderGpu();
    }

    void expectLocated (PixelLocator& locator, glm::vec4 expected)
    {
        probe->locator.set (&locator, true);
        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        const auto read = graphics::test::drawFullFrameFirstPixel (gl, 1, 1, [&]
        {
            return gpu->context->useProgram (fullFrame.get(), nullptr, probe.get(), nullptr, globals.get());
        });
        ASSERT_TRUE (read.has_value()) << reports.errors.joinIntoString ("\n");

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((*read)[(size_t) i], expected[i], 1.0e-5f) << "component " << i;
    }

    std::unique_ptr<Simple2dVertexShader> fullFrame;
    std::unique_ptr<PixelLocatorGpuProbe> probe;
    std::unique_ptr<GraphicsRendererGlobals> globals;
};

TEST_F (PalvoSDKPixelLocatorGpuTest, TheColourStoredLocatorAnswersTheFragmentColourWhateverTheMatrix)
{
    auto locator = test::makeTestObject<ColorStoredPixelLocator> ("ColorStoredPixelLocator");
    ASSERT_NE (locator, nullptr);
    expectLocated (*locator, { 0.2f, 0.4f, 0.6f, 1.0f });
}

TEST_F (PalvoSDKPixelLocatorGpuTest, TheInterfacePlacesThePointAtTheDividedCoordinatesThroughTheMatrixWhereThereIsOne)
{
    auto locator = test::makeTestObject<PixelLocatorGpuHalfPlane> ("PixelLocatorGpuHalfPlane");
    ASSERT_NE (locator, nullptr);

    // (0.25, 0.75, 0) moved by (0.1, 0.2, 0.3).
    locator->limit.setValue (0.5);
    expectLocated (*locator, { 0.35f, 0.95f, 0.3f, 1.0f });

    // u = 0.25 lies right of the limit now: no position.
    locator->limit.setValue (0.2);
    expectLocated (*locator, { 0.0f, 0.0f, 0.0f, 0.0f });
}

} // namespace
} // namespace palvo
