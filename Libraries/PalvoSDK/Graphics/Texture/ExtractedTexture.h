#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Graphics/WrapMode/FrameWrapModes.h"

namespace palvo
{

//==============================================================================
/**
    A region cut out of the decorated texture: the input read at the position `transform`
    ("WeakPointer(Transform2d)", null) gives, with `wrapModes` ("FrameWrapModes", all four sides
    transparent) outside the input. Video rasterizers and content areas extract regions through one.
    Snippet "ExtractedTexture.pglsl"; its resolution is its input's; "baseLookupCost" 0.1. The input
    and the transform must be set before the chain is compiled. Rendering thread.
*/
class ExtractedTexture : public DecoratorTexture
{
public:
    ExtractedTexture();
    ~ExtractedTexture() override;

    zek::WeakPointer<Transform2d> transform;
    FrameWrapModes wrapModes;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ExtractedTexture": base "DecoratorTexture", `transform`, `wrapModes`. */
class ExtractedTextureClass : public ShaderClassOf<ExtractedTexture, ExtractedTextureClass>
{ public: ExtractedTextureClass(); };

} // namespace palvo
