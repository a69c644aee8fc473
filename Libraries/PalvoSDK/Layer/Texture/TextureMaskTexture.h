#pragma once

#include "PalvoSDK/Layer/Texture/MaskTexture.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** The red channel of any texture as a mask: `texture` ("WeakPointer(Texture)", empty) read in red,
    times `opacity` ("Percentage", 0, dynamic), at `texture`'s resolution (snippet
    "TextureMaskTexture.pglsl"). The mask stacks of texture modifiers wrap a texture that is no mask
    texture (a frame buffer's, a mask's own) in one. `texture` must hold one before a chain is
    compiled. Rendering thread. */
class TextureMaskTexture : public MaskTexture
{
public:
    TextureMaskTexture();
    ~TextureMaskTexture() override;

    zek::WeakPointer<Texture> texture;
    zek::Percentage opacity;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TextureMaskTexture": base "MaskTexture", `texture`, `opacity` (dynamic),
    "baseLookupCost" 0.1. */
class TextureMaskTextureClass : public ShaderClassOf<TextureMaskTexture, TextureMaskTextureClass>
{ public: TextureMaskTextureClass(); };

} // namespace palvo
