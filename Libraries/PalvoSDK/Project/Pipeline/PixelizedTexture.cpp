/*
 * Gives a decorator texture a pixel size and an edge switch, and declares both as variables of its
 * shader class.
 */
#include "PalvoSDK/Project/Pipeline/PixelizedTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "PixelizedTexture.pglsl.h"

namespace palvo
{

PixelizedTexture::PixelizedTexture()
{
    // Set before the parent link exists and without notification; the value has to agree with the
    // "default" declared in the meta-class below.
    displayPixelEdges.setValue (true, zek::Notify::no);
    resolution.setParent (this);
    displayPixelEdges.setParent (this);
}

PixelizedTexture::~PixelizedTexture() = default;

PALVO_DEFINE_STATIC_CLASS (PixelizedTexture)

PixelizedTextureClass::PixelizedTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (PixelizedTexture),
                     { "DecoratorTexture", false, { { "baseLookupCost", "0.9" } },
                       { ZEK_VARIABLE (PixelizedTexture, resolution, "PixelSize", false),
                         ZEK_VARIABLE (PixelizedTexture, displayPixelEdges, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace palvo
