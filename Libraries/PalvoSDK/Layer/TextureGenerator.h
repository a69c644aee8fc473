#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Element/ElementReferencer.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/File/Reference/FileReference.h"

namespace palvo
{

//==============================================================================
/** An element that makes a texture: the content of a composition document (".compo", its class
    attribute "documentExtension"). Abstract: the texture generators of the layer module derive from
    it; as far as it is built here it adds nothing to an annotated element. */
class TextureGenerator : public AnnotatedElement
{
public:
    TextureGenerator();

    static zek::Class* getStaticClass() noexcept;
};

/** A texture generator that shows another one through its `referencer`
    ("Referencer(TextureGenerator)"), for instance a composition of another document. */
class ReferenceTextureGenerator : public TextureGenerator
{
public:
    ReferenceTextureGenerator();

    ElementReferencer referencer;

    static zek::Class* getStaticClass() noexcept;
};

/** A texture generator that shows an image file of the data tree, named by its `file` reference
    ("FileReference(Color2dBuffer)"). */
class ImageFileTextureGenerator : public TextureGenerator
{
public:
    ImageFileTextureGenerator();

    FileReference file;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "TextureGenerator": abstract, base "AnnotatedElement", "documentExtension" "compo". */
class TextureGeneratorClass : public zek::CppClassOf<TextureGenerator, TextureGeneratorClass>
{ public: TextureGeneratorClass(); };
/** The meta-class "ReferenceTextureGenerator": base "TextureGenerator", `referencer`. */
class ReferenceTextureGeneratorClass : public zek::CppClassOf<ReferenceTextureGenerator, ReferenceTextureGeneratorClass>
{ public: ReferenceTextureGeneratorClass(); };
/** The meta-class "ImageFileTextureGenerator": base "TextureGenerator", `file`. */
class ImageFileTextureGeneratorClass : public zek::CppClassOf<ImageFileTextureGenerator, ImageFileTextureGeneratorClass>
{ public: ImageFileTextureGeneratorClass(); };

} // namespace palvo
