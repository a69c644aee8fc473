#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Layer/ShaderHost.h"
#include "PalvoSDK/Layer/Texture/ColorModifier.h"
#include "PalvoSDK/Layer/Texture/ModifyColorTexture.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"

namespace palvo
{

//==============================================================================
/**
    A texture modifier that applies one colour modifier to its input: the class
    "ColorTextureModifier(X)" hosts an X (its class attribute "shader"), made on first use with the
    defaults of X, and hands on the input through X, mixed with the input by the modifier's mask
    texture (the masks weighted by `intensity`). Abstract by name: only the generated classes make
    instances; one without a "shader" attribute binds no colour modifier.
    Rendering thread, like every modifier.
*/
class ColorTextureModifier : public ShaderHost<TextureModifier, ColorModifier>
{
public:
    ColorTextureModifier();
    ~ColorTextureModifier() override;

    /** False without an input texture; otherwise points the embedded texture at the input, the mask
        texture and the hosted colour modifier (notifying each change) and puts it in the result. */
    bool modifyTexture (TextureGenerationResult& result) override;

    /** The texture the modifier hands on. */
    ModifyColorTexture& getColorTexture() noexcept      { return colorTexture; }

    static zek::Class* getStaticClass() noexcept;

private:
    ModifyColorTexture colorTexture;
};

/** The meta-class "ColorTextureModifier": abstract, base "TextureModifier", nothing of its own. */
class ColorTextureModifierClass : public zek::CppClassOf<ColorTextureModifier, ColorTextureModifierClass>
{ public: ColorTextureModifierClass(); };

/** The generator "ColorTextureModifier": parameter "shader" (a class deriving from "Object"); the
    class ColorTextureModifier(X) derives from "ColorTextureModifier", makes ColorTextureModifier
    objects, declares nothing and carries "shader" = X. */
class ColorTextureModifierClassGenerator : public DescribedGeneratedClassGenerator
{ public: ColorTextureModifierClassGenerator(); };

} // namespace palvo
