#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{

//==============================================================================
/** A texture whose value is a mask (the red channel counts): `inverse` ("Boolean", false) turns a
    value k into 1 - k. Snippet "MaskTexture.pglsl": the value k shown as (k, k, k, 1). The mask
    combinations of the layers come with the layer textures; this form is the base of FullMaskTexture. */
class MaskTexture : public Texture
{
public:
    MaskTexture();

    zek::Boolean inverse;

    static zek::Class* getStaticClass() noexcept;
};

/** The mask that covers everything: `opacity` ("Percentage", 1 at construction) everywhere
    (snippet "FullMaskTexture.pglsl"). Video outputs mask their fit texture with one, and a UV map
    is applied under one unless another mask is given. Rendering thread. */
class FullMaskTexture : public MaskTexture
{
public:
    FullMaskTexture();

    zek::Percentage opacity;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "MaskTexture": base "Texture", `inverse`. */
class MaskTextureClass : public ShaderClassOf<MaskTexture, MaskTextureClass>
{ public: MaskTextureClass(); };
/** The meta-class "FullMaskTexture": base "MaskTexture", `opacity` (default 1.0). */
class FullMaskTextureClass : public ShaderClassOf<FullMaskTexture, FullMaskTextureClass>
{ public: FullMaskTextureClass(); };

} // namespace palvo
