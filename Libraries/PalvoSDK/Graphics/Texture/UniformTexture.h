#pragma once

#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace palvo
{

//==============================================================================
/**
    A texture of one colour everywhere: `color` ("ColorWithAlpha"). Constructed transparent black
    (or in the given colour); made through its class, opaque black (its declared default).
*/
class UniformTexture : public Texture
{
public:
    UniformTexture();
    UniformTexture (double red, double green, double blue, double alpha);

    zek::ColorWithAlpha color;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UniformTexture": base "Texture", `color` (default opaque black). */
class UniformTextureClass : public zek::CppClassOf<UniformTexture, UniformTextureClass>
{ public: UniformTextureClass(); };

} // namespace palvo
