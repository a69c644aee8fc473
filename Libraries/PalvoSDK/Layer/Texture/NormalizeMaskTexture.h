#pragma once

#include "PalvoSDK/Layer/Texture/MaskTexture.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** A mask scaled by an opacity: `maskTexture` ("WeakPointer(MaskTexture)", empty) times `opacity`
    ("Percentage", 0, dynamic), at `maskTexture`'s resolution (snippet "NormalizeMaskTexture.pglsl").
    The mask stacks of texture modifiers wrap a mask texture in one to weigh it by their intensity.
    `maskTexture` must hold a mask before a chain is compiled. Rendering thread. */
class NormalizeMaskTexture : public MaskTexture
{
public:
    NormalizeMaskTexture();
    ~NormalizeMaskTexture() override;

    zek::WeakPointer<MaskTexture> maskTexture;
    zek::Percentage opacity;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "NormalizeMaskTexture": base "MaskTexture", `maskTexture`, `opacity` (dynamic),
    "baseLookupCost" 0.1. */
class NormalizeMaskTextureClass : public ShaderClassOf<NormalizeMaskTexture, NormalizeMaskTextureClass>
{ public: NormalizeMaskTextureClass(); };

} // namespace palvo
