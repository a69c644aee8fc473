/*
 * Adds a shininess to the common light component, whose base constructor sets up the other
 * variables.
 */
#include "PalvoSDK/Layer/Geometry/LightSpecularParameters.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

// Starts at the declared default of 1.0, above the 0.01 minimum that the meta-class states.
LightSpecularParameters::LightSpecularParameters() : shininess (1.0)
{
    shininess.setParent (this);
}

LightSpecularParameters::~LightSpecularParameters() = default;

PALVO_DEFINE_STATIC_CLASS (LightSpecularParameters)

LightSpecularParametersClass::LightSpecularParametersClass()
    : CppClassOf ({ "LightComponentParameters", false, {},
                    { ZEK_VARIABLE (LightSpecularParameters, shininess, "PositiveReal", false, { { "default", "1.0" }, { "minimum", "0.01" } }) } })
{
}

} // namespace palvo
