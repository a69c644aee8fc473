#include "PalvoSDK/Layer/TextureGenerator.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TextureGenerator::TextureGenerator() = default;

ReferenceTextureGenerator::ReferenceTextureGenerator()
{
    referencer.setParent (this);
}

ImageFileTextureGenerator::ImageFileTextureGenerator()
{
    file.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (TextureGenerator)
PALVO_DEFINE_STATIC_CLASS (ReferenceTextureGenerator)
PALVO_DEFINE_STATIC_CLASS (ImageFileTextureGenerator)

TextureGeneratorClass::TextureGeneratorClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "documentExtension", "\"compo\"" } }, {} })
{
}

ReferenceTextureGeneratorClass::ReferenceTextureGeneratorClass()
    : CppClassOf ({ "TextureGenerator", false, {},
                    { ZEK_VARIABLE (ReferenceTextureGenerator, referencer, "Referencer(TextureGenerator)", false) } })
{
}

ImageFileTextureGeneratorClass::ImageFileTextureGeneratorClass()
    : CppClassOf ({ "TextureGenerator", false, {},
                    { ZEK_VARIABLE (ImageFileTextureGenerator, file, "FileReference(Color2dBuffer)", false) } })
{
}

} // namespace palvo
