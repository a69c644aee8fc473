/*
 * Holds the owned gradient of the one-number textures and declares their abstract meta-class. The
 * constructor only parents the pointer; the two-colour default is named in the class declaration,
 * so the constructor itself leaves the gradient empty.
 */
#include "PalvoSDK/Graphics/Texture/SingleComponentTexture.h"

#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Function/Function.h"

#include "SingleComponentTexture.pglsl.h"

namespace palvo
{

SingleComponentTexture::SingleComponentTexture()
{
    gradient.setParent (this);
}

SingleComponentTexture::~SingleComponentTexture() = default;

Function* SingleComponentTexture::getGradient() const
{
    // The pointer can hold other kinds of object, hence the checked cast; callers have to handle
    // null.
    return dynamic_cast<Function*> (gradient.get());
}

PALVO_DEFINE_STATIC_CLASS (SingleComponentTexture)

SingleComponentTextureClass::SingleComponentTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (SingleComponentTexture),
                     { "LeafTexture", true, {},
                       { ZEK_VARIABLE (SingleComponentTexture, gradient, "OwnedPointer(Function({input=Percentage,output=ColorWithAlpha}))", false,
                                       { { "default", juce::String ("=> '") + pluginClassNames::bitoneColorFunction + " void" },
                                         { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
