#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"

namespace palvo
{

//==============================================================================
/**
    The shader interface of a texture that computes each fragment by casting a ray from the camera
    through it (snippet "RayTracedTexture.pglsl"): `inverseModelViewMatrix` takes the camera's origin
    and the ray's direction into the model's space, `inverseProjectionMatrix` the fragment's
    normalised position back into the camera's; a concrete kind colours the ray (renderRay). Both
    matrices are dynamic: set per draw. Declared only, abstract: other libraries bring the kinds.
*/
class RayTracedTexture : public Texture
{
public:
    RayTracedTexture();
    ~RayTracedTexture() override;

    graphics::Matrix4d inverseProjectionMatrix;
    graphics::Matrix4d inverseModelViewMatrix;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "RayTracedTexture": abstract, base "Texture", its snippet; inverseProjectionMatrix
    and inverseModelViewMatrix (Matrix4d, dynamic). */
class RayTracedTextureClass : public ShaderClassOf<RayTracedTexture, RayTracedTextureClass>
{ public: RayTracedTextureClass(); };

} // namespace palvo
