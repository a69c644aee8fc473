/*
 * Puts a colour texture between a generation result and its reader: the incoming texture becomes
 * the input of the embedded one, which takes its place in the result. The result then points into
 * the modifier itself, so it must not outlive the modifier, and the next call repoints the same
 * texture.
 */
#include "PalvoSDK/Layer/Texture/ColorTextureModifier.h"

#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ColorTextureModifier::ColorTextureModifier()
{
    colorTexture.setParent (this);
}

ColorTextureModifier::~ColorTextureModifier() = default;

bool ColorTextureModifier::modifyTexture (TextureGenerationResult& result)
{
    if (result.texture == nullptr)
        return false;

    colorTexture.inputTexture.set (result.texture, true);
    colorTexture.maskTexture.set (getMaskTexture (result), true);
    colorTexture.colorModifier.set (getShader(), true);
    // Replaced last: done earlier, the embedded texture would become its own input.
    result.texture = &colorTexture;
    return true;
}

PALVO_DEFINE_STATIC_CLASS (ColorTextureModifier)

ColorTextureModifierClass::ColorTextureModifierClass()
    : CppClassOf ({ "TextureModifier", true })
{
}

ColorTextureModifierClassGenerator::ColorTextureModifierClassGenerator()
    : DescribedGeneratedClassGenerator ("shader",
                                        { [] { return ColorTextureModifier::getStaticClass(); },
                                          [] () -> zek::Object* { return new ColorTextureModifier(); },
                                          {}, {} })
{
}

} // namespace palvo
