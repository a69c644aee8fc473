// The 2D transforms' snippets drawn on Mesa's llvmpipe (EGL surfaceless): a probe hands a transform
// a coordinate matrix (derivative columns, homogeneous position) and writes one column of what
// transformPosition answers into a float target, read back and checked against the transform's
// own transformPoint on the processor.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Bilerp2dTransform.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Context/VertexShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>

namespace palvo
{
namespace
{

//==============================================================================
const char* const transform2dGpuStages = R"(
struct VertexInput { vec3 position; };
struct VertexOutput { vec4 position; vec2 uv; };
struct FragmentInput { vec2 uv; };
struct FragmentOutput { vec4 color; };
)";

// The vertex position is passed on as clip coordinates, and uv maps it from -1..1 to 0..1: a
// corner at -1 gets 0, the centre 0.5. The probe's pglslMain never reads uv, so its answer is the
// same at every pixel.
const char* const transform2dGpuVertexSource = R"(#include "Transform2dGpuStages.pglsl"
struct Transform2dGpuVertex
{
  VertexOutput pglslMain(VertexInput v) { return VertexOutput(vec4(v.position, 1.0), v.position.xy * 0.5 + 0.5); }
};
)";

// Column `column` of transformPosition (coordinates), coordinates given column by column.
const char* const transform2dGpuProbeSource = R"(#include "Transform2dGpuStages.pglsl"
#include "Transform2d.pglsl"
struct Transform2dGpuProbe
{
  Transform2d transform;
  int column;
  float x0; float x1; float x2; float x3; float x4; float x5; float x6; float x7; float x8;
  FragmentOutput pglslMain(FragmentInput f)
  {
    mat3 coordinates = mat3(vec3(x0, x1, x2), vec3(x3, x4, x5), vec3(x6, x7, x8));
    mat3 result = transform.transformPosition(coordinates);
    if (column == 0) return FragmentOutput(vec4(result[0], 0.0));
    if (column == 1) return FragmentOutput(vec4(result[1], 0.0));
    return FragmentOutput(vec4(result[2], 0.0));
  }
};
)";

// Supplies the stage structs that both shader sources include as "Transform2dGpuStages.pglsl". The
// suffix of the "shaderInclude..." name, the registered class name and the include line have to
// agree.
class Transform2dGpuStagesClass : public test::PglslTestClassOf<zek::Object, Transform2dGpuStagesClass>
{ public: Transform2dGpuStagesClass() : PglslTestClassOf ({ "Object", false }, "shaderIncludeTransform2dGpuStages", transform2dGpuStages) {} };

// Empty because the shader text belongs to the class object below, not to the instance.
class Transform2dGpuVertex : public graphics::VertexShader {};

class Transform2dGpuVertexClass : public test::PglslTestClassOf<Transform2dGpuVertex, Transform2dGpuVertexClass>
{ public: Transform2dGpuVertexClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", transform2dGpuVertexSource) {} };

// The processor's side of the GLSL struct of the same name. The members transform, column and x0
// to x8 carry the names of the struct's fields and are listed again in Transform2dGpuProbeClass,
// so a renamed or added input has to change in all three places.
class Transform2dGpuProbe : public graphics::FragmentShader
{
public:
    Transform2dGpuProbe()
    {
        // With the probe as their parent, the variables signal their changes to it, so values set
        // between two draws are noticed by the shader object that holds them.
        transform.setParent (this);
        column.setParent (this);
        for (auto* value : values)
            value->setParent (this);
    }

    // Weak because the transforms belong to the test bodies: they are destroyed when a body ends,
    // while the probe lives on until TearDown.
    zek::ObjectWeakPointer transform;
    zek::Integer column;
    zek::Real x0, x1, x2, x3, x4, x5, x6, x7, x8;
    // Lets drawColumn reach x0 to x8 by index. The pointers lead into this very object, so a
    // memberwise copy would still point at the source's members.
    zek::Real* const values[9] { &x0, &x1, &x2, &x3, &x4, &x5, &x6, &x7, &x8 };
};

class Transform2dGpuProbeClass : public test::PglslTestClassOf<Transform2dGpuProbe, Transform2dGpuProbeClass>
{
public:
    // The variable list exposes the probe's inputs by name and type; the names are those the GLSL
    // struct declares.
    Transform2dGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (Transform2dGpuProbe, transform, "WeakPointer(Object)", false),
                                ZEK_VARIABLE (Transform2dGpuProbe, column, "Integer", false),
                                ZEK_VARIABLE (Transform2dGpuProbe, x0, "Real", false), ZEK_VARIABLE (Transform2dGpuProbe, x1, "Real", false),
                                ZEK_VARIABLE (Transform2dGpuProbe, x2, "Real", false), ZEK_VARIABLE (Transform2dGpuProbe, x3, "Real", false),
                                ZEK_VARIABLE (Transform2dGpuProbe, x4, "Real", false), ZEK_VARIABLE (Transform2dGpuProbe, x5, "Real", false),
                                ZEK_VARIABLE (Transform2dGpuProbe, x6, "Real", false), ZEK_VARIABLE (Transform2dGpuProbe, x7, "Real", false),
                                ZEK_VARIABLE (Transform2dGpuProbe, x8, "Real", false) } },
                            "shaderSourceCode", transform2dGpuProbeSource) {}
};

/** What a snippet's transformPosition answers: the two derivative columns and the position. */
struct Transform2dGpuResult
{
    // Columns 0, 1 and 2 of the returned matrix. The position may still be homogeneous: the tests
    // of the projective snippet divide x and y by z, while the bilinear snippet answers with z
    // equal to 1.
    glm::vec3 dx, dy, position;
};

//==============================================================================
/** The SDK with the probe's classes and a graphics context of its own on EGL surfaceless, whose
    programs get "Common.pglsl" first as the engine's do. */
class PalvoSDKTransform2dGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        // The three classes are registered here, before the objects below are made by class name.
        // The assertion leaves SetUp when the start fails fatally, so nothing is made without a
        // running SDK and context.
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("Transform2dGpuTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<Transform2dGpuStagesClass> ("Transform2dGpuStages"),
            zek::registerClass<Transform2dGpuVertexClass> ("Transform2dGpuVertex"),
            zek::registerClass<Transform2dGpuProbeClass> ("Transform2dGpuProbe"),
        }, "Transform2dGpu"));
        vertex = test::makeTestObject<Transform2dGpuVertex> ("Transform2dGpuVertex");
        probe = test::makeTestObject<Transform2dGpuProbe> ("Transform2dGpuProbe");
        ASSERT_NE (vertex, nullptr);
        ASSERT_NE (probe, nullptr);
    }

    void TearDown() override
    {
        // The shader objects go before the context and the SDK they were made under. GoogleTest
        // runs TearDown even after a fatal failure in SetUp, and resetting a pointer that is still
        // null does nothing.
        probe.reset();
        vertex.reset();
        stopShaderGpu();
    }

    /** One column of transformPosition (coordinates) drawn by transform's snippet. */
    std::optional<glm::vec3> drawColumn (Transform2d& transform, const glm::mat3& coordinates, int column)
    {
        // All inputs are set before the draw, since useProgram is called from within it and takes
        // the probe as it stands then.
        probe->transform.set (&transform, false);
        probe->column.setValue (column);

        // glm indexes by column first, and the shader rebuilds its mat3 in the same order. For i =
        // 5 this reads coordinates[1][2], the third component of dv, which the shader puts last in
        // its second vec3.
        for (int i = 0; i < 9; ++i)
            probe->values[i]->setValue ((double) coordinates[i / 3][i % 3]);

        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        std::optional<glm::vec3> drawn;
        // Reading one pixel of the 2 by 2 target is enough because the probe gives every pixel the
        // same colour. The callback binds the program and hands its success back to the helper.
        const auto read = graphics::test::drawFullFrameFirstPixel (gl, 2, 2, [&]
        {
            return gpu->context->useProgram (vertex.get(), nullptr, probe.get(), nullptr, nullptr);
        });

        // The fourth component is only the 0.0 that pads the column to a vec4.
        if (read.has_value())
            drawn = glm::vec3 ((*read)[0], (*read)[1], (*read)[2]);
        EXPECT_TRUE (drawn.has_value()) << transform.getClassName() << ": " << reports.errors.joinIntoString ("\n");
        // Checked separately from the pixel: a draw that gave a value still fails the test if
        // errors were reported along the way.
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        return drawn;
    }

    /** The three columns, or nothing when one could not be drawn. */
    std::optional<Transform2dGpuResult> draw (Transform2d& transform, const glm::mat3& coordinates)
    {
        // One draw per column, as the fragment output holds a single vec4 and the result has nine
        // numbers. All three are drawn before the check, so each failing column leaves its own
        // message.
        auto dx = drawColumn (transform, coordinates, 0);
        auto dy = drawColumn (transform, coordinates, 1);
        auto position = drawColumn (transform, coordinates, 2);

        if (! dx || ! dy || ! position)
            return std::nullopt;

        return Transform2dGpuResult { *dx, *dy, *position };
    }

    // Compares x and y by absolute difference; the third component is left to the callers.
    // Failures are located in here, so the text in what tells which quantity was off.
    static void expectNear (glm::vec2 actual, glm::vec2 expected, float tolerance, const char* what)
    {
        EXPECT_NEAR (actual.x, expected.x, tolerance) << what;
        EXPECT_NEAR (actual.y, expected.y, tolerance) << what;
    }
    std::unique_ptr<Transform2dGpuVertex> vertex;
    std::unique_ptr<Transform2dGpuProbe> probe;
};

/** The coordinates of a fragment at (u, v) with homogeneous part h and screen derivatives du, dv. */
glm::mat3 transform2dGpuCoordinates (glm::vec2 uv, float h, glm::vec2 du, glm::vec2 dv)
{
    // The arguments are columns, and only the position is scaled by h: uv (0.25, 0.75) with h =
    // 2.5 gives (0.625, 1.875, 2.5). du and dv stay the derivatives of uv itself, and their zero
    // third components mean that h is constant across the screen.
    return glm::mat3 (glm::vec3 (du, 0.0f), glm::vec3 (dv, 0.0f), glm::vec3 (uv * h, h));
}

//==============================================================================
TEST_F (PalvoSDKTransform2dGpuTest, HomogeneousSnippetMapsPositionsAsTheProcessorAndItsInverseMapsThemBack)
{
    // A projective matrix (its last row is not (0, 0, 1)), given by rows for reading.
    const glm::mat3 byRows (1.2f, 0.3f, 0.1f,
                            -0.2f, 0.9f, 0.25f,
                            0.15f, -0.1f, 1.0f);
    // glm's constructor fills columns, so the transpose turns the rows as written into real rows.
    // Point (1, 1) then maps to (1.6, 0.95, 1.05), which is about (1.524, 0.905) after the
    // division.
    Homogeneous2dTransform transform (glm::transpose (byRows));
    auto inverse = transform.getInverse();
    ASSERT_NE (inverse, nullptr);

    // The last row gives these points divisors between 0.775 and 1.08, well away from 0. A new
    // point, or a changed matrix, has to keep it so for the comparisons to mean anything.
    const glm::vec2 points[] = { { 0.0f, 0.0f }, { 0.25f, 0.75f }, { 1.0f, 1.0f }, { 0.6f, 0.1f }, { -0.5f, 1.5f } };

    for (auto point : points)
    {
        SCOPED_TRACE (juce::String (point.x) + ", " + juce::String (point.y));
        glm::vec2 expected;
        ASSERT_TRUE (transform.transformPoint (point, expected));

        // The same point under two homogeneous parts: the snippet keeps the position homogeneous.
        for (float h : { 1.0f, 2.5f })
        {
            const auto drawn = draw (transform, transform2dGpuCoordinates (point, h, { 0.01f, 0.0f }, { 0.0f, 0.01f }));
            ASSERT_TRUE (drawn.has_value());
            // Guards the division in the next line. Scaling the input by h scales all three
            // components of the result, so both values of h must give the same quotient.
            ASSERT_NE (drawn->position.z, 0.0f);
            expectNear (glm::vec2 (drawn->position) / drawn->position.z, expected, 1.0e-5f, "position");
        }

        // Through the inverse's snippet, the image goes back where it came from.
        const auto back = draw (*inverse, transform2dGpuCoordinates (expected, 1.0f, { 0.01f, 0.0f }, { 0.0f, 0.01f }));
        ASSERT_TRUE (back.has_value());
        expectNear (glm::vec2 (back->position) / back->position.z, point, 1.0e-5f, "inverse");
        glm::vec2 processorBack;
        // Checks the inverse a second way: the snippet must agree with the processor's own inverse
        // as well as with the starting point.
        ASSERT_TRUE (transform.inverseTransformPoint (expected, processorBack));
        expectNear (glm::vec2 (back->position) / back->position.z, processorBack, 1.0e-5f, "inverse against the processor");
    }
}

TEST_F (PalvoSDKTransform2dGpuTest, HomogeneousSnippetDerivativesAreThoseOfTheProjectedPosition)
{
    const glm::mat3 byRows (1.2f, 0.3f, 0.1f,
                            -0.2f, 0.9f, 0.25f,
                            0.15f, -0.1f, 1.0f);
    Homogeneous2dTransform transform (glm::transpose (byRows));
    const glm::vec2 point (0.4f, 0.3f);
    const glm::vec2 du (0.02f, 0.005f), dv (-0.004f, 0.03f);

    const auto drawn = draw (transform, transform2dGpuCoordinates (point, 1.0f, du, dv));
    ASSERT_TRUE (drawn.has_value());

    // Central differences of the processor's map along each derivative.
    auto map = [&] (glm::vec2 p) { glm::vec2 out; transform.transformPoint (p, out); return out; };
    // The step balances two errors. Rounding of about 6e-8 in a float near 0.65, divided by 0.002,
    // becomes 3e-5 and stays below the tolerance of 1e-4; a step ten times smaller would lift it
    // above.
    const float step = 1.0e-3f;
    const auto expectedDx = (map (point + du * step) - map (point - du * step)) / (2.0f * step);
    const auto expectedDy = (map (point + dv * step) - map (point - dv * step)) / (2.0f * step);
    // The tolerance is tight enough to tell whether the perspective division was differentiated
    // too. Here dx.x is about 0.0232, whereas the numerator alone would change by 0.0255.
    expectNear (glm::vec2 (drawn->dx), expectedDx, 1.0e-4f, "dx");
    expectNear (glm::vec2 (drawn->dy), expectedDy, 1.0e-4f, "dy");
    // Exact, not near: a derivative column has no homogeneous part, neither going in nor coming
    // out.
    EXPECT_EQ (drawn->dx.z, 0.0f);
    EXPECT_EQ (drawn->dy.z, 0.0f);
}

TEST_F (PalvoSDKTransform2dGpuTest, BilerpSnippetMapsAGridAsTheProcessorWithItsDerivativesAndRoundTripsThroughTheInverseSolve)
{
    // A convex quadrilateral that is no parallelogram.
    Bilerp2dTransform transform ({ 0.1f, 0.05f }, { 0.9f, 0.15f }, { 0.8f, 0.95f }, { 0.0f, 0.7f });
    // du moves along s only and dv along t only, so dx checks one partial derivative and dy the
    // other.
    const glm::vec2 du (0.01f, 0.0f), dv (0.0f, 0.01f);

    // The 25 points include the corners and edges of the unit square, where s or t is exactly 0 or
    // 1.
    for (int i = 0; i <= 4; ++i)
    {
        for (int j = 0; j <= 4; ++j)
        {
            const glm::vec2 st ((float) i / 4.0f, (float) j / 4.0f);
            SCOPED_TRACE (juce::String (st.x) + ", " + juce::String (st.y));
            glm::vec2 expected;
            ASSERT_TRUE (transform.transformPoint (st, expected));

            // A homogeneous part other than 1 is divided out first.
            const auto drawn = draw (transform, transform2dGpuCoordinates (st, i == j ? 2.0f : 1.0f, du, dv));
            ASSERT_TRUE (drawn.has_value());
            expectNear (glm::vec2 (drawn->position), expected, 1.0e-5f, "position");
            EXPECT_EQ (drawn->position.z, 1.0f);

            // The bilinear map's partial derivatives times the screen derivatives.
            const glm::vec2 a (0.1f, 0.05f), b (0.9f, 0.15f), c (0.8f, 0.95f), d (0.0f, 0.7f);
            // The corners a to d repeat the constructor's arguments and must change with them. a +
            // c - b - d is (0, 0.15), the part a parallelogram lacks. At st (0.5, 0.5), ds is
            // (0.8, 0.175), so dx is expected as (0.008, 0.00175). That point is drawn with h = 2,
            // which shows that the derivatives are not divided by h: half of 0.008 would miss the
            // tolerance.
            const auto ds = (b - a) + st.y * (a + c - b - d);
            const auto dt = (d - a) + st.x * (a + c - b - d);
            expectNear (glm::vec2 (drawn->dx), ds * du.x + dt * du.y, 1.0e-3f, "dx");
            expectNear (glm::vec2 (drawn->dy), ds * dv.x + dt * dv.y, 1.0e-3f, "dy");

            glm::vec2 back;
            // Starts from the drawn position rather than the expected one, so the shader's
            // rounding goes through the solve as well; the tolerance is ten times that of the
            // position.
            ASSERT_TRUE (transform.inverseTransformPoint (glm::vec2 (drawn->position), back));
            expectNear (back, st, 1.0e-4f, "the processor's inverse of the drawn position");
        }
    }
}

TEST_F (PalvoSDKTransform2dGpuTest, BilerpSnippetUsesAPositionWithoutHomogeneousPartAsItIs)
{
    Bilerp2dTransform transform ({ 0.0f, 0.0f }, { 2.0f, 0.0f }, { 2.0f, 1.0f }, { 0.0f, 1.0f });
    // The matrix is built by hand because transform2dGpuCoordinates would multiply uv by h = 0 and
    // lose it. On this 2 by 1 rectangle, (0.25, 0.5) taken undivided lands on (0.5, 0.5).
    const auto drawn = draw (transform, glm::mat3 (glm::vec3 (0.01f, 0.0f, 0.0f), glm::vec3 (0.0f, 0.01f, 0.0f), glm::vec3 (0.25f, 0.5f, 0.0f)));
    ASSERT_TRUE (drawn.has_value());
    expectNear (glm::vec2 (drawn->position), { 0.5f, 0.5f }, 1.0e-5f, "position");
}

TEST_F (PalvoSDKTransform2dGpuTest, IdentityTransformsLeaveTheCoordinatesAlone)
{
    auto identityClass = zek::findClass ("Homogeneous2dTransform");
    ASSERT_NE (identityClass, nullptr);
    // Created through the class registry without a matrix, so the test covers the state a new
    // object starts in. The unique_ptr takes over the created object.
    std::unique_ptr<Transform2d> identity (dynamic_cast<Transform2d*> (identityClass->createObject()));
    ASSERT_NE (identity, nullptr);
    // With these corners a + c - b - d is 0 and the edges are the unit axes, so the bilinear map
    // returns st itself.
    Bilerp2dTransform unitSquare ({ 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f });

    // The cast gives both entries the same pointer type, which the braced list needs for its
    // element type to be deduced.
    for (auto* transform : { identity.get(), static_cast<Transform2d*> (&unitSquare) })
    {
        SCOPED_TRACE (transform->getClassName());
        const auto drawn = draw (*transform, transform2dGpuCoordinates ({ 0.25f, 0.75f }, 1.0f, { 0.01f, 0.0f }, { 0.0f, 0.01f }));
        ASSERT_TRUE (drawn.has_value());
        // One expression serves both kinds of transform: the bilinear snippet answers with z equal
        // to 1, so dividing by it changes nothing.
        expectNear (glm::vec2 (drawn->position) / drawn->position.z, { 0.25f, 0.75f }, 1.0e-5f, "position");
        expectNear (glm::vec2 (drawn->dx), { 0.01f, 0.0f }, 1.0e-4f, "dx");
        expectNear (glm::vec2 (drawn->dy), { 0.0f, 0.01f }, 1.0e-4f, "dy");
    }
}

} // namespace
} // namespace palvo
