#pragma once

#include "PalvoSDK/Layer/Texture/MaskTexture.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{

//==============================================================================
/** The mask that covers everything: `opacity` ("Percentage", 1 at construction, dynamic) everywhere
    (snippet "FullMaskTexture.pglsl"). Video outputs mask their fit texture with one, a UV map is
    applied under one unless another mask is given, and a stack of no mask is one at the owner's
    intensity. Rendering thread. */
class FullMaskTexture : public MaskTexture
{
public:
    FullMaskTexture();
    ~FullMaskTexture() override;

    zek::Percentage opacity;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FullMaskTexture": base "MaskTexture", `opacity` (default 1.0, dynamic),
    "baseLookupCost" 0.1. */
class FullMaskTextureClass : public ShaderClassOf<FullMaskTexture, FullMaskTextureClass>
{ public: FullMaskTextureClass(); };

} // namespace palvo
