#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    Two textures mixed by a mask (snippet "TextureMaskMixedTexture.pglsl"): with m the red of
    `maskTexture`, m × `inputTexture2` + (1 - m + `sourceLevel`) × `inputTexture1`, each input read
    only where its weight can be other than 0; at `inputTexture1`'s resolution. `inputTexture1`,
    `inputTexture2`, `maskTexture` ("WeakPointer(Texture)", empty; all three must hold a texture
    before a chain is compiled), `sourceLevel` ("Percentage", 0). "baseLookupCost" 3.0. Rendering
    thread.
*/
class TextureMaskMixedTexture : public Texture
{
public:
    TextureMaskMixedTexture();
    ~TextureMaskMixedTexture() override;

    zek::WeakPointer<Texture> inputTexture1;
    zek::WeakPointer<Texture> inputTexture2;
    zek::WeakPointer<Texture> maskTexture;
    zek::Percentage sourceLevel;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TextureMaskMixedTexture": base "Texture", the three textures, `sourceLevel`. */
class TextureMaskMixedTextureClass : public ShaderClassOf<TextureMaskMixedTexture, TextureMaskMixedTextureClass>
{ public: TextureMaskMixedTextureClass(); };

} // namespace palvo
