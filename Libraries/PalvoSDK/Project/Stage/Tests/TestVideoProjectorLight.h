#pragma once

// For the tests and benchmarks that light a stage with video projectors (the projectors' light is a
// plug-in class, absent from this system): a "VideoProjectorLightShader" that declares what a
// projector fills and throws its colour texture through frustumMatrix × inverseLightWorldMatrix on
// whatever lies in front of the lens and inside the frustum, times the diffuse colour of the surface
// and the light's (clamped to 1); no shadow. With it, a lit surface renderer under the name of the
// surfaces' default one ("PBRSurfaceGeometryRenderer"): the flat test renderer drawing through a lit
// shader whose surface is opaque white. Register testVideoProjectorLightRegistrations().

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Graphics/Texture/DepthMap.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Layer/Geometry/StandardLightShader.h"
#include "PalvoSDK/Layer/Geometry/Tests/TestGeometryRenderer.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/Library.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <vector>

namespace palvo::test
{

inline constexpr const char* testVideoProjectorLightSource = R"(#include "StandardLightShader.pglsl"
#include "Texture.pglsl"
struct VideoProjectorLightShader : StandardLightShader
{
  Texture colorTexture;
  mat4 frustumMatrix;
  float contrast;
  float influenceRadius;

  vec3 computeSurfaceColor(SurfaceState surface)
  {
    vec3 local = homogeneousTransform(inverseLightWorldMatrix, surface.worldPosition);

    if (local.z >= 0.0)
      return vec3(0.0);

    vec3 uvz = homogeneousTransform(frustumMatrix, local);

    if (uvz.x < 0.0 || uvz.x > 1.0 || uvz.y < 0.0 || uvz.y > 1.0)
      return vec3(0.0);

    vec4 c = colorTexture.computeWithUV(uvz.xy);
    return clamp(c.rgb * c.a * surface.diffuse * diffuseColor, vec3(0.0), vec3(1.0));
  }
};
)";

/** The projector light of the tests, with the variables a projector sets. */
class TestVideoProjectorLight : public StandardLightShader
{
public:
    TestVideoProjectorLight()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &colorTexture, &depthMap, &frustumMatrix, &contrast,
                                                                    &influenceRadius })
            variable->setParent (this);
    }

    zek::WeakPointer<Texture> colorTexture;
    zek::WeakPointer<DepthMap> depthMap;
    graphics::Matrix4d frustumMatrix;
    zek::PositiveReal contrast, influenceRadius;
};

class TestVideoProjectorLightClass : public PglslTestClassOf<TestVideoProjectorLight, TestVideoProjectorLightClass>
{
public:
    TestVideoProjectorLightClass()
        : PglslTestClassOf ({ "StandardLightShader", false, {},
                              { ZEK_VARIABLE (TestVideoProjectorLight, colorTexture, "WeakPointer(Texture)", false),
                                ZEK_VARIABLE (TestVideoProjectorLight, depthMap, "WeakPointer(DepthMap)", false),
                                ZEK_VARIABLE (TestVideoProjectorLight, frustumMatrix, "Matrix4d", false),
                                ZEK_VARIABLE (TestVideoProjectorLight, contrast, "PositiveReal", false),
                                ZEK_VARIABLE (TestVideoProjectorLight, influenceRadius, "PositiveReal", false) } },
                            "shaderSourceCode", testVideoProjectorLightSource) {}
};

//==============================================================================
inline constexpr const char* testOpaqueLitShaderSource = R"(#include "LightFragmentColorShader.pglsl"
struct TestOpaqueLitShader : LightFragmentColorShader
{
  void computeSurfaceState(FragmentAttributes attributes, inout SurfaceState surface)
  {
    surface.diffuse = vec3(1.0);
    surface.opacity = 1.0;
  }

  // Opaque whatever the vertex colour: the sum of the lights on a white surface.
  vec4 compute(const in FragmentAttributes attributes)
  {
    SurfaceState surface;
    surface.inputColor = vec3(1.0);
    surface.specular = vec3(0.0);
    surface.shininess = 0.0;
    surface.worldPosition = makeHomogeneous(mul(globals.inverseProjectionWindow * globals.inverseView, attributes.windowPosition));

    vec3 normal = normalize(directionTransform(globals.inverseView, attributes.orientation[2]));

    if (!gl_FrontFacing)
      normal = -normal;

    surface.worldOrientation = mat3(directionTransform(globals.inverseView, attributes.orientation[0]),
                                    directionTransform(globals.inverseView, attributes.orientation[1]),
                                    normal);
    surface.coordinates = attributes.coordinates;
    computeSurfaceState(attributes, surface);

    vec3 sum = vec3(0.0);

    for (int i = 0; i < lights.length; ++i)
      sum += lights[i].computeSurfaceColor(surface);

    return vec4(clamp(sum, vec3(0.0), vec3(1.0)), 1.0);
  }
};
)";

/** A lit shader whose surface is opaque white whatever the vertex colour: it shows the sum of the
    lights' colours, clamped to 1. */
class TestOpaqueLitShader : public TestLitShader {};

class TestOpaqueLitShaderClass : public PglslTestClassOf<TestOpaqueLitShader, TestOpaqueLitShaderClass>
{
public:
    TestOpaqueLitShaderClass()
        : PglslTestClassOf ({ "LightFragmentColorShader", false }, "shaderSourceCode", testOpaqueLitShaderSource) {}
};

/** The lit test renderer drawing through the opaque white lit shader. */
class TestOpaqueLitGeometryRenderer : public TestLitGeometryRenderer
{
public:
    TestOpaqueLitGeometryRenderer()
    {
        if (auto* cls = zek::findClass ("TestOpaqueLitShader"))
            shader.reset (dynamic_cast<TestLitShader*> (cls->createObject()));
    }
};

class TestOpaqueLitGeometryRendererClass : public zek::CppClassOf<TestOpaqueLitGeometryRenderer, TestOpaqueLitGeometryRendererClass>
{
public:
    TestOpaqueLitGeometryRendererClass()
        : CppClassOf ({ "GeometryRenderer", false, { { "geometryRequirement", "\"triangles\"" } }, {} }) {}
};

/** The projector light under "VideoProjectorLightShader", and the lit surface renderer under
    "PBRSurfaceGeometryRenderer" (with its shader), in the order they need each other. */
inline std::vector<zek::LibraryRegistration> testVideoProjectorLightRegistrations()
{
    return { zek::registerClass<TestVideoProjectorLightClass> (pluginClassNames::videoProjectorLightShader),
             zek::registerClass<TestOpaqueLitShaderClass> ("TestOpaqueLitShader"),
             zek::registerClass<TestOpaqueLitGeometryRendererClass> (pluginClassNames::pbrSurfaceGeometryRenderer) };
}

} // namespace palvo::test
