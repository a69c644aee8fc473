#pragma once

#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/**
    Rebuilds a frame from its two fields: `oddField` and `evenField` ("WeakPointer(Texture)", each
    read twice per lookup), blended when `blendFields` (Boolean) is set, else line by line. Video
    inputs point the fields at the decoders of the two halves of an interlaced frame. The snippet
    comes with the full graphics resources. Rendering thread.
*/
class BlendFieldsDeinterlacedTexture : public Texture
{
public:
    BlendFieldsDeinterlacedTexture();

    zek::Boolean blendFields;
    zek::WeakPointer<Texture> oddField;
    zek::WeakPointer<Texture> evenField;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "BlendFieldsDeinterlacedTexture": base "Texture", `blendFields`, `oddField`, `evenField`. */
class BlendFieldsDeinterlacedTextureClass : public zek::CppClassOf<BlendFieldsDeinterlacedTexture, BlendFieldsDeinterlacedTextureClass>
{ public: BlendFieldsDeinterlacedTextureClass(); };

} // namespace palvo
