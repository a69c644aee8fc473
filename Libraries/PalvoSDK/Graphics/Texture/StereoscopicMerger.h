#pragma once

#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"

namespace palvo
{

//==============================================================================
/**
    The base of the textures that merge a left and a right image into one picture (side by side,
    anaglyph...): `left` and `right` ("WeakPointer(Sampler2d)", read-only and internal: their owner
    points them at the two eyes' samplers). Abstract ("Texture").

    Its snippet "StereoscopicMerger.pglsl" leaves `computeOutput` to the derived struct and calls it
    at (x, 1 - y) of the homogeneous position as it comes: v flipped to the samplers' row order.
    Rendering thread.
*/
class StereoscopicMerger : public Texture
{
public:
    StereoscopicMerger();
    ~StereoscopicMerger() override;

    zek::WeakPointer<graphics::Sampler2d> left;
    zek::WeakPointer<graphics::Sampler2d> right;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "StereoscopicMerger": abstract, base "Texture", `left`, `right`. */
class StereoscopicMergerClass : public ShaderClassOf<StereoscopicMerger, StereoscopicMergerClass>
{ public: StereoscopicMergerClass(); };

} // namespace palvo
