/*
 * Holds the inputs of a light's shader code and binds them to the class that carries the shader
 * source. The constructor sets up the C++ values, while the class description below declares the
 * same variables with their types and defaults.
 */
#include "PalvoSDK/Layer/Geometry/StandardLightShader.h"

#include "PalvoSDK/StaticClass.h"

#include "StandardLightShader.pglsl.h"

namespace palvo
{

// These values repeat the "default" strings of the class description, so a change to one belongs
// in both. The two matrices have neither an initial value here nor a declared default.
StandardLightShader::StandardLightShader()
    : diffuseColor (zek::RealClass::getInstance(), 1.0, 1.0, 1.0),
      specularColor (zek::RealClass::getInstance(), 1.0, 1.0, 1.0),
      specularShininess (1.0),
      volumetricColor (zek::RealClass::getInstance(), 1.0, 1.0, 1.0)
{
    // The element type is spelled out because the addresses have different pointer types, from
    // which a plain braced list could not deduce one. A variable added to the class needs its
    // place here as well.
    for (auto* variable : std::initializer_list<zek::Object*> { &lightWorldMatrix, &inverseLightWorldMatrix, &diffuseColor,
                                                                &specularColor, &specularShininess, &volumetricColor })
        variable->setParent (this);
}

StandardLightShader::~StandardLightShader() = default;

PALVO_DEFINE_STATIC_CLASS (StandardLightShader)

StandardLightShaderClass::StandardLightShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (StandardLightShader),
                     { "LightShader", true, {},
                       { ZEK_VARIABLE (StandardLightShader, lightWorldMatrix, "Matrix4d", false, { { "dynamic", "true" } }),
                         ZEK_VARIABLE (StandardLightShader, inverseLightWorldMatrix, "Matrix4d", false, { { "dynamic", "true" } }),
                         ZEK_VARIABLE (StandardLightShader, diffuseColor, "Vector3d(Real)", false, { { "default", "{x=1.0,y=1.0,z=1.0}" } }),
                         ZEK_VARIABLE (StandardLightShader, specularColor, "Vector3d(Real)", false, { { "default", "{x=1.0,y=1.0,z=1.0}" } }),
                         ZEK_VARIABLE (StandardLightShader, specularShininess, "PositiveReal", false, { { "default", "1" } }),
                         ZEK_VARIABLE (StandardLightShader, volumetricColor, "Vector3d(Real)", false, { { "default", "{x=1.0,y=1.0,z=1.0}" } }) } })
{
}

} // namespace palvo
