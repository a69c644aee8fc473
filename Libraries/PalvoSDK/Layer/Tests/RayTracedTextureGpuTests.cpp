// The ray-traced texture's snippet compiled by the shader compiler and run on Mesa's llvmpipe (EGL
// surfaceless): a texture of the test's own answers the ray it is given, and the texture probe
// evaluates it at one homogeneous position without derivatives.

#include "PalvoSDK/Graphics/Texture/Tests/TextureGpuProbe.h"
#include "PalvoSDK/Layer/RayTracedTexture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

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
                                   { test::textureGpuProbeRegistration(),
                                     zek::registerClass<RayTracedTestTextureClass> ("RayTracedTestTexture") }) {}

    void SetUp() override
    {
        ShaderIncludeGpuFixture::SetUp();
        texture = test::makeTestObject<RayTracedTestTexture> ("RayTracedTestTexture");
        ASSERT_NE (texture, nullptr);
        dynamic_cast<test::TextureGpuProbe&> (probe ("TextureGpuProbe")).texture.set (texture.get(), true);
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
        return run ("TextureGpuProbe", 0, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, position.x, position.y, position.z });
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
