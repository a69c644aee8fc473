#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace palvo
{

//==============================================================================
/**
    A texture of one colour everywhere: `color` ("ColorWithAlpha", often animated), straight alpha.
    Constructed transparent black (or in the given colour); made through its class, opaque black
    (its declared default). Its snippet "UniformTexture.pglsl" ignores the coordinate; its class's
    "baseLookupCost" is 0.1. Rendering thread.
*/
class UniformTexture : public Texture
{
public:
    UniformTexture();
    UniformTexture (double red, double green, double blue, double alpha);
    ~UniformTexture() override;

    zek::ColorWithAlpha color;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UniformTexture": base "Texture", `color` (default opaque black). */
class UniformTextureClass : public ShaderClassOf<UniformTexture, UniformTextureClass>
{ public: UniformTextureClass(); };

} // namespace palvo
