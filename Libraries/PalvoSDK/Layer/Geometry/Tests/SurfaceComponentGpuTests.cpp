// Surface components and the PBR colorizer compiled by the shader compiler and drawn on Mesa's
// llvmpipe (EGL surfaceless): what a component does to a surface state at the level its masks give,
// the coordinates a texture component reads its texture at, the direction a directional-map
// component reads its map in, and what computePBR and the normal-map conversion answer, read back
// from a float target. Test classes stand in for the concrete shaders, lights and textures.

#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Layer/Geometry/DirectionalMapBasedSurfaceComponent.h"
#include "PalvoSDK/Layer/Geometry/LightShader.h"
#include "PalvoSDK/Layer/Geometry/PBRSurfaceColorizer.h"
#include "PalvoSDK/Layer/Geometry/ShaderDirectionalMapGenerator.h"
#include "PalvoSDK/Layer/Geometry/Tests/GeometryMaskTestClasses.h"
#include "PalvoSDK/Layer/Geometry/Tests/SurfaceComponentTestClasses.h"
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedSurfaceComponent.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Type/Vector3d.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <optional>

namespace palvo
{
namespace
{

//==============================================================================
// Hands `component` one vertex and the surface state of a point facing `normal` with the given
// texture coordinates, its diffuse colour (0.25, 0.5, 0.75); writes the diffuse colour and the
// opacity the component leaves.
const char* const surfaceComponentGpuProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "SurfaceComponentShader.pglsl"
#include "TestProbeVertex.pglsl"
struct SurfaceComponentGpuOutput { vec4 color; };
struct SurfaceComponentGpuProbe
{
  SurfaceComponentShader component;
  vec3 normal;
  vec3 dx;
  vec3 dy;
  vec3 texCoord;

  SurfaceComponentGpuOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    VertexAttributes v = makeTestProbeVertex(vec3(0.0), texCoord.xy / texCoord.z, normal);
    SurfaceState s;
    s.inputColor = vec3(1.0);
    s.diffuse = vec3(0.25, 0.5, 0.75);
    s.specular = vec3(0.0);
    s.shininess = 0.0;
    s.opacity = 1.0;
    s.worldPosition = vec3(0.0);
    s.worldOrientation = mat3(vec3(1.0, 0.0, 0.0), vec3(0.0, 1.0, 0.0), normal);
    s.coordinates = mat3(dx, dy, texCoord);
    component.compute(v, s);
    return SurfaceComponentGpuOutput(vec4(s.diffuse, s.opacity));
  }
};
)";

// Each test sets up an object on the C++ side, draws it through a probe shader and compares the
// single pixel read back with a hand-computed value or with a double-precision reference. One
// probe wraps a surface component and shows the surface state it leaves; the other wraps a
// colorizer whose test lights report what they were handed. Every C++ class that mirrors a shader
// struct is paired with a registration class that names its variables and carries its source. The
// fixture registers these classes before it makes objects from them, shares the probes and the
// colorizer between the helpers, and drops its objects before the GPU is stopped.
class SurfaceComponentGpuProbe : public graphics::FragmentShader
{
public:
    // The defaults describe a point facing +z at texture coordinates (0.5, 0.5) with no
    // derivatives. The third part of texCoord has to be nonzero, because the probe shader divides
    // by it.
    SurfaceComponentGpuProbe()
        : normal (zek::RealClass::getInstance(), 0.0, 0.0, 1.0), dx (zek::RealClass::getInstance(), 0.0, 0.0, 0.0),
          dy (zek::RealClass::getInstance(), 0.0, 0.0, 0.0), texCoord (zek::RealClass::getInstance(), 0.5, 0.5, 1.0)
    {
        // The same five names stand in the shader struct, in this list and in the registration
        // below, so adding or renaming one means changing all three places.
        for (auto* variable : std::initializer_list<zek::Object*> { &component, &normal, &dx, &dy, &texCoord })
            variable->setParent (this);
    }

    // Set anew by drawComponent before each draw, with the flag false, as for the other objects
    // that something else keeps.
    zek::WeakPointer<SurfaceComponentShader> component;
    // dx, dy and texCoord become the three columns of the state's coordinates. texCoord is
    // homogeneous: (0.2, 0.4, 2) stands for the point (0.1, 0.2).
    graphics::Vector3d normal, dx, dy, texCoord;
};

// Ties the C++ fields to the shader struct by name: each ZEK_VARIABLE entry gives a field, and its
// type expression matches the type declared in the source, Vector3d(Real) for a vec3.
class SurfaceComponentGpuProbeClass : public test::PglslTestClassOf<SurfaceComponentGpuProbe, SurfaceComponentGpuProbeClass>
{
public:
    SurfaceComponentGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (SurfaceComponentGpuProbe, component, "WeakPointer(SurfaceComponentShader)", false),
                                ZEK_VARIABLE (SurfaceComponentGpuProbe, normal, "Vector3d(Real)", false),
                                ZEK_VARIABLE (SurfaceComponentGpuProbe, dx, "Vector3d(Real)", false),
                                ZEK_VARIABLE (SurfaceComponentGpuProbe, dy, "Vector3d(Real)", false),
                                ZEK_VARIABLE (SurfaceComponentGpuProbe, texCoord, "Vector3d(Real)", false) } },
                            "shaderSourceCode", surfaceComponentGpuProbeSource) {}
};

//==============================================================================
// The fragment at window position (0, 0, -2) of colour `fragmentColor`, coloured by `colorShader`.
const char* const pbrGpuProbeSource = R"(#include "EncoderVertexToFragmentAttributes.pglsl"
#include "FragmentColorShader.pglsl"
struct PBRGpuOutput { vec4 color; };
struct PBRGpuProbe
{
  FragmentColorShader colorShader;
  vec3 fragmentColor;

  PBRGpuOutput pglslMain(EncoderVertexToFragmentAttributes attributes)
  {
    FragmentAttributes f;
    f.color = vec4(fragmentColor, 1.0);
    f.windowPosition = vec4(0.0, 0.0, -2.0, 1.0);
    f.orientation = mat3(1.0);
    f.coordinates = mat3(1.0);
    f.volumeUVW = vec3(0.0);
    f.volumeSignedDistance = 0.0;
    f.seed = 0.0;
    f.age = 0.0;
    return PBRGpuOutput(colorShader.compute(f));
  }
};
)";

// op 0: computePBR of its material at its `opacity`; 1: the normal-map pixel turned into a world
// normal; 2: the normal column of its orientation turned into world coordinates.
const char* const testPBRColorizerSource = R"(#include "PBRSurfaceColorizer.pglsl"
struct TestPBRColorizer : PBRSurfaceColorizer
{
  int op;
  vec3 albedo;
  vec3 normal;
  float metallic;
  float roughness;
  vec3 emissive;
  float occlusion;
  vec3 pixel;
  float normalLevel;
  vec3 tangent;
  vec3 bitangent;

  vec4 compute(const in FragmentAttributes attributes)
  {
    mat3 orientation = mat3(tangent, bitangent, normal);

    if (op == 1)
      return vec4(normalTextureToWorld(pixel, orientation, normalLevel), 1.0);

    if (op == 2)
    {
      mat3 world = viewToWorldOrientation(orientation);
      return vec4(world[2], 1.0);
    }

    return computePBR(attributes, albedo, normal, metallic, roughness, emissive, occlusion, opacity);
  }
};
)";

// A light offering `numRays` rays toward `toLight`, of which the first `offeredRays` exist; its
// image-based lighting (ibl) answers 1: (roughness, normalDotView, f0.x), 2: surfaceToCamera,
// 3: albedo, 0: nothing.
const char* const pbrTestLightSource = R"(#include "LightShader.pglsl"
struct PBRTestLight : LightShader
{
  int numRays;
  int offeredRays;
  vec3 toLight;
  vec3 radiance;
  vec3 rayDiffuse;
  vec3 raySpecular;
  int ibl;

  vec3 computeSurfaceColor(SurfaceState surface)
  {
    return vec3(0.0);
  }

  int getNumRaySamples()
  {
    return numRays;
  }

  bool getRayProperties(int n, vec3 worldPosition, vec3 worldNormal, out vec3 surfaceToLight, out vec3 color,
                        out vec3 diffuseMultiplier, out vec3 specularMultiplier)
  {
    surfaceToLight = normalize(toLight);
    color = radiance;
    diffuseMultiplier = rayDiffuse;
    specularMultiplier = raySpecular;
    return n < offeredRays;
  }

  bool getIBLContribution(vec3 surfaceToCamera, vec3 worldNormal, vec3 albedo, float roughness, float metallic,
                          float ambientOcclusion, float normalDotView, vec3 f0, out vec3 color)
  {
    if (ibl == 1)
      color = vec3(roughness, normalDotView, f0.x);
    else if (ibl == 2)
      color = surfaceToCamera;
    else if (ibl == 3)
      color = albedo;
    else
      color = vec3(0.0);

    return ibl != 0;
  }
};
)";

// Shorthand for a vector whose element class is Real, the element type that the registrations name
// as Vector3d(Real).
graphics::Vector3d makeVector (double x, double y, double z)
{
    return graphics::Vector3d (zek::RealClass::getInstance(), x, y, z);
}

// Draws one fixed fragment through a colour shader. The fragment's orientation and coordinates are
// constants in the shader source, so a test varies its colour here and the rest through the
// colorizer, the lights and the globals.
class PBRGpuProbe : public graphics::FragmentShader
{
public:
    // White leaves the albedo untinted, which referencePBR relies on; a test that sets another
    // colour has to work the tint into its expected values itself.
    PBRGpuProbe() : fragmentColor (makeVector (1.0, 1.0, 1.0))
    {
        colorShader.setParent (this);
        fragmentColor.setParent (this);
    }

    zek::WeakPointer<FragmentColorShader> colorShader;
    graphics::Vector3d fragmentColor;
};

class PBRGpuProbeClass : public test::PglslTestClassOf<PBRGpuProbe, PBRGpuProbeClass>
{
public:
    PBRGpuProbeClass()
        : PglslTestClassOf ({ "Object", false, {},
                              { ZEK_VARIABLE (PBRGpuProbe, colorShader, "WeakPointer(FragmentColorShader)", false),
                                ZEK_VARIABLE (PBRGpuProbe, fragmentColor, "Vector3d(Real)", false) } },
                            "shaderSourceCode", pbrGpuProbeSource) {}
};

// A colorizer whose material comes from plain variables in place of textures. One shader serves
// three checks, chosen by op, and op 0, the PBR result, is the one taken for any value other than
// 1 and 2.
class TestPBRColorizer : public PBRSurfaceColorizer
{
public:
    // The defaults are a white, unlit-neutral material: normal along +z, an orthonormal frame, no
    // emission, and the pixel (0.5, 0.5, 1), which stands for an untilted normal.
    TestPBRColorizer()
        : albedo (makeVector (1.0, 1.0, 1.0)), normal (makeVector (0.0, 0.0, 1.0)), emissive (makeVector (0.0, 0.0, 0.0)),
          pixel (makeVector (0.5, 0.5, 1.0)), tangent (makeVector (1.0, 0.0, 0.0)), bitangent (makeVector (0.0, 1.0, 0.0))
    {
        // These values are set without notification while the object is still being built, before
        // its variables get their parent.
        roughness.setValue (0.5, zek::Notify::no);
        occlusion.setValue (1.0, zek::Notify::no);
        normalLevel.setValue (1.0, zek::Notify::no);
        // The opacity is inherited from the base class, so it appears neither in the parent list
        // below nor among the variables registered for this class, though the shader source reads
        // it.
        opacity.setValue (1.0, zek::Notify::no);

        for (auto* variable : std::initializer_list<zek::Object*> { &op, &albedo, &normal, &metallic, &roughness, &emissive, &occlusion,
                                                                   &pixel, &normalLevel, &tangent, &bitangent })
            variable->setParent (this);
    }

    zek::Integer op;
    graphics::Vector3d albedo, normal;
    zek::Real metallic, roughness;
    graphics::Vector3d emissive;
    zek::Real occlusion;
    graphics::Vector3d pixel;
    zek::Real normalLevel;
    graphics::Vector3d tangent, bitangent;
};

// Derives from PBRSurfaceColorizer in the registry as the shader struct does in the source, so
// computePBR, the lights and the opacity come from the base.
class TestPBRColorizerClass : public test::PglslTestClassOf<TestPBRColorizer, TestPBRColorizerClass>
{
public:
    TestPBRColorizerClass()
        : PglslTestClassOf ({ "PBRSurfaceColorizer", false, {},
                              { ZEK_VARIABLE (TestPBRColorizer, op, "Integer", false),
                                ZEK_VARIABLE (TestPBRColorizer, albedo, "Vector3d(Real)", false),
                                ZEK_VARIABLE (TestPBRColorizer, normal, "Vector3d(Real)", false),
                                ZEK_VARIABLE (TestPBRColorizer, metallic, "Real", false),
                                ZEK_VARIABLE (TestPBRColorizer, roughness, "Real", false),
                                ZEK_VARIABLE (TestPBRColorizer, emissive, "Vector3d(Real)", false),
                                ZEK_VARIABLE (TestPBRColorizer, occlusion, "Real", false),
                                ZEK_VARIABLE (TestPBRColorizer, pixel, "Vector3d(Real)", false),
                                ZEK_VARIABLE (TestPBRColorizer, normalLevel, "Real", false),
                                ZEK_VARIABLE (TestPBRColorizer, tangent, "Vector3d(Real)", false),
                                ZEK_VARIABLE (TestPBRColorizer, bitangent, "Vector3d(Real)", false) } },
                            "shaderSourceCode", testPBRColorizerSource) {}
};

// A light whose answers are set by the test. Its rays are all alike, since getRayProperties uses
// the index just to decide whether the ray exists; asking for more rays than are offered makes the
// surplus ones return false.
class PBRTestLight : public LightShader
{
public:
    // The counts and ibl are left as constructed here and given values by the fixture's addLight;
    // direction and colours default to a white light straight along +z.
    PBRTestLight()
        : toLight (makeVector (0.0, 0.0, 1.0)), radiance (makeVector (1.0, 1.0, 1.0)), rayDiffuse (makeVector (1.0, 1.0, 1.0)),
          raySpecular (makeVector (1.0, 1.0, 1.0))
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &numRays, &offeredRays, &toLight, &radiance, &rayDiffuse,
                                                                   &raySpecular, &ibl })
            variable->setParent (this);
    }

    // numRays is how many indices the colorizer is told to try, offeredRays how many of them
    // succeed. With 2 and 1, index 0 gives a ray and index 1 writes its outputs but returns false.
    zek::Integer numRays, offeredRays;
    graphics::Vector3d toLight, radiance, rayDiffuse, raySpecular;
    zek::Integer ibl;
};

class PBRTestLightClass : public test::PglslTestClassOf<PBRTestLight, PBRTestLightClass>
{
public:
    PBRTestLightClass()
        : PglslTestClassOf ({ "LightShader", false, {},
                              { ZEK_VARIABLE (PBRTestLight, numRays, "Integer", false),
                                ZEK_VARIABLE (PBRTestLight, offeredRays, "Integer", false),
                                ZEK_VARIABLE (PBRTestLight, toLight, "Vector3d(Real)", false),
                                ZEK_VARIABLE (PBRTestLight, radiance, "Vector3d(Real)", false),
                                ZEK_VARIABLE (PBRTestLight, rayDiffuse, "Vector3d(Real)", false),
                                ZEK_VARIABLE (PBRTestLight, raySpecular, "Vector3d(Real)", false),
                                ZEK_VARIABLE (PBRTestLight, ibl, "Integer", false) } },
                            "shaderSourceCode", pbrTestLightSource) {}
};

//==============================================================================
/** One ray of a light as computePBR is given it. */
struct ReferenceRay
{
    // toLight may have any length, as both referencePBR and the test light normalize it. The two
    // multipliers default to 1, so a ray written with just a direction and a radiance is unscaled.
    glm::dvec3 toLight, radiance, diffuse { 1.0 }, specular { 1.0 };
};

/** The material of a reference fragment. */
struct ReferenceMaterial
{
    // The normal must already have unit length: referencePBR uses it as it stands.
    glm::dvec3 albedo { 1.0 }, normal { 0.0, 0.0, 1.0 };
    // This is the perceptual roughness, before clamping and squaring, so values outside [0, 1] are
    // allowed as test input.
    double metallic = 0.0, roughness = 0.5;
    glm::dvec3 emissive { 0.0 };
    double occlusion = 1.0;
};

/** The Cook-Torrance sum of the rays for a viewer along viewDirection, in double precision, on
    the white fragment; the occlusion and the emission applied. */
glm::dvec3 referencePBR (const ReferenceMaterial& m, const std::vector<ReferenceRay>& rays, glm::dvec3 viewDirection)
{
    const auto pi = glm::pi<double>();
    // The lower bound keeps alpha above zero, so the distribution below stays finite: a roughness
    // of 0 gives alpha 0.04 * 0.04 = 0.0016.
    const auto perceptual = glm::clamp (m.roughness, 0.04, 1.0);
    const auto alpha = perceptual * perceptual;
    // Reflectance at normal incidence runs from 0.04 for a dielectric to the albedo for a metal.
    // Halfway, with albedo 0.25, it is 0.5 * (0.04 + 0.25) = 0.145.
    const auto f0 = glm::mix (glm::dvec3 (0.04), m.albedo, m.metallic);
    const auto V = glm::normalize (viewDirection);
    const auto N = m.normal;
    // The absolute value lets a surface seen from behind be shaded like one seen from the front;
    // the floor of 0.001 keeps a view along the surface from making the geometry term and the
    // denominator zero.
    const auto NdotV = glm::clamp (std::abs (glm::dot (N, V)), 0.001, 1.0);

    // Schlick's geometry factor for one direction, with k derived from alpha: alpha 0.25 gives k =
    // 1.5625 / 8, about 0.195. It is 1 at a cosine of 1 and falls towards grazing angles.
    auto schlickGGX = [alpha] (double c) { const auto k = (alpha + 1.0) * (alpha + 1.0) / 8.0; return c / (c * (1.0 - k) + k); };

    glm::dvec3 lo { 0.0 };

    for (const auto& ray : rays)
    {
        const auto L = glm::normalize (ray.toLight);
        // V + L is zero when the light stands exactly opposite the viewer, and normalizing it then
        // gives no usable number, so callers must not pass such a ray.
        const auto H = glm::normalize (V + L);
        // Unlike the view cosine this one takes no absolute value: a light behind the surface is
        // clamped to 0.001, so it still adds a trace that the shader has to match.
        const auto NdotL = glm::clamp (glm::dot (N, L), 0.001, 1.0);
        const auto VdotH = glm::clamp (glm::dot (V, H), 0.0, 1.0);

        // At roughness 0.5 alpha is 0.25 and a2 is about 0.0039; at the least roughness a2 is
        // about 6.55e-12.
        const auto a2 = alpha * alpha * alpha * alpha;
        const auto c = std::max (glm::dot (N, H), 0.0);
        // With the half vector on the normal, c is 1 and d comes down to a2. At 6.55e-12 the
        // detour through a2 - 1 would round to zero in single precision; in double it keeps about
        // five digits, enough for the tolerance used on that case.
        const auto d = c * c * (a2 - 1.0) + 1.0;
        const auto D = a2 / (pi * d * d);
        const auto G = schlickGGX (NdotL) * schlickGGX (NdotV);
        // Schlick's Fresnel term: f0 when viewer and half vector coincide, rising to 1 as they
        // become perpendicular.
        const auto F = f0 + (glm::dvec3 (1.0) - f0) * std::pow (1.0 - VdotH, 5.0);
        // What is not reflected is left for the diffuse part, and a full metal has none: metallic
        // 1 makes kD zero whatever the albedo.
        const auto kD = (glm::dvec3 (1.0) - F) * (1.0 - m.metallic);
        // The floor takes effect when the product of the two cosines drops below 0.00025. With
        // both at 0.001 the denominator would be 0.000004 and is raised to 0.001.
        const auto specular = D * G * F / std::max (4.0 * NdotV * NdotL, 0.001);
        // The ray's two multipliers scale the diffuse and the specular part separately, while
        // radiance and cosine apply to both.
        lo += (kD * m.albedo * ray.diffuse / pi + specular * ray.specular) * ray.radiance * NdotL;
    }

    // Occlusion dims the light gathered from the rays; the emission is added afterwards and stays
    // at full strength.
    return lo * m.occlusion + m.emissive;
}

//==============================================================================
class PalvoSDKSurfaceComponentGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        // The component and mask test classes must be registered together with the probes of this
        // file, since the tests create objects from class expressions that name them.
        auto rows = test::testSurfaceComponentRegistrations();
        const auto masks = test::testGeometryMaskRegistrations();
        rows.insert (rows.end(), masks.begin(), masks.end());
        rows.insert (rows.end(), { zek::registerClass<SurfaceComponentGpuProbeClass> ("SurfaceComponentGpuProbe"),
                                   zek::registerClass<PBRGpuProbeClass> ("PBRGpuProbe"),
                                   zek::registerClass<TestPBRColorizerClass> ("TestPBRColorizer"),
                                   zek::registerClass<PBRTestLightClass> ("PBRTestLight") });
        // A failed start ends SetUp here, before objects are made that need the registered
        // classes.
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("SurfaceComponentGpuTests", std::move (rows), "SurfaceComponentGpu"));

        fullFrame = test::makeTestObject<Simple2dVertexShader> ("Simple2dVertexShader");
        probe = test::makeTestObject<SurfaceComponentGpuProbe> ("SurfaceComponentGpuProbe");
        pbrProbe = test::makeTestObject<PBRGpuProbe> ("PBRGpuProbe");
        colorizer = test::makeTestObject<TestPBRColorizer> ("TestPBRColorizer");
        ASSERT_NE (fullFrame, nullptr);
        ASSERT_NE (probe, nullptr);
        ASSERT_NE (pbrProbe, nullptr);
        ASSERT_NE (colorizer, nullptr);
        // The probe refers to the colorizer without taking it over; the fixture's unique_ptr keeps
        // it.
        pbrProbe->colorShader.set (colorizer.get(), false);
        globals = std::make_unique<GraphicsRendererGlobals>();
    }

    // Users go before what they refer to: the probes before the colorizer and components, the
    // colorizer before the lights in its list. The GPU is stopped last, once the objects drawn
    // with it are gone.
    void TearDown() override
    {
        probe.reset();
        pbrProbe.reset();
        colorizer.reset();
        lights.clear();
        elements.clear();
        globals.reset();
        fullFrame.reset();
        stopShaderGpu();
    }

    /** A new object of the class expression, kept by the fixture. */
    template <class T>
    T& make (const juce::String& expression)
    {
        auto made = test::makeTestObject<T> (expression);

        // The function returns a reference and so cannot use the ASSERT macros, which need a void
        // function; the exception ends the test instead.
        if (made == nullptr)
            throw std::runtime_error ("no class " + expression.toStdString());

        auto& kept = *made;
        // Ownership moves to the fixture as a plain zek::Object, while the returned reference
        // stays valid until TearDown, because growing the vector moves the pointers and not the
        // objects.
        elements.emplace_back (made.release());
        return kept;
    }

    /** A new test light added to the colorizer's lights. */
    PBRTestLight& addLight (int numRays = 0, int offeredRays = 0, int ibl = 0)
    {
        // Without arguments the light offers no rays and no image lighting, so it adds nothing
        // until the test sets its variables. The returned reference stays good when further lights
        // are added.
        lights.push_back (test::makeTestObject<PBRTestLight> ("PBRTestLight"));
        auto& light = *lights.back();
        light.numRays.setValue (numRays);
        light.offeredRays.setValue (offeredRays);
        light.ibl.setValue (ibl);
        colorizer->lights.add (&light);
        return light;
    }

    /** What component's prepared shader leaves of the probe's surface state: (diffuse, opacity). */
    std::optional<glm::vec4> drawComponent (SurfaceComponent& component)
    {
        // The geometry is a local that stays alive through the draw, as the shader is prepared
        // against it.
        test::MaskTestGeometry geometry;
        // The shader is asked for again on each call, so changes to the level, masks, map or wrap
        // modes made between two draws go through getShader before the next pixel is read.
        probe->component.set (component.getShader (nullptr, geometry), false);
        return test::drawProbePixel (*gpu, *fullFrame, *probe);
    }

    // Draws the fixture's colorizer in its current state. The globals are passed along here,
    // unlike for components, because computePBR needs the camera's inverse matrices.
    std::optional<glm::vec4> drawColorizer()
    {
        return test::drawProbePixel (*gpu, *fullFrame, *pbrProbe, globals.get());
    }

    // The tolerance is absolute up to a magnitude of 1 and relative above it: an expected 2.0
    // allows 2.0e-5. A draw that gave no pixel fails here, but the calling test goes on.
    static void expectNear (std::optional<glm::vec4> drawn, glm::vec4 expected, float tolerance = 1.0e-5f)
    {
        ASSERT_TRUE (drawn.has_value());

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((*drawn)[i], expected[i], tolerance * std::max (1.0f, std::abs (expected[i]))) << "component " << i;
    }

    // Copies the reference material into the shader's variables, narrowed to float. The opacity,
    // op, pixel and tangents are not part of it and keep what an earlier step set.
    void setMaterial (const ReferenceMaterial& m)
    {
        colorizer->albedo.setVector (glm::vec3 (m.albedo));
        colorizer->normal.setVector (glm::vec3 (m.normal));
        colorizer->metallic.setValue (m.metallic);
        colorizer->roughness.setValue (m.roughness);
        colorizer->emissive.setVector (glm::vec3 (m.emissive));
        colorizer->occlusion.setValue (m.occlusion);
    }

    // Shared by both draw helpers as the vertex stage.
    std::unique_ptr<Simple2dVertexShader> fullFrame;
    std::unique_ptr<SurfaceComponentGpuProbe> probe;
    std::unique_ptr<PBRGpuProbe> pbrProbe;
    std::unique_ptr<TestPBRColorizer> colorizer;
    // Owned here and listed in the colorizer as well, so they must outlive it.
    std::vector<std::unique_ptr<PBRTestLight>> lights;
    std::vector<std::unique_ptr<zek::Object>> elements;
    std::unique_ptr<GraphicsRendererGlobals> globals;
};

//==============================================================================
TEST_F (PalvoSDKSurfaceComponentGpuTest, AComponentActsAtItsActiveMasksValueTimesItsLevel)
{
    // In the expected values red gains the effective level, green twice that level, and blue gains
    // 1 regardless. The blue part thus shows that the shader's computeComponent ran even when the
    // level is 0.
    auto& component = make<SurfaceComponent> ("SurfaceComponent(TestLevelComponentShader)");

    // No mask: the full mask, at the level; the state's colour goes through computeComponent.
    component.level.setValue (0.5);
    expectNear (drawComponent (component), { 0.25f + 0.5f, 0.5f + 1.0f, 0.75f + 1.0f, 1.0f });

    // A mask of 0.5 at level 0.5: 0.25. An inactive mask counts for nothing.
    auto* half = test::makeTestObject<test::TestValueGeometryMask> ("TestValueGeometryMask").release();
    auto* inactive = test::makeTestObject<test::TestValueGeometryMask> ("TestValueGeometryMask").release();
    ASSERT_NE (half, nullptr);
    ASSERT_NE (inactive, nullptr);
    half->setOwnValue (0.5);
    inactive->setOwnValue (1.0);
    inactive->activation.setValue (zek::ActivationState::inactive);
    // The flag true hands over the mask, which was released from its unique_ptr above.
    component.masks.append (half, true);
    component.masks.append (inactive, true);
    // Mask 0.5 times level 0.5 is 0.25, so red becomes 0.5 and green 1.0.
    expectNear (drawComponent (component), { 0.25f + 0.25f, 0.5f + 0.5f, 0.75f + 1.0f, 1.0f });

    component.level.setValue (0.0);
    // At level 0 red and green keep the state's 0.25 and 0.5.
    expectNear (drawComponent (component), { 0.25f, 0.5f, 0.75f + 1.0f, 1.0f });
}

TEST_F (PalvoSDKSurfaceComponentGpuTest, ATextureComponentScalesTheCoordinatesAndDerivativesButNotTheHomogeneousPart)
{
    auto& component = make<TextureLayerBasedSurfaceComponent> ("TextureLayerBasedSurfaceComponent(TestTextureComponentShader)");
    auto* generator = test::makeTestObject<test::TestCoordinatesTextureGenerator> ("TestCoordinatesTextureGenerator").release();
    ASSERT_NE (generator, nullptr);
    // The generator was released above, so the component takes it over; the raw pointer is still
    // used to choose the column.
    component.map.set (generator, true);

    // The scale is found by name, since it is not a member of the C++ component type. The cast
    // gives null if the name is missing or has another type, hence the check.
    auto* scale = dynamic_cast<Size2d*> (component.findVariable ("scale"));
    ASSERT_NE (scale, nullptr);
    scale->setSize (2.0, 3.0);

    // At (u, v) = (0.1, 0.2) with w = 2, derivatives (0.01, 0.02, 0.5) and (0.03, 0.04, 0.25).
    probe->dx.setVector ({ 0.01f, 0.02f, 0.5f });
    probe->dy.setVector ({ 0.03f, 0.04f, 0.25f });
    // The homogeneous form of (0.1, 0.2): 0.2 / 2 and 0.4 / 2.
    probe->texCoord.setVector ({ 0.2f, 0.4f, 2.0f });

    // The x parts are doubled and the y parts tripled: 0.01 becomes 0.02 and 0.02 becomes 0.06,
    // while (0.1, 0.2) becomes (0.2, 0.6). The third parts come out as 0, 0 and 1, so the 0.5 and
    // 0.25 put into the derivatives would show if they leaked through.
    const glm::vec3 expectedColumns[] = { { 0.02f, 0.06f, 0.0f }, { 0.06f, 0.12f, 0.0f }, { 0.2f, 0.6f, 1.0f } };

    for (int column = 0; column < 3; ++column)
    {
        SCOPED_TRACE ("column " + std::to_string (column));
        // The test texture answers with the chosen column of its coordinates as a colour. The loop
        // leaves it at column 2, the position, which the wrap checks below depend on.
        generator->texture.column.setValue (column);
        expectNear (drawComponent (component), glm::vec4 (expectedColumns[column], 1.0f));
    }

    // Past the edge the wrap modes of the component (its shader's) decide: repeat, then black.
    probe->texCoord.setVector ({ 0.6f, 0.4f, 1.0f });
    // Scaled, the point is (0.6 * 2, 0.4 * 3) = (1.2, 1.2), which repeating brings back to (0.2,
    // 0.2).
    expectNear (drawComponent (component), { 0.2f, 0.2f, 1.0f, 1.0f });

    auto* wrapModes = dynamic_cast<FrameWrapModes*> (component.findVariable ("wrapModes"));
    ASSERT_NE (wrapModes, nullptr);
    wrapModes->setAll (FrameWrapMode::black);
    // Black replaces the colour but leaves the opacity at 1.
    expectNear (drawComponent (component), { 0.0f, 0.0f, 0.0f, 1.0f });

    // At half level, half the colour.
    wrapModes->setAll (FrameWrapMode::repeat);
    component.level.setValue (0.5);
    // Half of (0.2, 0.2, 1.0). The state's earlier diffuse colour is not blended in, or red would
    // be 0.225.
    expectNear (drawComponent (component), { 0.1f, 0.1f, 0.5f, 1.0f });
}

TEST_F (PalvoSDKSurfaceComponentGpuTest, AMapComponentReadsItsGeneratorsMapWhereTheTurnedMapHasTheDirection)
{
    auto& component = make<DirectionalMapBasedSurfaceComponent> ("DirectionalMapBasedSurfaceComponent(TestMapComponentShader)");
    auto* generator = test::makeTestObject<ShaderDirectionalMapGenerator> ("ShaderDirectionalMapGenerator(TestDirectionMap)").release();
    ASSERT_NE (generator, nullptr);
    component.map.set (generator, true);

    // Already of unit length, so the direction read can be compared with it directly.
    const glm::vec3 normal { 0.0f, 0.6f, 0.8f };
    probe->normal.setVector (normal);
    // With the map unturned, the test map's colour is the direction it was read in, which is the
    // normal itself.
    expectNear (drawComponent (component), glm::vec4 (normal, 1.0f));

    // Turned: the direction read, turned as the map is, is the normal.
    generator->orientation.setAngles ({ 0.3f, 0.0f, glm::half_pi<float>() });
    const auto drawn = drawComponent (component);
    ASSERT_TRUE (drawn.has_value());
    // Applying the generator's own matrix to the direction read must lead back to the normal.
    // Checking it this way round keeps the expectation free of any assumption about the order of
    // the angles.
    const auto turned = glm::mat3 (generator->orientation.toMatrix()) * glm::vec3 (*drawn);

    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR (turned[i], normal[i], 1.0e-5f) << "component " << i;
}

TEST_F (PalvoSDKSurfaceComponentGpuTest, WithoutRaysOrImageLightingTheColourIsTheEmissionAtTheGivenOpacity)
{
    ReferenceMaterial material;
    material.emissive = { 0.25, 0.5, 0.75 };
    // Uneven on purpose: with no light to reflect, none of the albedo may show in the result.
    material.albedo = { 0.9, 0.1, 0.3 };
    setMaterial (material);
    colorizer->opacity.setValue (0.6);

    SCOPED_TRACE ("no light");
    expectNear (drawColorizer(), { 0.25f, 0.5f, 0.75f, 0.6f });

    // A light of no rays, one whose two rays do not exist, neither with image lighting.
    addLight (0, 0);
    // This light is asked for two rays and refuses both, yet it still writes a white radiance to
    // its outputs. Ignoring the returned false would brighten the pixel.
    addLight (2, 0);
    SCOPED_TRACE ("lights without rays");
    expectNear (drawColorizer(), { 0.25f, 0.5f, 0.75f, 0.6f });

    colorizer->opacity.setValue (0.2);
    expectNear (drawColorizer(), { 0.25f, 0.5f, 0.75f, 0.2f });
}

TEST_F (PalvoSDKSurfaceComponentGpuTest, ImageLightingSeesTheSquaredClampedRoughnessTheViewFromEitherSideAndTheTintedAlbedo)
{
    // With ibl 1 the light returns its inputs as a colour. Occlusion 1 and no emission carry them
    // to the pixel unchanged.
    addLight (0, 0, 1);
    const auto s = std::sqrt (0.5f);

    // (roughness given to the light, |N·V|, F0.x): the perceptual roughness clamped to [0.04, 1] and
    // squared; N·V of a surface seen from behind taken positive.
    const struct { double roughness; glm::dvec3 normal; double metallic; glm::vec3 expected; } cases[] =
    {
        { 0.0, { 0.0, 0.0, 1.0 }, 0.0, { 0.0016f, 1.0f, 0.04f } },
        { 0.02, { 0.0, 0.0, 1.0 }, 0.0, { 0.0016f, 1.0f, 0.04f } },
        { 0.5, { 0.0, 0.6, 0.8 }, 0.0, { 0.25f, 0.8f, 0.04f } },
        { 0.5, { 0.0, 0.6, -0.8 }, 0.0, { 0.25f, 0.8f, 0.04f } },
        { 3.0, { 0.0, 0.0, -1.0 }, 1.0, { 1.0f, 1.0f, 0.5f * 0.5f } },
        { 0.5, { s, s, 0.0 }, 0.5, { 0.25f, 0.001f, 0.5f * (0.04f + 0.25f) } },
    };

    // Just red is tinted: albedo 0.5 becomes 0.25, which is the F0.x expected of the full metal,
    // and the half metal gives 0.5 * (0.04 + 0.25) = 0.145. In the last case the normal is
    // perpendicular to the view, so N·V rests on its floor of 0.001.
    pbrProbe->fragmentColor.setVector ({ 0.5f, 1.0f, 1.0f });

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("roughness " + std::to_string (c.roughness) + ", normal z " + std::to_string (c.normal.z));
        ReferenceMaterial material;
        material.albedo = { 0.5, 0.5, 0.5 };
        material.roughness = c.roughness;
        material.normal = c.normal;
        material.metallic = c.metallic;
        setMaterial (material);
        expectNear (drawColorizer(), glm::vec4 (c.expected, 1.0f));
    }

    // The light gets the albedo times the fragment's colour; occlusion scales what lights add, not the emission.
    lights.front()->ibl.setValue (3);
    ReferenceMaterial material;
    material.albedo = { 0.5, 0.25, 1.0 };
    material.emissive = { 0.125, 0.0, 0.0 };
    material.occlusion = 0.5;
    setMaterial (material);
    // Red: albedo 0.5 times tint 0.5 is 0.25, halved by the occlusion to 0.125, plus 0.125 of
    // emission. Had the occlusion dimmed the emission too, it would be 0.1875 and not 0.25.
    expectNear (drawColorizer(), { 0.5f * 0.25f + 0.125f, 0.5f * 0.25f, 0.5f * 1.0f, 1.0f });
}

TEST_F (PalvoSDKSurfaceComponentGpuTest, TheViewerIsWhereTheInverseViewPutsTheCamera)
{
    // The fragment at window (0, 0, -2) is moved by (1, 0, 0) by the inverse projection, then turned
    // a quarter about z by the inverse view, which also places the camera.
    addLight (0, 0, 2);
    globals->inverseProjectionWindow.setMatrix (glm::translate (glm::mat4 (1.0f), { 1.0f, 0.0f, 0.0f }));
    // A pure rotation, so the camera stays at the origin.
    globals->inverseView.setMatrix (glm::rotate (glm::mat4 (1.0f), glm::half_pi<float>(), { 0.0f, 0.0f, 1.0f }));

    // (0, 0, -2) moves to (1, 0, -2) and turns to (0, 1, -2); from there the origin lies along (0,
    // -1, 2). Applying the two matrices in the other order would give (1, 0, -2) and another
    // direction.
    const auto expected = glm::normalize (glm::vec3 (0.0f, -1.0f, 2.0f));
    expectNear (drawColorizer(), glm::vec4 (expected, 1.0f));

    // The view's orientation turns into world coordinates by the same inverse view.
    colorizer->op.setValue (2);
    colorizer->normal.setVector ({ 2.0f, 0.0f, 0.0f });
    // The x axis turns to y, and the length 2 of the input is gone: the converted column has unit
    // length.
    expectNear (drawColorizer(), { 0.0f, 1.0f, 0.0f, 1.0f });
}

TEST_F (PalvoSDKSurfaceComponentGpuTest, EachExistingRayAddsItsCookTorranceTerms)
{
    struct Case
    {
        const char* name;
        ReferenceMaterial material;
        std::vector<ReferenceRay> rays;   // the rays that exist, all alike
        // May exceed rays.size(); the surplus rays are those the light refuses.
        int numRays;
    };

    ReferenceMaterial dielectric;
    dielectric.albedo = { 0.8, 0.4, 0.2 };
    dielectric.roughness = 0.5;

    ReferenceMaterial metal;
    metal.albedo = { 0.9, 0.6, 0.3 };
    metal.metallic = 1.0;
    metal.roughness = 0.3;
    // Normalized here because the reference does not do it.
    metal.normal = glm::normalize (glm::dvec3 (0.2, 0.1, 1.0));
    metal.emissive = { 0.01, 0.02, 0.03 };
    metal.occlusion = 0.75;

    ReferenceMaterial behind = dielectric;
    // Faces away from the viewer and from the slanted light, so this case covers the absolute view
    // cosine and the floor of the light cosine together.
    behind.normal = glm::normalize (glm::dvec3 (0.3, 0.0, -1.0));

    // The diffuse and specular multipliers differ in each channel, so swapping them or applying
    // one to both terms changes the result.
    const ReferenceRay slanted { { 0.0, 1.0, 1.0 }, { 1.0, 0.9, 0.8 }, { 1.0, 0.5, 0.25 }, { 0.5, 1.0, 2.0 } };
    // Its cosine with a normal along +z is about 0.196; the multipliers stay at 1.
    const ReferenceRay grazing { { 1.0, 0.0, 0.2 }, { 0.5, 0.5, 0.5 } };

    const Case cases[] =
    {
        { "dielectric, one ray", dielectric, { slanted }, 1 },
        { "metal, one ray", metal, { slanted }, 1 },
        { "metal, two rays", metal, { slanted, slanted }, 2 },
        { "dielectric, a grazing ray", dielectric, { grazing }, 1 },
        { "seen from behind", behind, { slanted }, 1 },
        { "the second ray does not exist", dielectric, { slanted }, 2 },
    };

    // One light serves all cases; each case overwrites its rays.
    auto& light = addLight();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setMaterial (c.material);
        // The test light can describe a single kind of ray, so the first one stands for the rest.
        const auto& ray = c.rays.front();
        light.numRays.setValue (c.numRays);
        light.offeredRays.setValue ((int) c.rays.size());
        light.toLight.setVector (glm::vec3 (ray.toLight));
        light.radiance.setVector (glm::vec3 (ray.radiance));
        light.rayDiffuse.setVector (glm::vec3 (ray.diffuse));
        light.raySpecular.setVector (glm::vec3 (ray.specular));

        // The globals are left as SetUp made them, so the fragment on the z axis is seen along +z.
        // The reference gets just the existing rays, one in the last case though the shader tries
        // two.
        const auto expected = referencePBR (c.material, c.rays, { 0.0, 0.0, 1.0 });
        // The looser tolerance allows for the shader's single precision against the reference's
        // double.
        expectNear (drawColorizer(), glm::vec4 (glm::vec3 (expected), 1.0f), 1.0e-4f);
    }
}

TEST_F (PalvoSDKSurfaceComponentGpuTest, RoughnessZeroIsLitAsTheLeastRoughnessAndNeverDividesByZero)
{
    // Light, viewer and normal in one line: the half vector is the normal, where the distribution of
    // the least roughness peaks.
    auto& light = addLight (1, 1);
    light.toLight.setVector ({ 0.0f, 0.0f, 1.0f });

    ReferenceMaterial material;
    material.albedo = { 0.5, 0.5, 0.5 };
    material.roughness = 0.04;
    setMaterial (material);
    // Kept as the value that roughness 0 must reproduce.
    const auto least = drawColorizer();
    ASSERT_TRUE (least.has_value());

    material.roughness = 0.0;
    setMaterial (material);
    const auto zero = drawColorizer();
    ASSERT_TRUE (zero.has_value());

    // The material has roughness 0 here, and the reference applies the same clamp to 0.04 itself.
    const auto expected = referencePBR (material, { { { 0.0, 0.0, 1.0 }, { 1.0, 1.0, 1.0 } } }, { 0.0, 0.0, 1.0 });

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE ("component " + std::to_string (i));
        EXPECT_TRUE (std::isfinite ((*zero)[i]));
        // Exact equality holds because both roughness values clamp to the same number before
        // anything is computed from them.
        EXPECT_EQ ((*zero)[i], (*least)[i]);
        // The peak is of the order of 1e8, so the tolerance is relative to the expected value.
        EXPECT_NEAR ((*zero)[i], expected[i], 1.0e-3 * expected[i]);
    }

    // A light exactly opposite the viewer has no half vector: it adds nothing (no undefined value).
    light.toLight.setVector ({ 0.0f, 0.0f, -1.0f });
    // Compared exactly: a NaN or an empty draw would fail as well. The material has no emission,
    // so black at full opacity is what remains.
    EXPECT_EQ (drawColorizer(), glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F (PalvoSDKSurfaceComponentGpuTest, ANormalMapPixelBecomesAWorldNormalInTheSurfacesOrientation)
{
    // From here on the colorizer returns the converted pixel, and the lights and the rest of the
    // material play no part.
    colorizer->op.setValue (1);
    colorizer->tangent.setVector ({ 2.0f, 0.0f, 0.0f });
    colorizer->bitangent.setVector ({ 0.0f, 3.0f, 0.0f });
    // The three axes have lengths 2, 3 and 4 to show which lengths count. In the last case tangent
    // and bitangent enter as unit vectors, while the normal keeps its 4 until the final
    // normalization.
    colorizer->normal.setVector ({ 0.0f, 0.0f, 4.0f });
    const auto s = std::sqrt (0.5f);

    // The flat pixel at any level is the normal; red to the tangent, green down the bitangent; past
    // the unit circle the normal leaves nothing (b = 0).
    const struct { glm::vec3 pixel; float level; glm::vec3 expected; } cases[] =
    {
        { { 0.5f, 0.5f, 1.0f }, 1.0f, { 0.0f, 0.0f, 1.0f } },
        { { 0.5f, 0.5f, 1.0f }, 0.0f, { 0.0f, 0.0f, 1.0f } },
        { { 0.5f, 0.5f, 1.0f }, 3.0f, { 0.0f, 0.0f, 1.0f } },
        { { 1.0f, 0.5f, 1.0f }, 1.0f, { 1.0f, 0.0f, 0.0f } },
        { { 0.5f, 0.0f, 1.0f }, 1.0f, { 0.0f, 1.0f, 0.0f } },
        { { 0.5f, 1.0f, 1.0f }, 1.0f, { 0.0f, -1.0f, 0.0f } },
        { { 1.0f, 0.0f, 1.0f }, 1.0f, { s, s, 0.0f } },
        { { 0.0f, 0.5f, 0.2f }, 2.0f, { -1.0f, 0.0f, 0.0f } },
        // r = g = 0.5: b = sqrt (0.5), along the normal as it is given (four long).
        { { 0.75f, 0.25f, 1.0f }, 1.0f, glm::normalize (glm::vec3 (0.5f, 0.5f, 4.0f * s)) },
    };

    // A channel maps to 2 * value - 1 and is scaled by the level, with green negated: 0.75 gives
    // 0.5 and green 0.25 also gives 0.5. The pixel 0.0 at level 2 gives -2, past the unit circle,
    // so b is 0 and the result normalizes to (-1, 0, 0). The pixel's blue, 0.2 there, has no
    // influence.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.pixel.x) + ", " + juce::String (c.pixel.y) + " at " + juce::String (c.level));
        colorizer->pixel.setVector (c.pixel);
        colorizer->normalLevel.setValue (c.level);
        expectNear (drawColorizer(), glm::vec4 (c.expected, 1.0f));
    }
}

} // namespace
} // namespace palvo
