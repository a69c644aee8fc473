/*
 * Gives lights three groups of parameters, held as members and parented to the light, and declares
 * them to the class system as variables.
 */
#include "PalvoSDK/Layer/Geometry/StandardLight.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

StandardLight::StandardLight()
{
    // The components are members, so the parent link does not decide their lifetime.
    diffuse.setParent (this);
    specular.setParent (this);
    volumetric.setParent (this);
}

StandardLight::~StandardLight() = default;

PALVO_DEFINE_STATIC_CLASS (StandardLight)

StandardLightClass::StandardLightClass()
    : CppClassOf ({ "Light", true, {},
                    { ZEK_VARIABLE (StandardLight, diffuse, "LightComponentParameters", false),
                      ZEK_VARIABLE (StandardLight, specular, "LightSpecularParameters", false),
                      ZEK_VARIABLE (StandardLight, volumetric, "LightComponentParameters", false, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
