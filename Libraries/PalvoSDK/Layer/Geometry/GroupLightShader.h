#pragma once

#include "PalvoSDK/Layer/Geometry/LightShader.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectSelection.h"

namespace palvo
{

//==============================================================================
/**
    The sum of other lights scaled by `intensity` ("GroupLightShader.pglsl"): its rays are those of
    its `lights` (referred to, not owned), concatenated in order, their multipliers (not their
    colours) scaled by the intensity. An empty group adds nothing and offers no ray.
*/
class GroupLightShader : public LightShader
{
public:
    GroupLightShader();
    ~GroupLightShader() override;

    zek::Percentage intensity;
    zek::Selection<LightShader> lights;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GroupLightShader": base "LightShader", its snippet; intensity (Percentage, "1.0"),
    lights (Selection(LightShader)). */
class GroupLightShaderClass : public ShaderClassOf<GroupLightShader, GroupLightShaderClass>
{ public: GroupLightShaderClass(); };

} // namespace palvo
