#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/**
    Rebuilds a frame from its two fields: `oddField` and `evenField` ("WeakPointer(Texture)", each
    read twice per lookup), blended when `blendFields` (Boolean) is set, else line by line. Video
    inputs point the fields at the decoders of the two halves of an interlaced frame.

    Snippet "BlendFieldsDeinterlacedTexture.pglsl": blending averages both fields on the two frame
    lines around the coordinate (the frame being twice as high as a field); otherwise a line whose
    parity in the field's height is odd comes from the even field, the others from the odd field.
    Its getResolution answers the frame's size: the odd field's width and twice its height.
    Rendering thread.
*/
class BlendFieldsDeinterlacedTexture : public Texture
{
public:
    BlendFieldsDeinterlacedTexture();
    ~BlendFieldsDeinterlacedTexture() override;

    zek::Boolean blendFields;
    zek::WeakPointer<Texture> oddField;
    zek::WeakPointer<Texture> evenField;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "BlendFieldsDeinterlacedTexture": base "Texture", `blendFields`, `oddField`, `evenField`. */
class BlendFieldsDeinterlacedTextureClass : public ShaderClassOf<BlendFieldsDeinterlacedTexture, BlendFieldsDeinterlacedTextureClass>
{ public: BlendFieldsDeinterlacedTextureClass(); };

} // namespace palvo
