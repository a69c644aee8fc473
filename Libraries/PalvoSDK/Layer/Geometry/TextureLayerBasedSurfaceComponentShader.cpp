/*
 * Sets up and describes the shader half of a textured surface component. The constructor gives the
 * scale and wrap modes their starting values and becomes the parent of all three members, while
 * the texture stays empty until a host points it. The class description joins the snippet to these
 * variables.
 */
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedSurfaceComponentShader.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Real.h"

#include "TextureLayerBasedSurfaceComponentShader.pglsl.h"

namespace palvo
{

TextureLayerBasedSurfaceComponentShader::TextureLayerBasedSurfaceComponentShader()
    : scale (zek::RealClass::getInstance(), 1.0, 1.0)
{
    // These values repeat the defaults in the class description below: 1 by 1, linked, and repeat
    // on four sides. Change both together, or a new object will differ from its declared default.
    scale.linked.setValue (true, zek::Notify::no);
    wrapModes.setAll (FrameWrapMode::repeat);

    scale.setParent (this);
    wrapModes.setParent (this);
    texture.setParent (this);
}

TextureLayerBasedSurfaceComponentShader::~TextureLayerBasedSurfaceComponentShader() = default;

PALVO_DEFINE_STATIC_CLASS (TextureLayerBasedSurfaceComponentShader)

TextureLayerBasedSurfaceComponentShaderClass::TextureLayerBasedSurfaceComponentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (TextureLayerBasedSurfaceComponentShader),
                     { "SurfaceComponentShader", true, {},
                       { ZEK_VARIABLE (TextureLayerBasedSurfaceComponentShader, scale, "Size2d(Real)", false,
                                       { { "default", "{width=1.0, height=1.0, linked=true}" } }),
                         ZEK_VARIABLE (TextureLayerBasedSurfaceComponentShader, wrapModes, "FrameWrapModes", false,
                                       { { "default", "{top = \"repeat\", bottom = \"repeat\", left = \"repeat\", right = \"repeat\"}" },
                                         { "advanced", "true" } }),
                         ZEK_VARIABLE (TextureLayerBasedSurfaceComponentShader, texture, "WeakPointer(Texture)", false) } })
{
}

} // namespace palvo
