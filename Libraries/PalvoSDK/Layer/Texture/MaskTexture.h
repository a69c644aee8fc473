#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/**
    The shader interface of a texture whose value is a mask from 0 to 1 (the red channel counts):
    `inverse` ("Boolean", false) turns a value k into 1 - k. Snippet "MaskTexture.pglsl": a mask
    gives its value of a fragment through getMaskValue (computeMaskValue, by default computeMask of
    the fragment's coordinates, which is 0 here), and as a texture the value k shows as (k, k, k, 1).
    The concrete forms (FullMaskTexture, NormalizeMaskTexture, TextureMaskTexture) say what the value
    is; the masks of texture modifiers combine into one. Data for its snippet only. Rendering thread.
*/
class MaskTexture : public Texture
{
public:
    MaskTexture();
    ~MaskTexture() override;

    zek::Boolean inverse;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MaskTexture": base "Texture", `inverse`, its snippet. */
class MaskTextureClass : public ShaderClassOf<MaskTexture, MaskTextureClass>
{ public: MaskTextureClass(); };

} // namespace palvo
