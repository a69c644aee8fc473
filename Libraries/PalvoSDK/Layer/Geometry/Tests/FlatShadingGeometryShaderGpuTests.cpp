// The flat-shading geometry stage as a class, and its snippet compiled by the shader compiler and run
// between a test vertex stage and a test fragment stage on Mesa's llvmpipe (EGL surfaceless): one
// triangle of given vertices drawn over a small float target, whose pixels are read back and checked
// against the normal, seed and per-vertex attributes the stage is meant to hand on.

#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Layer/Geometry/FlatShadingGeometryShader.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"
#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Context/VertexShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/Type/GeometryType.h"
#include "Graphics/Type/Matrix4d.h"
#include "Zek/Atomic/Integer.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <vector>

namespace palvo
{
namespace
{

//==============================================================================
using PalvoSDKFlatShadingClassTest = test::SdkObjectModelTest;

// Checks the class without a GPU: its registration, its base, the order of its attributes and the
// primitive kinds a new object reports.
TEST_F (PalvoSDKFlatShadingClassTest, TheStageIsMadeByNameAndReadsAndWritesTriangles)
{
    auto* cls = FlatShadingGeometryShader::getStaticClass();
    ASSERT_NE (cls, nullptr);
    // The lookup by name and the static accessor must lead to the very same class object, not
    // merely to equal ones.
    EXPECT_EQ (zek::findClass ("FlatShadingGeometryShader"), cls);
    EXPECT_EQ (cls->getBaseClass(), zek::findClass ("GeometryShader"));
    EXPECT_EQ (cls->getNumVariables(), 0);

    // The snippet first, then the primitive kinds.
    const char* attributes[] = { "shaderSourceCode", "shaderSourceCodeOrigin", "inputGeometryType", "outputGeometryType" };
    // Fatal on purpose: the loop below asks for attributes by position, so the count has to match
    // before it starts.
    ASSERT_EQ (cls->getNumAttributes(), (int) std::size (attributes));
    for (int i = 0; i < (int) std::size (attributes); ++i)
        EXPECT_EQ (cls->getAttributeNameAt (i), attributes[i]);
    // Only the end of the path is compared, so the test does not depend on where the sources lie.
    EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCodeOrigin", {}).endsWith ("Layer/Geometry/FlatShadingGeometryShader.pglsl"));

    // Made through the registry by name; the cast then shows that the name yields the C++ type
    // with the geometry type getters.
    auto made = create ("FlatShadingGeometryShader");
    auto* stage = dynamic_cast<FlatShadingGeometryShader*> (made.get());
    ASSERT_NE (stage, nullptr);
    EXPECT_EQ (stage->getInputGeometryType(), graphics::GeometryType::triangles);
    EXPECT_EQ (stage->getOutputGeometryType(), graphics::GeometryType::triangles);
}

//==============================================================================
const char* const flatShadingGpuStages = R"(
struct FlatShadingGpuInput { vec3 position; };
struct FlatShadingGpuOutput { vec4 color; };
)";

// Vertex i of the draw is made of the rows of vi: (position, 1), (normal, seed), colour and
// (texture coordinate, 0, 0); the rest of the record is fixed.
const char* const flatShadingGpuVerticesSource = R"(#include "FlatShadingGpuStages.pglsl"
#include "VertexAttributes.pglsl"
struct FlatShadingGpuVertices
{
  mat4 v0; mat4 v1; mat4 v2;

  VertexAttributes pglslMain(FlatShadingGpuInput v)
  {
    mat4 m = gl_VertexID == 0 ? v0 : (gl_VertexID == 1 ? v1 : v2);
    VertexAttributes a;
    a.position = m[0].xyz;
    a.normal = m[1].xyz;
    a.seed = m[1].w;
    a.color = m[2];
    a.texCoord = m[3].xy;
    a.tangent = vec3(1.0, 0.0, 0.0);
    a.bitangent = vec3(0.0, 1.0, 0.0);
    a.volumeUVW = vec3(0.0);
    a.scale = vec3(1.0);
    a.rotation = vec3(0.0);
    a.group = 0.0;
    a.age = 0.25;
    a.velocity = 0.0;
    a.mask = 1.0;
    a.vertexId = gl_VertexID;
    return a;
  }
};
)";

// what 0: (view normal, seed); 1: the colour; 2: (texture coordinate, +1 front facing or -1, age).
const char* const flatShadingGpuWriteSource = R"(#include "FlatShadingGpuStages.pglsl"
#include "VertexToFragmentAttributes.pglsl"
struct FlatShadingGpuWrite
{
  int what;

  FlatShadingGpuOutput pglslMain(VertexToFragmentAttributes f)
  {
    if (what == 1)
      return FlatShadingGpuOutput(f.color);
    if (what == 2)
      return FlatShadingGpuOutput(vec4(f.texCoord, gl_FrontFacing ? 1.0 : -1.0, f.age));
    return FlatShadingGpuOutput(vec4(f.viewNormal, f.seed));
  }
};
)";

// Carries the input and output structs that the vertex and fragment snippets both include. There
// is nothing to hold at run time, so plain zek::Object serves as its C++ type.
class FlatShadingGpuStagesClass : public test::PglslTestClassOf<zek::Object, FlatShadingGpuStagesClass>
{ public: FlatShadingGpuStagesClass() : PglslTestClassOf ({ "Object", false }, "shaderIncludeFlatShadingGpuStages", flatShadingGpuStages) {} };

// Stands in for a vertex buffer: the whole triangle travels in three matrices, one per vertex, and
// the snippet picks its own by gl_VertexID.
class FlatShadingGpuVertices : public graphics::VertexShader
{
public:
    FlatShadingGpuVertices()
    {
        for (auto& vertex : vertices)
            vertex.setParent (this);
    }

    // An array here but three separate members, v0 to v2, in the snippet; the variable
    // declarations below map one onto the other.
    std::array<graphics::Matrix4d, 3> vertices;
};

// Declares the shader variable for one array element, so index 2 becomes "v2". The index is a
// template argument so that the lambda needs no capture. Its cast is unchecked, so the declaration
// belongs only in the class of FlatShadingGpuVertices.
template <size_t index>
zek::VariableSpec flatShadingGpuVertex()
{
    return { "Matrix4d", "v" + juce::String ((int) index),
             [] (zek::Object& owner) -> zek::Object* { return &static_cast<FlatShadingGpuVertices&> (owner).vertices[index]; } };
}

// Lists the vertices one by one, as each needs its own instantiation; a fourth would also need a
// larger array and another member in the snippet.
class FlatShadingGpuVerticesClass : public test::PglslTestClassOf<FlatShadingGpuVertices, FlatShadingGpuVerticesClass>
{
public:
    FlatShadingGpuVerticesClass()
        : PglslTestClassOf ({ "Object", false, {}, { flatShadingGpuVertex<0>(), flatShadingGpuVertex<1>(), flatShadingGpuVertex<2>() } },
                            "shaderSourceCode", flatShadingGpuVerticesSource) {}
};

// Writes a chosen part of what the stage hands on, since one pixel holds only four floats.
// Checking more of the record takes several draws with different values of what.
class FlatShadingGpuWrite : public graphics::FragmentShader
{
public:
    FlatShadingGpuWrite()                   { what.setParent (this); }
    zek::Integer what;
};

class FlatShadingGpuWriteClass : public test::PglslTestClassOf<FlatShadingGpuWrite, FlatShadingGpuWriteClass>
{
public:
    FlatShadingGpuWriteClass()
        : PglslTestClassOf ({ "Object", false, {}, { ZEK_VARIABLE (FlatShadingGpuWrite, what, "Integer", false) } },
                            "shaderSourceCode", flatShadingGpuWriteSource) {}
};

/** One vertex of the drawn triangle. */
struct FlatShadingGpuVertex
{
    glm::vec3 position;
    // Passed on as given and not normalised, so tests can use normals of any length and see how
    // the stage weighs them.
    glm::vec3 normal;
    // Given per vertex, though the stage hands on one seed for the whole triangle: the mean of the
    // three.
    float seed = 0.0f;
    // One value fills all four components, so a vertex is opaque white unless a test says
    // otherwise.
    glm::vec4 colour { 1.0f };
    glm::vec2 texCoord { 0.0f };
};

using FlatShadingGpuTriangle = std::array<FlatShadingGpuVertex, 3>;

// Counter-clockwise on screen and over the whole target: every pixel lies inside.
constexpr glm::vec3 screenCorners[] = { { -1.0f, -1.0f, 0.0f }, { 3.0f, -1.0f, 0.0f }, { -1.0f, 3.0f, 0.0f } };

// Covers what the normal tests vary; colour and texture coordinate keep their defaults and can be
// set on the result. Component i of seeds goes to vertex i.
FlatShadingGpuTriangle makeTriangle (const glm::vec3 (&positions)[3], glm::vec3 n0, glm::vec3 n1, glm::vec3 n2,
                                     glm::vec3 seeds = glm::vec3 (0.0f))
{
    return { FlatShadingGpuVertex { positions[0], n0, seeds[0] }, FlatShadingGpuVertex { positions[1], n1, seeds[1] },
             FlatShadingGpuVertex { positions[2], n2, seeds[2] } };
}

//==============================================================================
class PalvoSDKFlatShadingGpuTest : public test::ShaderGpuTest
{
protected:
    // Four pixels a side put the pixel centres at -0.75, -0.25, 0.25 and 0.75 in clip coordinates.
    static constexpr int size = 4;

    void SetUp() override
    {
        // Registers the test stages and their shared include before any object is made by name.
        // The flat-shading stage is not in the list, as it is the SDK's own class. A fatal failure
        // inside the helper ends SetUp as well.
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("FlatShadingGpuTests",
                                                 { zek::registerClass<FlatShadingGpuStagesClass> ("FlatShadingGpuStages"),
                                                   zek::registerClass<FlatShadingGpuVerticesClass> ("FlatShadingGpuVertices"),
                                                   zek::registerClass<FlatShadingGpuWriteClass> ("FlatShadingGpuWrite") },
                                                 "FlatShadingGpu"));
        vertices = test::makeTestObject<FlatShadingGpuVertices> ("FlatShadingGpuVertices");
        write = test::makeTestObject<FlatShadingGpuWrite> ("FlatShadingGpuWrite");
        stage = test::makeTestObject<FlatShadingGeometryShader> ("FlatShadingGeometryShader");
        ASSERT_NE (vertices, nullptr);
        ASSERT_NE (write, nullptr);
        ASSERT_NE (stage, nullptr);
    }

    // The shader objects go while the GPU is still running; stopping it comes last.
    void TearDown() override
    {
        vertices.reset();
        write.reset();
        stage.reset();
        stopShaderGpu();
    }

    /** The size x size pixels (rows bottom first) of triangle drawn through the flat-shading stage
        and written as what says; empty, with the compiler's errors as a failure, when nothing was
        drawn. */
    std::vector<graphics::test::FloatPixel> draw (const FlatShadingGpuTriangle& triangle, int what)
    {
        // Packs each vertex into one matrix in the order the vertex snippet unpacks it: position,
        // normal with seed, colour, texture coordinate.
        for (size_t i = 0; i < 3; ++i)
        {
            const auto& v = triangle[i];
            // The matrices go up transposed: the snippet's rows are the columns given here.
            vertices->vertices[i].setMatrix (glm::transpose (glm::mat4 (glm::vec4 (v.position, 1.0f), glm::vec4 (v.normal, v.seed),
                                                                        v.colour, glm::vec4 (v.texCoord, 0.0f, 0.0f))));
        }

        write->what.setValue (what);

        // Made before the program is built, so that the compiler's errors are caught and can be
        // printed with the failures below.
        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        std::vector<graphics::test::FloatPixel> pixels;

        {
            // The inner block bounds the target's life: drawing and reading back both happen
            // inside it, and the checks run after it is gone.
            const graphics::test::ScopedDrawTarget target (gl, size, size, GL_RGBA32F, -7.0f);
            // The target is set up through the raw GL functions, behind the function table's back,
            // so its cached state is dropped before anything relies on it.
            gpu->native->getFunctionTable().resetCache();

            // When the program cannot be used, pixels stays empty, which the check after the block
            // reports together with the collected errors.
            if (gpu->context->useProgram (vertices.get(), stage.get(), write.get(), nullptr, &globals))
            {
                // Three vertices and no attributes to feed: the vertex stage needs only
                // gl_VertexID, which runs from 0 to 2.
                gl.DrawArrays (GL_TRIANGLES, 0, 3);
                pixels = graphics::test::readFloatPixels (gl, size, size);
            }
        }

        EXPECT_FALSE (pixels.empty()) << reports.errors.joinIntoString ("\n");
        // Checked separately, since errors may be reported even though pixels came back.
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        return pixels;
    }

    /** Every pixel within tolerance of expected (x, y: the pixel's centre in clip coordinates). */
    template <class Expected>
    static void expectEveryPixel (const std::vector<graphics::test::FloatPixel>& pixels, Expected&& expected, float tolerance = 1.0e-5f)
    {
        // Guards the indexing below. A fatal assertion needs a function returning void and leaves
        // only this one, so the test itself goes on.
        ASSERT_EQ (pixels.size(), (size_t) (size * size));

        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                // Pixel 0 has its centre at 0.5 / 4 * 2 - 1 = -0.75 and pixel 3 at 0.75. Rows come
                // bottom first, so y grows upwards as in clip space.
                const glm::vec4 wanted = expected (((float) x + 0.5f) / (float) size * 2.0f - 1.0f, ((float) y + 0.5f) / (float) size * 2.0f - 1.0f);
                const auto& pixel = pixels[(size_t) (y * size + x)];

                // The tolerance is absolute up to a magnitude of 1 and relative above it: an
                // expected 3 may be off by 3.0e-5.
                for (int i = 0; i < 4; ++i)
                    EXPECT_NEAR (pixel[(size_t) i], wanted[i], tolerance * std::max (1.0f, std::abs (wanted[i])))
                        << "pixel " << x << ", " << y << " component " << i;
            }
    }

    std::unique_ptr<FlatShadingGpuVertices> vertices;
    std::unique_ptr<FlatShadingGpuWrite> write;
    std::unique_ptr<FlatShadingGeometryShader> stage;
    // Belongs to the fixture, which is made anew for each test, so a model view set in one test
    // does not reach the next.
    GraphicsRendererGlobals globals;
};

TEST_F (PalvoSDKFlatShadingGpuTest, EachTriangleGoesOutWithItsPlanesNormalOnTheSideOfItsVertexNormals)
{
    // The screen triangle winds to (0, 0, -1) (the cross product of its second edge with its first).
    const glm::vec3 tilted[] = { { -1.0f, -1.0f, 0.5f }, { 3.0f, -1.0f, -0.5f }, { -1.0f, 3.0f, 0.0f } };
    // The edges from the first corner are (4, 0, -1) and (0, 4, -0.5). Their cross product is (4,
    // 2, 16), of length sqrt (16 + 4 + 256). The stage crosses them the other way round, so its
    // winding normal is the negative of this one.
    const auto tiltedNormal = glm::vec3 (4.0f, 2.0f, 16.0f) / std::sqrt (276.0f);
    const glm::vec3 front (0.0f, 0.0f, 1.0f), back (0.0f, 0.0f, -1.0f);

    struct Case
    {
        const char* what;
        FlatShadingGpuTriangle triangle;
        // Either the winding normal or its negative, never a blend of the vertex normals.
        glm::vec3 expectedNormal;
        float expectedSeed;
    };

    // The sum of the vertex normals decides the side. In the third case it is (1, 1, -0.6), whose
    // dot product with the winding normal (0, 0, -1) is 0.6, so that normal stays; in the fourth z
    // is 0.3, the product is -0.3 and the normal is turned. A product of exactly 0 keeps it. The
    // seeds are averaged: (0.3 + 0.6 + 1.5) / 3 = 0.8.
    const Case cases[] =
    {
        { "all away from the winding: the negated winding normal",
          makeTriangle (screenCorners, front, front, front, { 0.3f, 0.6f, 1.5f }), front, 0.8f },
        { "all along the winding: kept", makeTriangle (screenCorners, back, back, back, { 0.0f, 0.0f, 3.0f }), back, 1.0f },
        { "tilted, along the winding on average: the plane's normal, not theirs",
          makeTriangle (screenCorners, { 1.0f, 0.0f, -0.2f }, { 0.0f, 1.0f, -0.2f }, { 0.0f, 0.0f, -0.2f }), back, 0.0f },
        { "tilted, away on average: negated",
          makeTriangle (screenCorners, { 1.0f, 0.0f, 0.1f }, { 0.0f, 1.0f, 0.1f }, { 0.0f, 0.0f, 0.1f }), front, 0.0f },
        { "square to the plane: the winding normal stays", makeTriangle (screenCorners, { 1.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f },
          { 1.0f, 0.0f, 0.0f }), back, 0.0f },
        { "a plane not facing the screen, normals away from its winding",
          makeTriangle (tilted, front, front, front, { 1.0f, 2.0f, 6.0f }), tiltedNormal, 3.0f },
        { "a plane not facing the screen, normals along its winding",
          makeTriangle (tilted, -tiltedNormal, back, { 0.0f, -1.0f, 0.0f }), -tiltedNormal, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The expected value ignores the pixel's place: all three vertices leave the stage with
        // the same normal and seed, so interpolation has nothing to vary.
        expectEveryPixel (draw (c.triangle, 0), [&] (float, float) { return glm::vec4 (c.expectedNormal, c.expectedSeed); });
    }
}

TEST_F (PalvoSDKFlatShadingGpuTest, TheNormalGoesToViewSpaceThroughTheModelViewWithoutBeingNormalisedAgain)
{
    // Twice as large and turned a quarter around x: the winding normal (0, 0, -1) becomes (0, 2, 0).
    globals.modelView.setMatrix (glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f))
                                 * glm::rotate (glm::mat4 (1.0f), glm::radians (90.0f), glm::vec3 (1.0f, 0.0f, 0.0f)));
    // The vertex normals lie along the winding, so the stage does not flip and the transform alone
    // accounts for the result.
    const glm::vec3 back (0.0f, 0.0f, -1.0f);
    // The quarter turn takes (0, 0, -1) to (0, 1, 0) and the scale doubles it. A normalised result
    // would have y 1, so the 2 shows that the length is kept.
    expectEveryPixel (draw (makeTriangle (screenCorners, back, back, back, { 0.5f, 0.5f, 0.5f }), 0),
                      [] (float, float) { return glm::vec4 (0.0f, 2.0f, 0.0f, 0.5f); });
}

TEST_F (PalvoSDKFlatShadingGpuTest, TheVerticesKeepTheirOrderAndTheirOwnColoursAndTextureCoordinates)
{
    const glm::vec3 front (0.0f, 0.0f, 1.0f);
    // Three different normals, all on the side away from the winding, so the stage negates its
    // normal. That must not change the order of the vertices or what they carry.
    auto triangle = makeTriangle (screenCorners, front, { 0.0f, 0.6f, 0.8f }, { 0.6f, 0.0f, 0.8f });
    // Each corner has a primary colour and an alpha of its own, so two swapped vertices, or one
    // colour used for the whole triangle, would show in the pixels.
    triangle[0].colour = { 1.0f, 0.0f, 0.0f, 1.0f };
    triangle[1].colour = { 0.0f, 1.0f, 0.0f, 0.5f };
    triangle[2].colour = { 0.0f, 0.0f, 1.0f, 0.0f };
    triangle[0].texCoord = { 0.0f, 0.0f };
    triangle[1].texCoord = { 2.0f, 0.0f };
    triangle[2].texCoord = { 0.0f, 4.0f };

    // The weights of the three corners at a point of the screen triangle.
    auto weights = [] (float x, float y)
    {
        // Each weight is 1 at its own corner and 0 at the other two: x = 3 gives w1 = 1, and y = 3
        // gives w2 = 1. At the pixel centre (-0.75, -0.75) both are 0.0625, which leaves 0.875 for
        // the first corner.
        const float w1 = (x + 1.0f) / 4.0f, w2 = (y + 1.0f) / 4.0f;
        return glm::vec3 (1.0f - w1 - w2, w1, w2);
    };

    expectEveryPixel (draw (triangle, 1), [&] (float x, float y)
    {
        const auto w = weights (x, y);
        // Plain linear interpolation of the three colours, alpha included, as the rasteriser does
        // it when the vertices come out with their own values.
        return w[0] * triangle[0].colour + w[1] * triangle[1].colour + w[2] * triangle[2].colour;
    });

    // Still counter-clockwise, so front facing; the age passes as the vertex stage gave it.
    expectEveryPixel (draw (triangle, 2), [&] (float x, float y)
    {
        const auto w = weights (x, y);
        // At (-0.75, -0.75) the texture coordinate is (2 * 0.0625, 4 * 0.0625) = (0.125, 0.25). A
        // reversed vertex order would turn the third component to -1. The age is 0.25 at every
        // vertex, so it is the same in every pixel.
        return glm::vec4 (w[0] * triangle[0].texCoord + w[1] * triangle[1].texCoord + w[2] * triangle[2].texCoord, 1.0f, 0.25f);
    });
}

} // namespace
} // namespace palvo
