#pragma once

#include "PalvoSDK/Graphics/BlendingMode/BlendFragmentShader.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"

namespace palvo
{

class ShaderBlendingModeTechnique;

//==============================================================================
/**
    The fragment stage of the shader techniques: its snippet reads what the target held at the
    fragment's own pixel through `previousTarget` (a straight-alpha texture, read with no filtering
    footprint at ((x + 1) / 2, (1 - y) / 2) of the fragment's normalised device position),
    premultiplies it and the source colour, and writes `blendingMode`'s compute of the two.

    The program is compiled with the snippet of the technique `blendingMode` names, so one struct
    serves every shader technique. Neither pointer owns its target; the technique that owns this
    shader sets both. Created by name with both empty. Rendering thread.
*/
class CustomBlendFragmentShader : public BlendFragmentShader
{
public:
    CustomBlendFragmentShader();
    ~CustomBlendFragmentShader() override;

    zek::WeakPointer<Texture> previousTarget;
    zek::WeakPointer<ShaderBlendingModeTechnique> blendingMode;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "CustomBlendFragmentShader": base "BlendFragmentShader", `previousTarget`
    ("WeakPointer(Texture)") and `blendingMode` ("WeakPointer(ShaderBlendingModeTechnique)"). */
class CustomBlendFragmentShaderClass : public ShaderClassOf<CustomBlendFragmentShader, CustomBlendFragmentShaderClass>
{ public: CustomBlendFragmentShaderClass(); };

} // namespace palvo
