// The geometry snippet's defaults and its vertex record, compiled by the shader compiler and run on
// Mesa's llvmpipe (EGL surfaceless): a probe vertex stage calls one function of the geometry it is
// given and passes the answer to a one-pixel target through a single point, whose vertex number the
// draw chooses. Ray marching is checked against a processor reference of the same algorithm.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Geometry/DummyGeometry.h"
#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Graphics/Geometry/HomogeneousTransformGeometry.h"
#include "PalvoSDK/Graphics/Geometry/HomogeneousVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SelectionGroupGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SphereGeometry.h"
#include "PalvoSDK/Graphics/Geometry/VertexAttributes.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifiedGeometry.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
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
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <optional>

namespace palvo
{
namespace
{

//==============================================================================
const char* const geometrySnippetGpuStages = R"(
struct VertexInput { vec3 position; };
struct VertexOutput { vec4 position; vec4 value; };
struct FragmentInput { vec4 value; };
struct FragmentOutput { vec4 color; };
)";

// ga is built from the second bank of inputs: y0-y2 life, y3 seed, y4-y6 velocity, y7-y9 rotation,
// y10 age; position, normal, tangent and bitangent are a, b, c and d.
const char* const geometrySnippetGpuProbeSource = R"(#include "GeometrySnippetGpuStages.pglsl"
#include "Geometry.pglsl"
struct GeometrySnippetGpuProbe
{
  Geometry geometry;
  int op;
  float x0; float x1; float x2; float x3; float x4; float x5; float x6; float x7; float x8; float x9; float x10; float x11;
  float y0; float y1; float y2; float y3; float y4; float y5; float y6; float y7; float y8; float y9; float y10;

  vec4 answer()
  {
    vec3 a = vec3(x0, x1, x2);
    vec3 b = vec3(x3, x4, x5);
    vec3 c = vec3(x6, x7, x8);
    vec3 d = vec3(x9, x10, x11);
    vec3 p = vec3(7.0);
    vec3 n = vec3(7.0);

    if (op == 0) { bool hit = geometry.rayHitTest(a, b, p, n); return vec4(hit ? 1.0 : 0.0, p); }
    if (op == 1) { bool hit = geometry.rayHitTest(a, b, p, n); return vec4(hit ? 1.0 : 0.0, n); }
    if (op == 2) { bool hit = geometry.isInContact(a, n); return vec4(hit ? 1.0 : 0.0, n); }
    if (op == 3)
    {
      BaseGeometryAttributes sample;
      bool sampled = geometry.sampleSurfaceInfo(x0, sample);
      return vec4(sampled ? 1.0 : 0.0, float(geometry.getVertexToPositionIndex(int(x1))), geometry.computeSignedDistance(b), 0.0);
    }
    if (op == 4) return vec4(geometry.getUVW(a), 0.0);
    if (op == 5)
    {
      BaseGeometryAttributes info;
      geometry.computeSurfaceInfo(a, info);
      return vec4(info.position.y, length(info.normal) + length(info.tangent) + length(info.bitangent) + length(info.texCoord), info.color.x, info.color.w);
    }

    if (op >= 6 && op <= 8)
    {
      BaseGeometryAttributes info;
      geometry.computeSurfaceInfo(a, info);
      if (op == 6) return vec4(info.normal, info.texCoord.x);
      if (op == 7) return vec4(info.tangent, info.texCoord.y);
      return vec4(info.bitangent, info.color.x + info.color.y + info.color.z + info.color.w);
    }
    if (op == 9)
    {
      BaseGeometryAttributes sample;
      bool sampled = geometry.sampleSurfaceInfo(x0, sample);
      return vec4(sampled ? 1.0 : 0.0, sample.position);
    }

    if (op >= 20 && op <= 22)
    {
      VertexAttributes vertex;
      vertex.position = a;
      vertex.normal = b;
      vertex.tangent = c;
      vertex.bitangent = d;
      vertex.scale = vec3(y0, y1, y2);
      vertex.rotation = vec3(y3, y4, y5);
      mat3 frame = computeVertexReferential(vertex, int(y6));
      return vec4(frame[op - 20], 0.0);
    }

    GeometryAttributes ga;
    ga.position = a;
    ga.normal = b;
    ga.tangent = c;
    ga.bitangent = d;
    ga.texCoord = vec2(0.25, 0.75);
    ga.color = vec4(0.1, 0.2, 0.3, 0.4);
    ga.life = vec3(y0, y1, y2);
    ga.seed = y3;
    ga.velocity = vec3(y4, y5, y6);
    ga.scale = vec3(2.0, 3.0, 4.0);
    ga.rotation = vec3(y7, y8, y9);
    ga.age = y10;
    VertexAttributes res = geometry.geometryToVertexAttributes(ga);

    if (op == 10) return vec4(res.position, res.mask);
    if (op == 11) return vec4(res.texCoord, res.group, float(res.vertexId));
    if (op == 12) return res.color;
    if (op == 13) return vec4(res.normal, res.seed);
    if (op == 14) return vec4(res.tangent, 0.0);
    if (op == 15) return vec4(res.bitangent, 0.0);
    if (op == 16) return vec4(res.volumeUVW, res.velocity);
    if (op == 17) return vec4(res.rotation, res.age);
    if (op == 18) return vec4(res.scale, 0.0);
    return vec4(-12345.0);
  }

  VertexOutput pglslMain(VertexInput v) { return VertexOutput(vec4(v.position, 1.0), answer()); }
};
)";

const char* const geometrySnippetGpuFragmentSource = R"(#include "GeometrySnippetGpuStages.pglsl"
struct GeometrySnippetGpuFragment
{
  FragmentOutput pglslMain(FragmentInput f) { return FragmentOutput(f.value); }
};
)";

// A geometry that overrides nothing.
const char* const geometrySnippetGpuPlainSource = R"(#include "Geometry.pglsl"
struct GeometrySnippetGpuPlain : Geometry
{
  float unused;
};
)";

// A half-space below z = level whose signed distance is steepness * sign(level - z) * |level - z|^power:
// steepness above 1 overshoots the surface, below 1 creeps towards it.
const char* const geometrySnippetGpuSlabSource = R"(#include "Geometry.pglsl"
struct GeometrySnippetGpuSlab : Geometry
{
  float level;
  float steepness;
  float power;

  float computeSignedDistance(in vec3 localPosition)
  {
    float below = level - localPosition.z;
    return steepness * sign(below) * pow(abs(below), power);
  }

  void computeSurfaceInfo(in vec3 localPosition, out BaseGeometryAttributes attributes)
  {
    attributes.position = localPosition;
    attributes.normal = vec3(0.0, 0.0, -1.0);
    attributes.tangent = vec3(1.0, 0.0, 0.0);
    attributes.bitangent = vec3(0.0, 1.0, 0.0);
    attributes.texCoord = localPosition.xy;
    attributes.color = vec4(1.0);
  }

  vec3 getUVW(in vec3 localPosition)
  {
    return localPosition * 3.0;
  }
};
)";

class GeometrySnippetGpuStagesClass : public test::PglslTestClassOf<zek::Object, GeometrySnippetGpuStagesClass>
{ public: GeometrySnippetGpuStagesClass() : PglslTestClassOf ({ "Object", false }, "shaderIncludeGeometrySnippetGpuStages", geometrySnippetGpuStages) {} };

class GeometrySnippetGpuProbe : public graphics::VertexShader
{
public:
    GeometrySnippetGpuProbe()
    {
        geometry.setParent (this);
        op.setParent (this);
        for (auto* value : getValues())
            value->setParent (this);
    }

    /** x0 to x11, then y0 to y10. */
    std::array<zek::Real*, 23> getValues()  { return { &x0, &x1, &x2, &x3, &x4, &x5, &x6, &x7, &x8, &x9, &x10, &x11, &y0, &y1, &y2, &y3, &y4, &y5, &y6, &y7, &y8, &y9, &y10 }; }

    zek::ObjectWeakPointer geometry;
    zek::Integer op;
    zek::Real x0, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, y0, y1, y2, y3, y4, y5, y6, y7, y8, y9, y10;
};

std::vector<zek::VariableSpec> geometrySnippetGpuProbeVariables()
{
    return { ZEK_VARIABLE (GeometrySnippetGpuProbe, geometry, "WeakPointer(Geometry)", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, op, "Integer", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, x0, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, x1, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, x2, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, x3, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, x4, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, x5, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, x6, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, x7, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, x8, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, x9, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, x10, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, x11, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, y0, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, y1, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, y2, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, y3, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, y4, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, y5, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, y6, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, y7, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, y8, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, y9, "Real", false),
             ZEK_VARIABLE (GeometrySnippetGpuProbe, y10, "Real", false) };
}

class GeometrySnippetGpuProbeClass : public test::PglslTestClassOf<GeometrySnippetGpuProbe, GeometrySnippetGpuProbeClass>
{ public: GeometrySnippetGpuProbeClass() : PglslTestClassOf ({ "Object", false, {}, geometrySnippetGpuProbeVariables() }, "shaderSourceCode", geometrySnippetGpuProbeSource) {} };

class GeometrySnippetGpuFragment : public graphics::FragmentShader {};

class GeometrySnippetGpuFragmentClass : public test::PglslTestClassOf<GeometrySnippetGpuFragment, GeometrySnippetGpuFragmentClass>
{ public: GeometrySnippetGpuFragmentClass() : PglslTestClassOf ({ "Object", false }, "shaderSourceCode", geometrySnippetGpuFragmentSource) {} };

class GeometrySnippetGpuPlain : public DummyGeometry
{
public:
    GeometrySnippetGpuPlain() { unused.setParent (this); }
    zek::Real unused;
};

class GeometrySnippetGpuPlainClass : public test::PglslTestClassOf<GeometrySnippetGpuPlain, GeometrySnippetGpuPlainClass>
{
public:
    GeometrySnippetGpuPlainClass()
        : PglslTestClassOf ({ "DummyGeometry", false, {}, { ZEK_VARIABLE (GeometrySnippetGpuPlain, unused, "Real", false) } },
                            "shaderSourceCode", geometrySnippetGpuPlainSource) {}
};

class GeometrySnippetGpuSlab : public DummyGeometry
{
public:
    GeometrySnippetGpuSlab() { level.setParent (this); steepness.setParent (this); power.setParent (this); }
    zek::Real level, steepness, power;
};

class GeometrySnippetGpuSlabClass : public test::PglslTestClassOf<GeometrySnippetGpuSlab, GeometrySnippetGpuSlabClass>
{
public:
    GeometrySnippetGpuSlabClass()
        : PglslTestClassOf ({ "DummyGeometry", false, {}, { ZEK_VARIABLE (GeometrySnippetGpuSlab, level, "Real", false),
                                                            ZEK_VARIABLE (GeometrySnippetGpuSlab, steepness, "Real", false),
                                                            ZEK_VARIABLE (GeometrySnippetGpuSlab, power, "Real", false) } },
                            "shaderSourceCode", geometrySnippetGpuSlabSource) {}
};

//==============================================================================
/** The slab's signed distance and the geometry snippet's ray march, on the processor, in floats. */
struct GeometrySnippetRefSlab
{
    float level = 1.0f, steepness = 1.0f, power = 1.0f;

    float distance (glm::vec3 p) const
    {
        const float below = level - p.z;
        return steepness * (below > 0.0f ? 1.0f : below < 0.0f ? -1.0f : 0.0f) * std::pow (std::abs (below), power);
    }

    /** The hit position, or nothing for a miss. */
    std::optional<glm::vec3> rayHitTest (glm::vec3 origin, glm::vec3 end) const
    {
        constexpr float threshold = 0.001f / 2.0f;
        const float farDistance = glm::length (end - origin);
        const auto direction = (end - origin) / farDistance;
        float k = 0.0f, resK = -1.0f, resD = 0.0f, posK = 0.0f, posD = 0.0f;

        const float dist0 = distance (origin);
        if (dist0 > farDistance)
            return {};

        int i = 0;
        while (i < 5 && k < farDistance)
        {
            const float d = i == 0 ? dist0 : distance (origin + k * direction);
            if (d > threshold) { posK = k; posD = d; k += d; ++i; }
            else { resK = k; resD = d; break; }
        }

        if (resK < 0.0f || k > farDistance)
            return {};

        if (resD < -threshold && resK > 0.0f)
        {
            float negK = resK, negD = resD;
            while (i < 5)
            {
                resK = posK + (negK - posK) * posD / (posD - negD);
                resD = distance (origin + resK * direction);
                if (std::abs (resD) < threshold)
                    break;
                if (resD > 0.0f) { posK = resK; posD = resD; }
                else { negK = resK; negD = resD; }
                ++i;
            }
        }

        return origin + resK * direction;
    }
};

using GeometrySnippetGpuPixel = glm::vec4;

//==============================================================================
// The matrix helpers of the shared includes and the vertex referential, on the processor: vectors
// multiply matrices from the left, as in the snippets.
glm::vec3 geometrySnippetRefDirection (const glm::mat4& m, glm::vec3 d)    { return glm::vec3 (glm::vec4 (d, 0.0f) * m); }

glm::vec3 geometrySnippetRefPoint (const glm::mat4& m, glm::vec3 p)
{
    const auto h = glm::vec4 (p, 1.0f) * m;
    return glm::vec3 (h) / h.w;
}

glm::mat4 geometrySnippetRefRotation (glm::vec3 axis, float angle)
{
    axis = glm::normalize (axis);
    const float s = std::sin (angle), c = std::cos (angle), oc = 1.0f - c;
    return glm::mat4 (oc * axis.x * axis.x + c, oc * axis.x * axis.y - axis.z * s, oc * axis.z * axis.x + axis.y * s, 0.0f,
                      oc * axis.x * axis.y + axis.z * s, oc * axis.y * axis.y + c, oc * axis.y * axis.z - axis.x * s, 0.0f,
                      oc * axis.z * axis.x - axis.y * s, oc * axis.y * axis.z + axis.x * s, oc * axis.z * axis.z + c, 0.0f,
                      0.0f, 0.0f, 0.0f, 1.0f);
}

glm::mat4 geometrySnippetRefEuler (glm::vec3 r)
{
    const float ch = std::cos (r.y), sh = std::sin (r.y), ca = std::cos (r.z), sa = std::sin (r.z), cb = std::cos (r.x), sb = std::sin (r.x);
    return glm::mat4 (glm::vec4 (ch * ca, sh * sb - ch * sa * cb, ch * sa * sb + sh * cb, 0.0f),
                      glm::vec4 (sa, ca * cb, -ca * sb, 0.0f),
                      glm::vec4 (-sh * ca, sh * sa * cb + ch * sb, -sh * sa * sb + ch * cb, 0.0f),
                      glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f));
}

struct GeometrySnippetRefVertex
{
    glm::vec3 position, normal, tangent, bitangent, scale, rotation;
};

struct GeometrySnippetRefGlobals
{
    glm::mat4 model { 1.0f }, inverseModel { 1.0f }, inverseView { 1.0f }, inverseModelView { 1.0f };
};

glm::mat3 geometrySnippetRefReferential (const GeometrySnippetRefVertex& v, int referential, const GeometrySnippetRefGlobals& bound)
{
    // The snippets receive the bound matrices transposed (so that their row vectors times a matrix
    // apply it as M · v): the reference works on what they hold.
    const GeometrySnippetRefGlobals g { glm::transpose (bound.model), glm::transpose (bound.inverseModel),
                                        glm::transpose (bound.inverseView), glm::transpose (bound.inverseModelView) };
    const glm::vec3 ex (1.0f, 0.0f, 0.0f), ey (0.0f, 1.0f, 0.0f), ez (0.0f, 0.0f, 1.0f);
    auto axesOf = [&] (const glm::mat4& m) { return std::array<glm::vec3, 3> { glm::normalize (geometrySnippetRefDirection (m, ex)),
                                                                                 glm::normalize (geometrySnippetRefDirection (m, ey)),
                                                                                 glm::normalize (geometrySnippetRefDirection (m, ez)) }; };
    std::array<glm::vec3, 3> axes;

    if (referential == 0)
        axes = { glm::normalize (v.tangent), glm::normalize (v.normal), glm::normalize (v.bitangent) };
    else if (referential == 1)
        axes = axesOf (g.inverseModel);
    else if (referential == 3)
    {
        const auto camera = geometrySnippetRefPoint (g.inverseView, glm::vec3 (0.0f));
        const auto dir = glm::normalize (camera - geometrySnippetRefPoint (g.model, v.position));
        const float phi = std::atan2 (dir.x, dir.z), theta = std::asin (dir.y);
        const glm::vec3 axis (-std::cos (phi), 0.0f, std::sin (phi));
        axes = axesOf (geometrySnippetRefRotation (ey, phi) * geometrySnippetRefRotation (axis, theta) * g.inverseModel);
    }
    else
        axes = axesOf (g.inverseModelView);

    const auto r = glm::transpose (glm::mat4 (glm::vec4 (axes[0], 0.0f), glm::vec4 (axes[1], 0.0f), glm::vec4 (axes[2], 0.0f),
                                              glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f)));
    glm::mat4 scale (1.0f);
    scale[0][0] = v.scale.x;
    scale[1][1] = v.scale.y;
    scale[2][2] = v.scale.z;
    const auto m = scale * geometrySnippetRefEuler (v.rotation) * r;
    return glm::mat3 (geometrySnippetRefDirection (m, ex), geometrySnippetRefDirection (m, ey), geometrySnippetRefDirection (m, ez));
}

//==============================================================================
class GeometrySnippetGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        std::vector<zek::LibraryRegistration> rows;

        for (auto row : { zek::registerClass<GeometrySnippetGpuStagesClass> ("GeometrySnippetGpuStages"),
                          zek::registerClass<GeometrySnippetGpuProbeClass> ("GeometrySnippetGpuProbe"),
                          zek::registerClass<GeometrySnippetGpuFragmentClass> ("GeometrySnippetGpuFragment"),
                          zek::registerClass<GeometrySnippetGpuPlainClass> ("GeometrySnippetGpuPlain"),
                          zek::registerClass<GeometrySnippetGpuSlabClass> ("GeometrySnippetGpuSlab") })
            rows.push_back (row);

        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("GeometrySnippetGpuTests", std::move (rows), "GeometrySnippetGpu"));
        probe = test::makeTestObject<GeometrySnippetGpuProbe> ("GeometrySnippetGpuProbe");
        globals = test::makeTestObject<GraphicsRendererGlobals> ("GraphicsRendererGlobals");
        ASSERT_NE (globals, nullptr);
        fragment = test::makeTestObject<GeometrySnippetGpuFragment> ("GeometrySnippetGpuFragment");
        plain = test::makeTestObject<GeometrySnippetGpuPlain> ("GeometrySnippetGpuPlain");
        slab = test::makeTestObject<GeometrySnippetGpuSlab> ("GeometrySnippetGpuSlab");
        ASSERT_TRUE (probe != nullptr && fragment != nullptr && plain != nullptr && slab != nullptr);
    }

    void TearDown() override
    {
        slab.reset();
        plain.reset();
        fragment.reset();
        probe.reset();
        globals.reset();
        stopShaderGpu();
    }

    void setSlab (const GeometrySnippetRefSlab& shape)
    {
        slab->level.setValue (shape.level);
        slab->steepness.setValue (shape.steepness);
        slab->power.setValue (shape.power);
    }

    /** What the probe answers for op about geometry, with x0 to x11 then y0 to y10 (the rest 0),
        drawn as one point of vertex number vertexId; nothing, with the errors reported as a
        failure, when it could not be drawn. */
    std::optional<GeometrySnippetGpuPixel> run (zek::Object& geometry, int op, std::initializer_list<float> inputs, int vertexId = 0)
    {
        probe->geometry.set (&geometry, false);
        probe->op.setValue (op);
        const auto values = probe->getValues();
        jassert (inputs.size() <= values.size());

        for (size_t i = 0; i < values.size(); ++i)
            values[i]->setValue (i < inputs.size() ? (double) inputs.begin()[i] : 0.0);

        graphics::test::ReportCollector reports;
        auto& gl = gpu->native->getFunctionTable().gl();
        auto pixel = drawPoint (gl, vertexId, [&] { return gpu->context->useProgram (probe.get(), nullptr, fragment.get(), nullptr, globals.get()); });
        EXPECT_TRUE (pixel.has_value()) << "op " << op << ": " << reports.errors.joinIntoString ("\n");
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
        return pixel;
    }

    /** One point at the centre of a 1 x 1 float target, vertex number first (every vertex of the
        array sits at the origin), read back. */
    static std::optional<GeometrySnippetGpuPixel> drawPoint (GladGLContext& gl, int first, const std::function<bool()>& useProgram)
    {
        const graphics::test::ScopedDrawTarget target (gl, 1, 1, GL_RGBA32F, -1.0f, std::vector<float> ((size_t) (first + 1) * 3, 0.0f));
        std::optional<GeometrySnippetGpuPixel> pixel;

        if (useProgram())
        {
            gl.DrawArrays (GL_POINTS, first, 1);
            GeometrySnippetGpuPixel read;
            gl.ReadPixels (0, 0, 1, 1, GL_RGBA, GL_FLOAT, &read[0]);
            pixel = read;
        }

        return pixel;
    }

    static void expectNear (const std::optional<GeometrySnippetGpuPixel>& drawn, glm::vec4 expected, float tolerance = 1.0e-5f)
    {
        ASSERT_TRUE (drawn.has_value());

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((*drawn)[i], expected[i], tolerance * std::max (1.0f, std::abs (expected[i]))) << "component " << i;
    }

    /** No hit: the outputs of a miss are whatever the shader left in them. */
    static void expectMiss (const std::optional<GeometrySnippetGpuPixel>& drawn)
    {
        ASSERT_TRUE (drawn.has_value());
        EXPECT_EQ ((*drawn)[0], 0.0f);
    }
    std::unique_ptr<GeometrySnippetGpuProbe> probe;
    std::unique_ptr<GraphicsRendererGlobals> globals;
    std::unique_ptr<GeometrySnippetGpuFragment> fragment;
    std::unique_ptr<GeometrySnippetGpuPlain> plain;
    std::unique_ptr<GeometrySnippetGpuSlab> slab;
};

//==============================================================================
TEST_F (GeometrySnippetGpuTest, DefaultsDescribeNoSurface)
{
    // The first distance (1e9) is past the end of any shorter segment: no hit; no contact anywhere.
    expectMiss (run (*plain, 0, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1000.0f }));
    expectMiss (run (*plain, 0, { -5.0f, 2.0f, 1.0f, 300.0f, -40.0f, 2.0f }));
    expectMiss (run (*plain, 0, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }));
    expectMiss (run (*plain, 2, { 0.0f, 0.0f, 0.0f }));

    // No sampling, vertex indices unchanged, the far distance everywhere.
    expectNear (run (*plain, 3, { 0.5f, 41.0f, 0.0f, 3.0f, -2.0f, 1.0f }), { 0.0f, 41.0f, 1.0e9f, 0.0f });

    // [-1, 1] maps to [0, 1] on each axis.
    expectNear (run (*plain, 4, { -1.0f, -1.0f, -1.0f }), { 0.0f, 0.0f, 0.0f, 0.0f });
    expectNear (run (*plain, 4, { 1.0f, 1.0f, 1.0f }), { 1.0f, 1.0f, 1.0f, 0.0f });
    expectNear (run (*plain, 4, { 0.0f, 0.5f, -0.5f }), { 0.5f, 0.75f, 0.25f, 0.0f });

    // Surface information: the position itself, zero frame and texture coordinate, opaque white.
    expectNear (run (*plain, 5, { 3.0f, -4.5f, 6.0f }), { -4.5f, 0.0f, 1.0f, 1.0f });
}

TEST_F (GeometrySnippetGpuTest, RayMarchingFindsTheSurfaceAsTheReferenceDoes)
{
    struct Case
    {
        const char* name;
        GeometrySnippetRefSlab shape;
        glm::vec3 origin, end;
    };

    const Case cases[] = {
        { "an exact distance lands on the surface", { 1.0f, 1.0f, 1.0f }, { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 10.0f } },
        { "an overshoot refines by secant", { 1.0f, 1.5f, 1.0f }, { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 10.0f } },
        { "a curved distance refines within the budget", { 1.2f, 2.0f, 0.5f }, { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 10.0f } },
        { "an oblique ray that overshoots near the surface", { 1.0f, 1.4f, 1.0f }, { 2.0f, -1.0f, -1.0f }, { -2.0f, 1.0f, 3.0f } },
        { "an oblique ray that creeps runs out of steps", { 1.0f, 1.0f, 1.0f }, { 2.0f, -1.0f, -1.0f }, { -2.0f, 1.0f, 3.0f } },
        { "a segment shorter than the first distance misses", { 1.0f, 1.0f, 1.0f }, { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.5f } },
        { "a creeping march runs out of steps", { 9.0f, 0.1f, 1.0f }, { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 10.0f } },
        { "a surface beyond the end misses", { 20.0f, 1.0f, 1.0f }, { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 10.0f } },
        { "an origin already inside is the hit", { 1.0f, 1.0f, 1.0f }, { 0.0f, 0.0f, 2.0f }, { 0.0f, 0.0f, 10.0f } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setSlab (c.shape);
        const auto expected = c.shape.rayHitTest (c.origin, c.end);
        const auto drawn = run (*slab, 0, { c.origin.x, c.origin.y, c.origin.z, c.end.x, c.end.y, c.end.z });
        ASSERT_TRUE (drawn.has_value());

        if (expected.has_value())
        {
            expectNear (drawn, { 1.0f, expected->x, expected->y, expected->z }, 1.0e-4f);
            // The normal comes from the surface information at the hit.
            expectNear (run (*slab, 1, { c.origin.x, c.origin.y, c.origin.z, c.end.x, c.end.y, c.end.z }), { 1.0f, 0.0f, 0.0f, -1.0f });
        }
        else
        {
            expectMiss (drawn);
        }
    }

    // The cases above hold what they claim.
    for (int miss : { 4, 5, 6, 7 })
        EXPECT_FALSE (cases[miss].shape.rayHitTest (cases[miss].origin, cases[miss].end).has_value()) << cases[miss].name;
    EXPECT_TRUE (cases[3].shape.rayHitTest (cases[3].origin, cases[3].end).has_value());
    EXPECT_EQ (*cases[8].shape.rayHitTest (cases[8].origin, cases[8].end), cases[8].origin);
    // The overshoot's first step lands at z = 1.5, inside; one secant step brings it back to 1.
    EXPECT_NEAR (cases[1].shape.rayHitTest (cases[1].origin, cases[1].end)->z, 1.0f, 1.0e-6f);
    // The curved distance is still outside the threshold when the budget ends, and is a hit anyway.
    const auto curved = cases[2].shape.rayHitTest (cases[2].origin, cases[2].end);
    ASSERT_TRUE (curved.has_value());
    EXPECT_GT (std::abs (cases[2].shape.distance (*curved)), 0.0005f);
}

TEST_F (GeometrySnippetGpuTest, ContactIsWithinEpsilonOfTheSurface)
{
    setSlab ({ 1.0f, 1.0f, 1.0f });
    expectNear (run (*slab, 2, { 0.0f, 0.0f, 1.0005f }), { 1.0f, 0.0f, 0.0f, -1.0f });
    expectNear (run (*slab, 2, { 5.0f, 5.0f, 0.9991f }), { 1.0f, 0.0f, 0.0f, -1.0f });
    expectMiss (run (*slab, 2, { 0.0f, 0.0f, 1.01f }));
    expectMiss (run (*slab, 2, { 0.0f, 0.0f, 0.5f }));
}

TEST_F (GeometrySnippetGpuTest, VertexRecordCopiesAndDerivesTheAttributes)
{
    // position a, normal b, tangent c, bitangent d; life (0.5, 2, 3), seed 0.25, velocity (0, 3, 4),
    // rotation (0.1, 0.2, 0.3), age 9.
    const std::initializer_list<float> inputs = { 0.5f, -0.25f, 1.0f,  0.0f, 1.0f, 0.0f,  1.0f, 0.0f, 0.0f,  0.0f, 0.0f, 1.0f,
                                                  0.5f, 2.0f, 3.0f,  0.25f,  0.0f, 3.0f, 4.0f,  0.1f, 0.2f, 0.3f,  9.0f };

    expectNear (run (*plain, 10, inputs), { 0.5f, -0.25f, 1.0f, 1.0f });
    expectNear (run (*plain, 11, inputs, 5), { 0.25f, 0.75f, 3.0f, 5.0f });
    expectNear (run (*plain, 12, inputs), { 0.1f, 0.2f, 0.3f, 0.4f });
    expectNear (run (*plain, 14, inputs), { 1.0f, 0.0f, 0.0f, 0.0f });
    expectNear (run (*plain, 15, inputs), { 0.0f, 0.0f, 1.0f, 0.0f });
    // volumeUVW through the default getUVW; the speed.
    expectNear (run (*plain, 16, inputs), { 0.75f, 0.375f, 1.0f, 5.0f });
    // Age as a fraction of the lifetime.
    expectNear (run (*plain, 17, inputs), { 0.1f, 0.2f, 0.3f, 0.25f });
    expectNear (run (*plain, 18, inputs), { 2.0f, 3.0f, 4.0f, 0.0f });

    // Without a lifetime, the age is the attribute's; a rotation of exactly (1, 1, 1) is none, a
    // near one is kept.
    expectNear (run (*plain, 17, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0.5f, 0.0f, 0.0f, 0.25f, 0, 0, 0,  1.0f, 1.0f, 1.0f,  9.0f }),
                { 0.0f, 0.0f, 0.0f, 9.0f });
    expectNear (run (*plain, 17, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0.5f, 0.0f, 0.0f, 0.25f, 0, 0, 0,  1.0f, 1.0f, 1.001f,  9.0f }),
                { 1.0f, 1.0f, 1.001f, 9.0f });

    // An overridden getUVW is the one the record uses.
    expectNear (run (*slab, 16, inputs), { 1.5f, -0.75f, 3.0f, 5.0f });
}

TEST_F (GeometrySnippetGpuTest, MissingFramesAreBuiltFromVelocityOrSeed)
{
    // A zero normal follows the velocity; equal tangent and bitangent are rebuilt around the normal.
    const auto withVelocity = run (*plain, 13, { 0, 0, 0,  0, 0, 0,  0, 0, 0,  0, 0, 0,  0, 0, 0, 0.25f,  0.0f, 0.0f, 2.0f });
    ASSERT_TRUE (withVelocity.has_value());
    expectNear (glm::vec4 (glm::vec3 (*withVelocity), 0.0f), { 0.0f, 0.0f, 1.0f, 0.0f });
    expectNear (run (*plain, 14, { 0, 0, 0,  0, 0, 0,  0, 0, 0,  0, 0, 0,  0, 0, 0, 0.25f,  0.0f, 0.0f, 2.0f }), { 1.0f, 0.0f, 0.0f, 0.0f });
    expectNear (run (*plain, 15, { 0, 0, 0,  0, 0, 0,  0, 0, 0,  0, 0, 0,  0, 0, 0, 0.25f,  0.0f, 0.0f, 2.0f }), { 0.0f, 1.0f, 0.0f, 0.0f });

    // Neither normal nor velocity: a unit normal that depends only on the seed, whatever the vertex.
    auto seeded = [this] (float seed, int vertexId) { return run (*plain, 13, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, seed }, vertexId); };
    const auto first = seeded (0.25f, 2), again = seeded (0.25f, 5), other = seeded (0.5f, 2);
    ASSERT_TRUE (first && again && other);
    EXPECT_NEAR (glm::length (glm::vec3 (*first)), 1.0f, 1.0e-5f);
    EXPECT_EQ (*first, *again);
    EXPECT_NE (glm::vec3 (*first), glm::vec3 (*other));
    EXPECT_GE (first->w, 0.0f);
    EXPECT_LT (first->w, 1.0f);

    // A seed of exactly 1 is none: the vertex number makes the seed.
    const auto fromVertex2 = seeded (1.0f, 2), fromVertex5 = seeded (1.0f, 5), fromVertex2Again = seeded (1.0f, 2);
    ASSERT_TRUE (fromVertex2 && fromVertex5 && fromVertex2Again);
    EXPECT_NE (fromVertex2->w, fromVertex5->w);
    EXPECT_EQ (fromVertex2->w, fromVertex2Again->w);
    EXPECT_NEAR (glm::length (glm::vec3 (*fromVertex5)), 1.0f, 1.0e-5f);
}

TEST_F (GeometrySnippetGpuTest, VertexReferentialsFollowTheFrameTheWorldOrTheCamera)
{
    GeometrySnippetRefGlobals g;
    g.model = glm::mat4 (1.0f, 0.0f, 0.0f, 0.5f,  0.0f, 1.0f, 0.0f, -1.0f,  0.0f, 0.0f, 1.0f, 0.25f,  0.0f, 0.0f, 0.0f, 1.0f);
    g.inverseModel = glm::mat4 (geometrySnippetRefRotation ({ 0.0f, 0.0f, 1.0f }, 0.5f)) * 2.0f;
    g.inverseModel[3][3] = 1.0f;
    g.inverseView = glm::mat4 (1.0f, 0.0f, 0.0f, 3.0f,  0.0f, 1.0f, 0.0f, 2.0f,  0.0f, 0.0f, 1.0f, -4.0f,  0.0f, 0.0f, 0.0f, 1.0f);
    g.inverseModelView = geometrySnippetRefRotation ({ 1.0f, 1.0f, 0.0f }, 0.7f);
    globals->model.setMatrix (g.model);
    globals->inverseModel.setMatrix (g.inverseModel);
    globals->inverseView.setMatrix (g.inverseView);
    globals->inverseModelView.setMatrix (g.inverseModelView);

    const GeometrySnippetRefVertex vertex { { 0.5f, 1.0f, -2.0f }, { 0.0f, 2.0f, 0.0f }, { 3.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.5f },
                                            { 2.0f, 3.0f, 4.0f }, { 0.1f, 0.2f, 0.3f } };

    // Referential 0 with no scale or rotation is the vertex's own frame, normalised.
    {
        auto plainVertex = vertex;
        plainVertex.scale = glm::vec3 (1.0f);
        plainVertex.rotation = glm::vec3 (0.0f);
        const auto expected = geometrySnippetRefReferential (plainVertex, 0, g);
        EXPECT_NEAR (glm::length (expected[0] - glm::vec3 (1.0f, 0.0f, 0.0f)), 0.0f, 1.0e-6f);
        for (int column = 0; column < 3; ++column)
            expectNear (run (*plain, 20 + column, { 0.5f, 1.0f, -2.0f,  0.0f, 2.0f, 0.0f,  3.0f, 0.0f, 0.0f,  0.0f, 0.0f, 0.5f,
                                                    1.0f, 1.0f, 1.0f,  0.0f, 0.0f, 0.0f,  0.0f }),
                        glm::vec4 (expected[column], 0.0f), 1.0e-5f);
    }

    // The camera-facing frame goes through the graphics card's own atan and asin, which are looser.
    for (int referential : { 0, 1, 2, 3, 7 })
    {
        SCOPED_TRACE ("referential " + std::to_string (referential));
        const auto expected = geometrySnippetRefReferential (vertex, referential, g);

        for (int column = 0; column < 3; ++column)
            expectNear (run (*plain, 20 + column, { 0.5f, 1.0f, -2.0f,  0.0f, 2.0f, 0.0f,  3.0f, 0.0f, 0.0f,  0.0f, 0.0f, 0.5f,
                                                    2.0f, 3.0f, 4.0f,  0.1f, 0.2f, 0.3f,  (float) referential }),
                        glm::vec4 (expected[column], 0.0f), referential == 3 ? 2.0e-3f : 1.0e-4f);
    }
}

//==============================================================================
TEST_F (GeometrySnippetGpuTest, ThePlaneSnippetAnswersFromTheSquaresEquation)
{
    auto plane = test::makeTestObject<PlaneGeometry> ("PlaneGeometry");
    ASSERT_NE (plane, nullptr);

    // Segments whose ends lie strictly on both sides of y = 0, met inside or outside the square.
    expectNear (run (*plane, 0, { 0.25f, 1.0f, -0.25f, 0.25f, -3.0f, -0.25f }), { 1.0f, 0.25f, 0.0f, -0.25f });
    expectNear (run (*plane, 1, { 0.25f, -1.0f, 0.0f, 0.25f, 1.0f, 0.0f }), { 1.0f, 0.0f, 1.0f, 0.0f });
    expectNear (run (*plane, 0, { 0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 0.0f }), { 1.0f, 0.5f, 0.0f, 0.0f });
    expectMiss (run (*plane, 0, { 0.75f, 1.0f, 0.0f, 0.75f, -1.0f, 0.0f }));
    expectMiss (run (*plane, 0, { -0.55f, 1.0f, 0.0f, -0.55f, -1.0f, 0.0f }));
    expectMiss (run (*plane, 0, { 0.0f, 1.0f, 0.55f, 0.0f, -1.0f, 0.55f }));
    expectMiss (run (*plane, 0, { 0.0f, 1.0f, -0.55f, 0.0f, -1.0f, -0.55f }));
    expectNear (run (*plane, 0, { 0.0f, 1.0f, -0.5f, 0.0f, -1.0f, -0.5f }), { 1.0f, 0.0f, 0.0f, -0.5f });
    // Only the segment counts, and an end on the plane is not across it.
    expectMiss (run (*plane, 0, { 0.0f, 2.0f, 0.0f, 0.0f, 1.0f, 0.0f }));
    expectMiss (run (*plane, 0, { 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f }));

    // Contact within EPSILON of the square, with the normal up.
    expectNear (run (*plane, 2, { 0.5f, 0.0009f, -0.5f }), { 1.0f, 0.0f, 1.0f, 0.0f });
    expectNear (run (*plane, 2, { 0.0f, 0.002f, 0.0f }), { 0.0f, 0.0f, 1.0f, 0.0f });
    expectNear (run (*plane, 2, { 0.51f, 0.0f, 0.0f }), { 0.0f, 0.0f, 1.0f, 0.0f });
    expectNear (run (*plane, 2, { 0.0f, 0.0f, 0.55f }), { 0.0f, 0.0f, 1.0f, 0.0f });
    expectNear (run (*plane, 2, { 0.0f, 0.0f, -0.55f }), { 0.0f, 0.0f, 1.0f, 0.0f });

    // The distance to the square, never negative: op 3 also samples (true) and maps vertex 41 to
    // itself.
    expectNear (run (*plane, 3, { 0.5f, 41.0f, 0.0f,  0.0f, -2.0f, 0.0f }), { 1.0f, 41.0f, 2.0f, 0.0f });
    expectNear (run (*plane, 3, { 0.5f, 0.0f, 0.0f,  1.5f, 0.0f, -0.5f }), { 1.0f, 0.0f, 1.0f, 0.0f });
    expectNear (run (*plane, 3, { 0.5f, 0.0f, 0.0f,  -3.5f, 4.0f, 4.5f }), { 1.0f, 0.0f, std::sqrt (9.0f + 16.0f + 16.0f), 0.0f });

    // Surface information: the normal faces the side of the position, the texture maps the square.
    expectNear (run (*plane, 6, { 0.25f, 0.5f, -0.25f }), { 0.0f, 1.0f, 0.0f, 0.75f });
    expectNear (run (*plane, 6, { 0.25f, -0.5f, -0.25f }), { 0.0f, -1.0f, 0.0f, 0.75f });
    expectNear (run (*plane, 7, { 0.25f, -0.5f, -0.25f }), { 1.0f, 0.0f, 0.0f, 0.25f });
    expectNear (run (*plane, 8, { 0.25f, -0.5f, -0.25f }), { 0.0f, 0.0f, 1.0f, 4.0f });
    expectNear (run (*plane, 5, { 0.25f, -0.5f, -0.25f }), { -0.5f, 1.0f + 1.0f + 1.0f + std::sqrt (0.75f * 0.75f + 0.25f * 0.25f), 1.0f, 1.0f });

    // Samples lie on the square, and differ with the seed.
    const auto first = run (*plane, 9, { 0.125f });
    const auto second = run (*plane, 9, { 0.625f });
    ASSERT_TRUE (first.has_value() && second.has_value());

    for (auto& sample : { *first, *second })
    {
        EXPECT_EQ (sample[0], 1.0f);
        EXPECT_EQ (sample[2], 0.0f);
        EXPECT_TRUE (sample[1] >= -0.5f && sample[1] <= 0.5f && sample[3] >= -0.5f && sample[3] <= 0.5f) << sample[1] << " " << sample[3];
    }

    EXPECT_NE (*first, *second);

    // x comes from the seed and z from the seed + 1: the next seed's x is this seed's z.
    const auto next = run (*plane, 9, { 1.125f });
    ASSERT_TRUE (next.has_value());
    EXPECT_EQ ((*next)[1], (*first)[3]);
}

TEST_F (GeometrySnippetGpuTest, TheSphereSnippetAnswersFromTheSpheresEquation)
{
    auto sphere = test::makeTestObject<SphereGeometry> ("SphereGeometry");
    ASSERT_NE (sphere, nullptr);
    // Its snippet reads the mesh's buffers, which the first query generates (as preloading does).
    sphere->updateSamplingData (nullptr);

    // A long segment: the first meeting within it, from either end.
    expectNear (run (*sphere, 0, { 0.0f, 0.0f, 5.0f, 0.0f, 0.0f, -5.0f }), { 1.0f, 0.0f, 0.0f, 1.0f });
    expectNear (run (*sphere, 1, { 0.0f, 0.0f, 5.0f, 0.0f, 0.0f, -5.0f }), { 1.0f, 0.0f, 0.0f, 1.0f });
    expectNear (run (*sphere, 0, { 0.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.0f }), { 1.0f, 0.0f, 1.0f, 0.0f });
    // The line meets the sphere outside the segment, or passes by.
    expectMiss (run (*sphere, 0, { 0.0f, 0.0f, 5.0f, 0.0f, 0.0f, 3.0f }));
    expectMiss (run (*sphere, 0, { 0.0f, 2.0f, 5.0f, 0.0f, 2.0f, -5.0f }));
    // A short segment hits only when it crosses the surface, at the fraction of its radii.
    expectNear (run (*sphere, 0, { 0.0f, 0.8f, 0.0f, 0.0f, 1.2f, 0.0f }), { 1.0f, 0.0f, 1.0f, 0.0f });
    expectMiss (run (*sphere, 0, { 0.0f, 0.2f, 0.0f, 0.0f, 0.6f, 0.0f }));
    expectMiss (run (*sphere, 0, { 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0005f }));

    // The signed distance (op 3's third answer).
    expectNear (run (*sphere, 3, { 0.5f, 7.0f, 0.0f,  0.0f, 3.0f, 0.0f }), { 1.0f, 7.0f, 2.0f, 0.0f }, 1.0e-5f);
    EXPECT_NEAR ((*run (*sphere, 3, { 0.5f, 7.0f, 0.0f,  0.3f, 0.0f, 0.4f }))[2], -0.5f, 1.0e-6f);

    // Surface information at the equator facing +x: texture (0.75, 0.5), tangent 2 pi (0, 0, -1),
    // bitangent pi (T x n).
    const float pi = 3.14159265358979f;
    expectNear (run (*sphere, 6, { 2.0f, 0.0f, 0.0f }), { 1.0f, 0.0f, 0.0f, 0.75f }, 1.0e-4f);
    expectNear (run (*sphere, 7, { 2.0f, 0.0f, 0.0f }), { 0.0f, 0.0f, -2.0f * pi, 0.5f }, 1.0e-4f);
    expectNear (run (*sphere, 8, { 2.0f, 0.0f, 0.0f }), { 0.0f, -pi, 0.0f, 4.0f }, 1.0e-4f);
    expectNear (run (*sphere, 6, { 0.5f, 0.0f, -0.5f }), { std::sqrt (0.5f), 0.0f, -std::sqrt (0.5f), 0.875f }, 1.0e-4f);
    // Samples come from the mesh's sampling table: points of its triangles, just inside the sphere.
    for (float seed : { 0.125f, 0.5f, 0.875f })
    {
        const auto sample = run (*sphere, 9, { seed });
        ASSERT_TRUE (sample.has_value());
        EXPECT_EQ ((*sample)[0], 1.0f);
        const auto radius = glm::length (glm::vec3 ((*sample)[1], (*sample)[2], (*sample)[3]));
        EXPECT_TRUE (radius > 0.99f && radius <= 1.0001f) << radius;
    }

    // At the north pole the texture's v is 0.
    EXPECT_NEAR ((*run (*sphere, 7, { 0.0f, 3.0f, 0.0f }))[3], 0.0f, 1.0e-4f);
}

TEST_F (GeometrySnippetGpuTest, ComposedGeometrySnippetsWalkTheirChains)
{
    auto plane = test::makeTestObject<PlaneGeometry> ("PlaneGeometry");
    auto sphere = test::makeTestObject<SphereGeometry> ("SphereGeometry");
    ASSERT_TRUE (plane != nullptr && sphere != nullptr);
    sphere->updateSamplingData (nullptr);

    const auto up = [] (float y) { return glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, y, 0.0f)); };

    // The plane moved up by 2: rays and distances are asked in its own space and carried back.
    HomogeneousTransformGeometry moved (plane.get(), up (2.0f));
    expectNear (run (moved, 0, { 0.25f, 3.0f, -0.25f, 0.25f, -3.0f, -0.25f }), { 1.0f, 0.25f, 2.0f, -0.25f });
    expectNear (run (moved, 1, { 0.25f, 3.0f, -0.25f, 0.25f, -3.0f, -0.25f }), { 1.0f, 0.0f, 1.0f, 0.0f });
    expectNear (run (moved, 3, { 0.5f, 0.0f, 0.0f,  0.0f, 5.0f, 0.0f }), { 1.0f, 0.0f, 3.0f, 0.0f });

    // Scaled by 2 the distance found in its space is doubled.
    HomogeneousTransformGeometry scaled (plane.get(), glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f)));
    expectNear (run (scaled, 3, { 0.5f, 0.0f, 0.0f,  0.0f, 6.0f, 0.0f }), { 1.0f, 0.0f, 6.0f, 0.0f });

    // A vertex-modified geometry tests rays on the geometry itself, and its sample goes through
    // the modifier.
    HomogeneousVertexModifier lift (up (10.0f));
    VertexModifiedGeometry modified (plane.get(), &lift);
    expectNear (run (modified, 0, { 0.25f, 1.0f, -0.25f, 0.25f, -3.0f, -0.25f }), { 1.0f, 0.25f, 0.0f, -0.25f });
    const auto sample = run (modified, 9, { 0.125f });
    ASSERT_TRUE (sample.has_value());
    EXPECT_EQ ((*sample)[0], 1.0f);
    EXPECT_NEAR ((*sample)[2], 10.0f, 1.0e-5f);

    // A group: the smallest distance, and the hit nearest the start (the sphere's, listed second).
    SelectionGroupGeometry group;
    group.setGeometries ({ plane.get(), sphere.get() });
    expectNear (run (group, 3, { 0.5f, 0.0f, 0.0f,  0.0f, 5.0f, 0.0f }), { 1.0f, 0.0f, 4.0f, 0.0f }, 1.0e-4f);
    expectNear (run (group, 0, { 0.25f, 3.0f, 0.25f, 0.25f, -3.0f, 0.25f }), { 1.0f, 0.25f, std::sqrt (1.0f - 0.125f), 0.25f }, 1.0e-3f);
    expectMiss (run (group, 0, { 3.0f, 3.0f, 3.0f, 3.0f, -3.0f, 3.0f }));
}

} // namespace
} // namespace palvo
