#pragma once

#include "PalvoSDK/Layer/Geometry/LightShader.h"
#include "PalvoSDK/Type/Position3d.h"

namespace palvo
{

//==============================================================================
/**
    A directional light with a small ambient term ("DefaultLightShader.pglsl"): `direction` is where
    the light travels, in world coordinates, not normalised by the shader. The surface gets
    min (1, 0.05 + the clamped cosine + the specular term) times its diffuse colour; it offers one
    ray. The concrete renderer keeps one as its default light.
*/
class DefaultLightShader : public LightShader
{
public:
    DefaultLightShader();
    ~DefaultLightShader() override;

    Position3d direction;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DefaultLightShader": base "LightShader", its snippet; direction (Position3d). */
class DefaultLightShaderClass : public ShaderClassOf<DefaultLightShader, DefaultLightShaderClass>
{ public: DefaultLightShaderClass(); };

} // namespace palvo
