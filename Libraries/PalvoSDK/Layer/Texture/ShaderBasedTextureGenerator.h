#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Layer/ShaderHost.h"
#include "PalvoSDK/Layer/Texture/ConfigurableResolutionTextureGenerator.h"

namespace palvo
{

//==============================================================================
/**
    A generator whose texture is a hosted texture object: the class "ShaderBasedTextureGenerator(X)"
    made by the class generator of that name hosts an X (getShader), which it hands out as its
    texture each frame; a leaf texture first takes the generator's `resolution` as its pixel size.
    The class itself is abstract and declares no variables; a generated class whose X is no
    creatable texture class hosts nothing and produces nothing.

    The hosted texture's variables are found through the generator (findVariable) and exported
    among the generator's, so a document stores and loads them with the generator's; older documents that stored "beginColor" and
    "endColor" load them into what took their place (loadVariable). Rendering thread.
*/
class ShaderBasedTextureGenerator : public ShaderHost<ConfigurableResolutionTextureGenerator, Texture>
{
public:
    ShaderBasedTextureGenerator();
    ~ShaderBasedTextureGenerator() override;

    /** The hosted texture, given the generator's resolution when it is a leaf texture; false without one. */
    bool produceTexture (TextureGenerationResult& result) override;

    /** The generator's variables, then those of the hosted texture (when it exists) that the
        generator has no variable of that name for, so that load finds them again. */
    void exportTo (zek::ObjectExporter& exporter) const override;
    /** The hosted texture is made before the stored variables are read. */
    bool load (zek::ObjectImporter& importer) override;
    /** "beginColor" and "endColor" of older documents: a checkerboard's "oddColor" and "evenColor",
        else the variables of the generator's "gradient" object, else the names as they stand. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** The generator's own variable of that name, else the hosted texture's (once it exists). */
    zek::Object* findVariable (const juce::String& name) const override;

    /** Every variable after those of the element that draws built-in helpers draws them too. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "ShaderBasedTextureGenerator": abstract, base "ConfigurableResolutionTextureGenerator". */
class ShaderBasedTextureGeneratorClass : public zek::CppClassOf<ShaderBasedTextureGenerator, ShaderBasedTextureGeneratorClass>
{ public: ShaderBasedTextureGeneratorClass(); };

/** The class generator "ShaderBasedTextureGenerator": one parameter "shader" (a class deriving from
    Object); ShaderBasedTextureGenerator(X) is concrete, keeps X as its class attribute "shader" and
    makes ShaderBasedTextureGenerator objects. */
class ShaderBasedTextureGeneratorClassGenerator : public DescribedGeneratedClassGenerator
{ public: ShaderBasedTextureGeneratorClassGenerator(); };

} // namespace palvo
