#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Standard/PixelSize.h"

namespace palvo
{

//==============================================================================
/**
    The decorated texture shown as enlarged, flat-coloured pixels of `resolution`, with grey pixel
    edges (`displayPixelEdges`) once one texture pixel covers several screen pixels. The pipeline
    renderer keeps one per video rasterizer for the pixelized form of its picture. Snippet
    "PixelizedTexture.pglsl"; "baseLookupCost" 0.9. Rendering thread.
*/
class PixelizedTexture : public DecoratorTexture
{
public:
    PixelizedTexture();
    ~PixelizedTexture() override;

    zek::PixelSize resolution;
    zek::Boolean displayPixelEdges;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PixelizedTexture": base "DecoratorTexture"; resolution (PixelSize, 0 x 0),
    displayPixelEdges (Boolean, true). */
class PixelizedTextureClass : public ShaderClassOf<PixelizedTexture, PixelizedTextureClass>
{ public: PixelizedTextureClass(); };

} // namespace palvo
