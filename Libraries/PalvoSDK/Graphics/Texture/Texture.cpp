#include "PalvoSDK/Graphics/Texture/Texture.h"

#include "PalvoSDK/Engine/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Texture::Texture() = default;
Texture::~Texture() = default;

void Texture::addHelper (Element& element)
{
    if (areHelpersRecordedOnThisThread())
        helpers.add (HelperRecord (element, HelperState()));
}

void Texture::addHelpersOf (HelpersHost* other)
{
    if (other == nullptr || other == this || ! areHelpersRecordedOnThisThread())
        return;

    helpers.appendFrom (other->getHelpers());
}

void Texture::clearHelpers()
{
    helpers.clear();
}

LeafTexture::LeafTexture()
{
    resolution.setParent (this);
}

DecoratorTexture::DecoratorTexture()
{
    texture.setParent (this);
}

void DecoratorTexture::setTexture (Texture* input, ImportHelpers importHelpers)
{
    texture.set (input, true);
    clearHelpers();

    if (input != nullptr && importHelpers == ImportHelpers::yes)
        addHelpersOf (input);
}

PALVO_DEFINE_STATIC_CLASS (Texture)
PALVO_DEFINE_STATIC_CLASS (LeafTexture)
PALVO_DEFINE_STATIC_CLASS (DecoratorTexture)

TextureClass::TextureClass()
    : CppClassOf ({ "Object", true, { { "creatableInteractively", "false" } }, {} })
{
}

LeafTextureClass::LeafTextureClass()
    : CppClassOf ({ "Texture", true, {}, { ZEK_VARIABLE (LeafTexture, resolution, "PixelSize", false) } })
{
}

DecoratorTextureClass::DecoratorTextureClass()
    : CppClassOf ({ "Texture", true, {}, { ZEK_VARIABLE (DecoratorTexture, texture, "WeakPointer(Texture)", false) } })
{
}

} // namespace palvo
