#pragma once

#include "PalvoSDK/Layer/Geometry/LightComponentParameters.h"

namespace palvo
{

//==============================================================================
/** The specular component of a standard light: a component with a `shininess` (1.0, at least 0.01). */
class LightSpecularParameters : public LightComponentParameters
{
public:
    LightSpecularParameters();
    ~LightSpecularParameters() override;

    zek::PositiveReal shininess;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LightSpecularParameters": base "LightComponentParameters"; shininess (PositiveReal,
    "1.0", minimum "0.01"). */
class LightSpecularParametersClass : public zek::CppClassOf<LightSpecularParameters, LightSpecularParametersClass>
{ public: LightSpecularParametersClass(); };

} // namespace palvo
