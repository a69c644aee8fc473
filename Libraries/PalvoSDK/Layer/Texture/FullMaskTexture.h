#pragma once

#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{

//==============================================================================
/** A texture whose value is a mask (the red channel counts). The mask combinations of the layers
    come with the layer textures; this form is the base of FullMaskTexture. */
class MaskTexture : public Texture
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The mask that covers everything: `opacity` ("Percentage", 1 at construction) everywhere. Video
    outputs mask their fit texture with one. Rendering thread. */
class FullMaskTexture : public MaskTexture
{
public:
    FullMaskTexture();

    zek::Percentage opacity;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "MaskTexture": base "Texture". */
class MaskTextureClass : public zek::CppClassOf<MaskTexture, MaskTextureClass>
{ public: MaskTextureClass(); };
/** The meta-class "FullMaskTexture": base "MaskTexture", `opacity` (default 1.0). */
class FullMaskTextureClass : public zek::CppClassOf<FullMaskTexture, FullMaskTextureClass>
{ public: FullMaskTextureClass(); };

} // namespace palvo
