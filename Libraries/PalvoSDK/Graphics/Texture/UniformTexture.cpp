/*
 * Connects a single colour variable to a shader source. Both constructors parent the colour to the
 * texture, and the meta-class declares the same member with its default and attributes.
 */
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "UniformTexture.pglsl.h"

namespace palvo
{

// The colour keeps the value of its own default constructor here; the default declared in the
// meta-class, with alpha 1, is not applied by this constructor.
UniformTexture::UniformTexture()
{
    color.setParent (this);
}

UniformTexture::UniformTexture (double red, double green, double blue, double alpha)
    : color (red, green, blue, alpha)
{
    color.setParent (this);
}

UniformTexture::~UniformTexture() = default;

PALVO_DEFINE_STATIC_CLASS (UniformTexture)

UniformTextureClass::UniformTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (UniformTexture),
                     { "Texture", false, { { "baseLookupCost", "0.1" } },
                       { ZEK_VARIABLE (UniformTexture, color, "ColorWithAlpha", false,
                                       { { "default", "{red=0., green=0., blue=0., alpha=1.}" }, { "oftenAnimated", "true" } }) } })
{
}

} // namespace palvo
