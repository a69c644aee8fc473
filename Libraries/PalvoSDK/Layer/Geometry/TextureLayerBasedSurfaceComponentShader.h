#pragma once

#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Graphics/WrapMode/FrameWrapModes.h"
#include "PalvoSDK/Layer/Geometry/SurfaceComponentShader.h"
#include "PalvoSDK/Type/Size2d.h"

namespace palvo
{

//==============================================================================
/**
    The shader of a surface component that reads a texture ("TextureLayerBasedSurfaceComponentShader.pglsl"):
    `computeTexture` reads `texture` ("WeakPointer(Texture)", not owned, empty at first) at the
    surface's texture coordinate and its derivatives scaled by `scale` ("Size2d(Real)", 1 × 1 linked),
    past the edges as `wrapModes` ("FrameWrapModes", repeat on every side) say. The component that
    hosts it points `texture` at what its texture generator makes. Abstract. Rendering thread.
*/
class TextureLayerBasedSurfaceComponentShader : public SurfaceComponentShader
{
public:
    TextureLayerBasedSurfaceComponentShader();
    ~TextureLayerBasedSurfaceComponentShader() override;

    Size2d scale;
    FrameWrapModes wrapModes;
    zek::WeakPointer<Texture> texture;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TextureLayerBasedSurfaceComponentShader": abstract, base "SurfaceComponentShader",
    its snippet; scale ("{width=1.0, height=1.0, linked=true}"), wrapModes (repeat on the four
    sides, advanced), texture. */
class TextureLayerBasedSurfaceComponentShaderClass
    : public ShaderClassOf<TextureLayerBasedSurfaceComponentShader, TextureLayerBasedSurfaceComponentShaderClass>
{ public: TextureLayerBasedSurfaceComponentShaderClass(); };

} // namespace palvo
