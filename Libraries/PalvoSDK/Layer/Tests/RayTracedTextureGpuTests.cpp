// The ray-traced texture's snippet compiled by the shader compiler and run on Mesa's llvmpipe (EGL
// surfaceless): a texture of the test's own answers the ray it is given, and a probe evaluates it at
// one homogeneous coordinate.

#include "PalvoSDK/Graphics/Tests/ShaderIncludeGpuFixture.h"
#include "PalvoSDK/Layer/RayTracedTexture.h"

#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>

namespace palvo
{
namespace
{

// The probe: the texture at the position (x0, x1, x2), without derivatives. A string of its own:
// the probe's class keeps a pointer to its text.
const std::string rayTracedProbeSource = R"(#include "ShaderIncludeGpuStages.pglsl"
#include "Texture.pglsl"
struct RayTracedTextureGpuProbe
{
  Texture texture;
  int op; int n0; int n1; int n2; int n3;
  float x0; float x1; float x2; float x3; float x4; float x5; float x6; float x7; float x8; float x9; float x10; float x11;

  FragmentOutput pglslMain(FragmentInput f)
  {
    return FragmentOutput(texture.compute(mat3(vec3(0.0), vec3(0.0), vec3(x0, x1, x2))));
  }
};
)";

// Answers the ray's origin (mode 0), its direction with its length (mode 1), or the position it was
// cast through (mode 2).
const char* const rayTracedTestTextureSource = R"(#include "RayTracedTexture.pglsl"
struct RayTracedTestTexture : RayTracedTexture
{
  int mode;

  vec4 renderRay(vec3 origin, vec3 direction, mat3 coordinates)
  {
    if (mode == 0)
      return vec4(origin, 1.0);
    if (mode == 1)
      return vec4(direction, length(direction));
    return vec4(coordinates[2], 1.0);
  }
};
)";

class RayTracedTextureGpuProbe : public test::ShaderIncludeGpuProbe
{
public:
    RayTracedTextureGpuProbe()      { texture.setParent (this); }
    zek::WeakPointer<Texture> texture;
};

class RayTracedTextureGpuProbeClass : public test::ShaderIncludeGpuProbeClassOf<RayTracedTextureGpuProbe, RayTracedTextureGpuProbeClass>
{
public:
    RayTracedTextureGpuProbeClass()
        : ShaderIncludeGpuProbeClassOf (rayTracedProbeSource,
                                        { ZEK_VARIABLE (RayTracedTextureGpuProbe, texture, "WeakPointer(Texture)", false) }) {}
};

class RayTracedTestTexture : public RayTracedTexture
{
public:
    RayTracedTestTexture()          { mode.setParent (this); }
    zek::Integer mode;
};

class RayTracedTestTextureClass : public test::PglslTestClassOf<RayTracedTestTexture, RayTracedTestTextureClass>
{
public:
    RayTracedTestTextureClass()
        : PglslTestClassOf ({ "RayTracedTexture", false, {}, { ZEK_VARIABLE (RayTracedTestTexture, mode, "Integer", false) } },
                            "shaderSourceCode", rayTracedTestTextureSource) {}
};

class PalvoSDKRayTracedTextureGpuTest : public test::ShaderIncludeGpuFixture
{
protected:
    PalvoSDKRayTracedTextureGpuTest()
        : ShaderIncludeGpuFixture ("RayTracedTextureGpuTests",
                                   { zek::registerClass<RayTracedTextureGpuProbeClass> ("RayTracedTextureGpuProbe"),
                                     zek::registerClass<RayTracedTestTextureClass> ("RayTracedTestTexture") }) {}

    void SetUp() override
    {
        ShaderIncludeGpuFixture::SetUp();
        texture = test::makeTestObject<RayTracedTestTexture> ("RayTracedTestTexture");
        ASSERT_NE (texture, nullptr);
        dynamic_cast<RayTracedTextureGpuProbe&> (probe ("RayTracedTextureGpuProbe")).texture.set (texture.get(), true);
    }

    void TearDown() override
    {
        texture.reset();
        ShaderIncludeGpuFixture::TearDown();
    }

    /** What the texture answers in mode at the homogeneous position. */
    std::optional<test::ShaderIncludeGpuPixel> cast (int mode, glm::vec3 position)
    {
        texture->mode.setValue (mode);
        return run ("RayTracedTextureGpuProbe", 0, { position.x, position.y, position.z });
    }

    std::unique_ptr<RayTracedTestTexture> texture;
};

TEST_F (PalvoSDKRayTracedTextureGpuTest, TheRayStartsAtTheCameraAndRunsThroughTheFragmentInTheModelsSpace)
{
    // The camera a quarter turn about z and moved to (1, 2, 3); the projection halves x.
    const auto inverseModelView = glm::rotate (glm::translate (glm::mat4 (1.0f), { 1.0f, 2.0f, 3.0f }), glm::half_pi<float>(), { 0.0f, 0.0f, 1.0f });
    const auto inverseProjection = glm::scale (glm::mat4 (1.0f), { 0.5f, 1.0f, 1.0f });
    texture->inverseModelViewMatrix.setMatrix (inverseModelView);
    texture->inverseProjectionMatrix.setMatrix (inverseProjection);

    expectNear (cast (0, { 0.6f, 0.4f, 2.0f }), { 1.0f, 2.0f, 3.0f, 1.0f });

    // (0.6, 0.4, 2) is the point (0.3, 0.2); projected back (0.15, 0.2, 0), turned (-0.2, 0.15, 0),
    // normalised: the translation is not applied to a direction.
    expectNear (cast (1, { 0.6f, 0.4f, 2.0f }), { -0.8f, 0.6f, 0.0f, 1.0f });
    expectNear (cast (2, { 0.6f, 0.4f, 2.0f }), { 0.6f, 0.4f, 2.0f, 1.0f }, 1.0e-6f);

    // A fragment on the camera's axis looks along the camera's own z.
    texture->inverseProjectionMatrix.setMatrix (glm::translate (glm::mat4 (1.0f), { 0.0f, 0.0f, -1.0f }));
    expectNear (cast (1, { 0.0f, 0.0f, 1.0f }), { 0.0f, 0.0f, -1.0f, 1.0f });
}

} // namespace
} // namespace palvo
