#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"

namespace palvo
{

//==============================================================================
/**
    The texture coordinate shown as a colour: u in red, v in green, in blue 1 on the unit square
    (borders included) and 0 outside, alpha 1. No variables; snippet "UVTexture.pglsl". The
    standard resources hold one, and UV-map passes start from it. Rendering thread.
*/
class UVTexture : public Texture
{
public:
    UVTexture();
    ~UVTexture() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UVTexture": base "Texture", no variables. */
class UVTextureClass : public ShaderClassOf<UVTexture, UVTextureClass>
{ public: UVTextureClass(); };

} // namespace palvo
