#pragma once

#include "PalvoSDK/Layer/Geometry/Light.h"
#include "PalvoSDK/Layer/Geometry/LightSpecularParameters.h"

namespace palvo
{

//==============================================================================
/** A light with the classic `diffuse`, `specular` and `volumetric` components. Declared only: the
    concrete standard lights derive from it. Abstract. */
class StandardLight : public Light
{
public:
    StandardLight();
    ~StandardLight() override;

    LightComponentParameters diffuse;
    LightSpecularParameters specular;
    LightComponentParameters volumetric;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "StandardLight": abstract, base "Light"; diffuse (LightComponentParameters),
    specular (LightSpecularParameters), volumetric (LightComponentParameters, advanced). */
class StandardLightClass : public zek::CppClassOf<StandardLight, StandardLightClass>
{ public: StandardLightClass(); };

} // namespace palvo
