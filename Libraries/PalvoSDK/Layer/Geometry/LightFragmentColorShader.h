#pragma once

#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Layer/Geometry/LightShaderSelection.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{

//==============================================================================
/**
    A fragment colour shader lit by `lights` ("LightFragmentColorShader.pglsl"): it builds the
    surface state of the fragment in world coordinates (a back face lit with its normal reversed),
    lets a derived shader fill the material, and answers the un-premultiplied diffuse colour and the
    surface opacity scaled by `opacity` and the fragment's alpha; at `autoIlluminate` exactly 1 that
    colour unlit, else the lights' sum mixed toward it by `autoIlluminate`. A surface of opacity 0 is
    transparent (its colour cannot be un-premultiplied). Abstract.
*/
class LightFragmentColorShader : public FragmentColorShader
{
public:
    LightFragmentColorShader();
    ~LightFragmentColorShader() override;

    zek::Percentage opacity;
    zek::Percentage autoIlluminate;
    LightShaderSelection lights;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LightFragmentColorShader": abstract, base "FragmentColorShader", its snippet, not
    creatable interactively; opacity (Percentage, "1.0", dynamic), autoIlluminate (Percentage,
    dynamic), lights (LightShaderSelection). */
class LightFragmentColorShaderClass : public ShaderClassOf<LightFragmentColorShader, LightFragmentColorShaderClass>
{ public: LightFragmentColorShaderClass(); };

} // namespace palvo
