// 3D mappings as fragment programs on llvmpipe: a frustum gives the projected coordinates of a point
// inside its volume and discards one outside it in u, v or depth, as its projection computes them on
// the processor; the UV mapping keeps the surface's own coordinates and never discards.

#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/OrthographicFrustum.h"
#include "PalvoSDK/Layer/Geometry/UVMapping.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/Type/Vector3d.h"

namespace palvo
{
namespace
{

// The coordinates `mapping` generates for `position` (incoming texture coordinate (0.25, 0.75)),
// with alpha 1; a discarded fragment leaves the target's transparent black.
const char* const mappingGpuProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "Mapping3d.pglsl"
struct MappingGpuOutput { vec4 color; };
struct MappingGpuProbe
{
  Mapping3d mapping;
  vec3 position;

  MappingGpuOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    mat3 incoming = mat3(vec3(0.0), vec3(0.0), vec3(0.25, 0.75, 1.0));
    mat3 c = mapping.generateCoordinates(position, vec3(0.01, 0.0, 0.0), vec3(0.0, 0.01, 0.0), mat4(1.0), incoming);
    return MappingGpuOutput(vec4(c[2], 1.0));
  }
};
)";

// Holds the values behind the probe struct's two fields, under the same names: `mapping` picks the
// mapping to run and `position` the point it is asked about. Both are set again before a draw.
class MappingGpuProbe : public graphics::FragmentShader
{
public:
    MappingGpuProbe() : position (zek::RealClass::getInstance(), 0.0, 0.0, 0.0)
    {
        mapping.setParent (this);
        position.setParent (this);
    }

    zek::WeakPointer<Mapping3d> mapping;
    graphics::Vector3d position;
};

// The variable names and types listed here repeat the fields of the struct in
// mappingGpuProbeSource, which goes in as the class's shader source, so a field renamed on one
// side has to be renamed on the other.
class MappingGpuProbeClass : public test::PglslTestClassOf<MappingGpuProbe, MappingGpuProbeClass>
{
public:
    MappingGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (MappingGpuProbe, mapping, "WeakPointer(Mapping3d)", false),
                                ZEK_VARIABLE (MappingGpuProbe, position, "Vector3d(Real)", false) } },
                            "shaderSourceCode", mappingGpuProbeSource) {}
};

class PalvoSDKMappingGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        // A fatal assertion in a called function leaves just that function. The wrapper makes
        // SetUp stop as well, so nothing below runs without a started GPU.
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("MappingGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<MappingGpuProbeClass> ("MappingGpuProbe"),
        }, "MappingGpu"));
        // The objects are made by class name, and the probe's class is registered by the call
        // above, so this has to come after it.
        fullFrame = test::makeTestObject<Simple2dVertexShader> ("Simple2dVertexShader");
        probe = test::makeTestObject<MappingGpuProbe> ("MappingGpuProbe");
        ASSERT_NE (probe, nullptr);
        globals = std::make_unique<GraphicsRendererGlobals>();
    }

    void TearDown() override
    {
        // The globals and the shaders go first, while the GPU they were drawn with is still
        // running.
        globals.reset();
        probe.reset();
        fullFrame.reset();
        stopShaderGpu();
    }

    // Draws one pixel and compares its four components. A kept fragment writes the third column of
    // the generated matrix with alpha 1, so an expected alpha of 0 stands for a discard.
    void expectDrawn (Mapping3d& mapping, glm::vec3 position, glm::vec4 expected)
    {
        SCOPED_TRACE (juce::String (position.x) + ", " + juce::String (position.y) + ", " + juce::String (position.z));
        probe->mapping.set (&mapping, true);
        probe->position.setVector (position);
        // Made before the draw, so that errors reported while the program is built can be shown by
        // the assertion below.
        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        const auto read = graphics::test::drawFullFrameFirstPixel (gl, 1, 1, [&]
        {
            return gpu->context->useProgram (fullFrame.get(), nullptr, probe.get(), nullptr, globals.get());
        });
        // Fatal, because the loop dereferences the result, which is empty when nothing could be
        // drawn.
        ASSERT_TRUE (read.has_value()) << reports.errors.joinIntoString ("\n");

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((*read)[(size_t) i], expected[i], 1.0e-5f) << "component " << i;
    }

    std::unique_ptr<Simple2dVertexShader> fullFrame;
    std::unique_ptr<MappingGpuProbe> probe;
    std::unique_ptr<GraphicsRendererGlobals> globals;
};

TEST_F (PalvoSDKMappingGpuTest, AFrustumDiscardsWhatLiesOutsideItsVolumeAndTheUVMappingNothing)
{
    // A 10 × 10 metre orthographic volume from -100 to 100 metres, square.
    auto frustum = test::makeTestObject<OrthographicFrustum> ("OrthographicFrustum");
    ASSERT_NE (frustum, nullptr);
    frustum->customAspectRatio.enabled.setValue (true);
    // The returned matrix is not used. The call stands after the aspect ratio change and before
    // the first draw, the same order as in the perspective test.
    frustum->getProjectionMatrix();

    struct Case { glm::vec3 position; glm::vec4 expected; };
    // Ten metres span the picture, so u is 0.5 + x / 10 and v is 0.5 - y / 10: (2.5, 2.5) gives
    // (0.75, 0.25). An x of 6 gives u = 1.1 and a y of -6 gives v = 1.1, both outside 0 to 1. The
    // last two leave the depth range.
    const Case cases[] =
    {
        { { 0.0f, 0.0f, 0.0f }, { 0.5f, 0.5f, 1.0f, 1.0f } },
        { { 2.5f, 2.5f, -50.0f }, { 0.75f, 0.25f, 1.0f, 1.0f } },
        { { 6.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { { 0.0f, -6.0f, 0.0f }, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { { 0.0f, 0.0f, -150.0f }, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { { 0.0f, 0.0f, 150.0f }, { 0.0f, 0.0f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
        expectDrawn (*frustum, c.position, c.expected);

    auto uv = test::makeTestObject<UVMapping> ("UVMapping");
    ASSERT_NE (uv, nullptr);

    // The same points again, including the four that the frustum discards: the answer stays the
    // incoming third column, wherever the point lies.
    for (const auto& c : cases)
        expectDrawn (*uv, c.position, { 0.25f, 0.75f, 1.0f, 1.0f });
}

TEST_F (PalvoSDKMappingGpuTest, APerspectiveFrustumMapsAsItsProjectionDoesWithShiftAndRotation)
{
    auto frustum = test::makeTestObject<FieldOfViewPerspectiveFrustum> ("FieldOfViewPerspectiveFrustum");
    ASSERT_NE (frustum, nullptr);
    // Aspect ratio, shift and rotation are all away from neutral values, so a shader that ignored
    // one of them would miss the expected coordinates.
    frustum->inheritedAspectRatio.getTypedValue()->setValue (16.0 / 9.0);
    frustum->shift.setVec2 ({ 0.125f, -0.0625f });
    frustum->rotation.setValue (0.3);
    // Taken after the last setting, since the expected coordinates are computed from it.
    const auto projection = frustum->getProjectionMatrix();

    const glm::vec3 inside[] = { { 0.0f, 0.0f, -1.0f }, { 0.4f, -0.2f, -2.0f }, { -3.0f, 1.0f, -20.0f } };

    for (const auto& position : inside)
    {
        // The perspective divide gives the texture coordinate directly, with no further scale or
        // offset. The points lie 1, 2 and 20 metres ahead, so the divisor differs between them.
        const auto p = projection * glm::vec4 (position, 1.0f);
        expectDrawn (*frustum, position, { p.x / p.w, p.y / p.w, 1.0f, 1.0f });
    }

    // Behind the eye, beyond the far plane and out of the side of the picture: discarded.
    const glm::vec3 outside[] = { { 0.0f, 0.0f, 1.0f }, { 0.0f, 0.0f, -150.0f }, { 10.0f, 0.0f, -1.0f } };

    for (const auto& position : outside)
        expectDrawn (*frustum, position, glm::vec4 (0.0f));
}

} // namespace
} // namespace palvo
