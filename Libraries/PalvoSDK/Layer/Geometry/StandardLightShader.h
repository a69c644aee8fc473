#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "Graphics/Type/Vector3d.h"
#include "PalvoSDK/Layer/Geometry/LightShader.h"
#include "Zek/Atomic/Real.h"

namespace palvo
{

//==============================================================================
/**
    The shader base of standard lights ("StandardLightShader.pglsl"): the light's world matrix and its
    inverse, the diffuse, specular and volumetric colours (white) and the specular shininess (1). A
    zero volumetric colour gives no ray colour, a zero diffuse or specular colour no such term.
    Abstract: the concrete lights fill the colours and matrices from their parameters.
*/
class StandardLightShader : public LightShader
{
public:
    StandardLightShader();
    ~StandardLightShader() override;

    graphics::Matrix4d lightWorldMatrix;
    graphics::Matrix4d inverseLightWorldMatrix;
    graphics::Vector3d diffuseColor;
    graphics::Vector3d specularColor;
    zek::PositiveReal specularShininess;
    graphics::Vector3d volumetricColor;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "StandardLightShader": abstract, base "LightShader", its snippet; the six variables
    above (the matrices dynamic). */
class StandardLightShaderClass : public ShaderClassOf<StandardLightShader, StandardLightShaderClass>
{ public: StandardLightShaderClass(); };

} // namespace palvo
