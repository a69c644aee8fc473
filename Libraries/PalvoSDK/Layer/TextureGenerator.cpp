#include "PalvoSDK/Layer/TextureGenerator.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TextureGenerator::TextureGenerator() = default;

ReferenceTextureGenerator::ReferenceTextureGenerator()
{
    referencer.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (TextureGenerator)
PALVO_DEFINE_STATIC_CLASS (ReferenceTextureGenerator)

TextureGeneratorClass::TextureGeneratorClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "documentExtension", "\"compo\"" } }, {} })
{
}

ReferenceTextureGeneratorClass::ReferenceTextureGeneratorClass()
    : CppClassOf ({ "TextureGenerator", false, {},
                    { ZEK_VARIABLE (ReferenceTextureGenerator, referencer, "Referencer(TextureGenerator)", false) } })
{
}

} // namespace palvo
