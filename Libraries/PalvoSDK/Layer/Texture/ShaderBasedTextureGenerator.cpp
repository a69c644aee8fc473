/*
 * Hands out a hosted texture object as the generator's result and makes that object's variables
 * reachable as if they were the generator's own. Lookup and export share one rule: a name the
 * generator has itself wins, and the hosted texture answers for the rest. getShader makes the
 * texture on demand and load calls it before reading, while the const methods use
 * getShaderIfCreated and do without the texture when there is none.
 */
#include "PalvoSDK/Layer/Texture/ShaderBasedTextureGenerator.h"

#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Pointer/ObjectPointerBase.h"

namespace palvo
{

ShaderBasedTextureGenerator::ShaderBasedTextureGenerator() = default;
ShaderBasedTextureGenerator::~ShaderBasedTextureGenerator() = default;

bool ShaderBasedTextureGenerator::produceTexture (TextureGenerationResult& result)
{
    auto* shader = getShader();

    // Written on each call, so a change of the generator's resolution reaches a leaf texture with
    // the next texture asked for. Other textures are handed out as they are.
    if (auto* leaf = dynamic_cast<LeafTexture*> (shader))
    {
        leaf->resolution.width.setValue (resolution.width.getValue());
        leaf->resolution.height.setValue (resolution.height.getValue());
    }

    result.texture = shader;
    return true;
}

bool ShaderBasedTextureGenerator::load (zek::ObjectImporter& importer)
{
    // Called for its effect: once the texture exists, findVariable can resolve the stored names
    // that belong to it.
    getShader();
    return ShaderHost::load (importer);
}

void ShaderBasedTextureGenerator::exportTo (zek::ObjectExporter& exporter) const
{
    ShaderHost::exportTo (exporter);

    // The hosted texture's settings are stored among the generator's, where load finds them again;
    // a name the generator has itself stays the generator's.
    auto* shader = getShaderIfCreated();

    if (shader == nullptr)
        return;

    const auto count = shader->getNumVariables();

    // The qualified call skips this class's override. The override also searches the hosted
    // texture, so it would find each of these names there and nothing would be exported.
    for (int i = 0; i < count; ++i)
        if (auto* declaration = shader->getVariableDeclarationAt (i))
            if (ShaderHost::findVariable (declaration->getName()) == nullptr)
                shader->exportVariable (exporter, i);
}

bool ShaderBasedTextureGenerator::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name != "beginColor" && name != "endColor")
        return ShaderHost::loadVariable (importer, name);

    auto* shader = getShader();

    if (shader != nullptr && shader->getClassName() == "CheckerBoardTexture")
        return ShaderHost::loadVariable (importer, name == "beginColor" ? "oddColor" : "evenColor");

    // This findVariable also searches the hosted texture, so "gradient" may be a variable of that
    // texture. If there is no such pointer, or it is empty, the name is loaded as it stands.
    if (auto* pointer = dynamic_cast<zek::ObjectPointerBase*> (findVariable ("gradient")))
        if (auto* gradient = pointer->get())
            return gradient->loadVariable (importer, name);

    return ShaderHost::loadVariable (importer, name);
}

zek::Object* ShaderBasedTextureGenerator::findVariable (const juce::String& name) const
{
    // Own variables hide hosted ones of the same name. exportTo leaves out those same names, so a
    // stored value returns to the object it came from.
    if (auto* own = ShaderHost::findVariable (name))
        return own;

    auto* shader = getShaderIfCreated();
    return shader != nullptr ? shader->findVariable (name) : nullptr;
}

void ShaderBasedTextureGenerator::renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled)
{
    drawVariableBuiltinHelpers (renderer, enabled);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ShaderBasedTextureGenerator)

ShaderBasedTextureGeneratorClass::ShaderBasedTextureGeneratorClass()
    : CppClassOf ({ "ConfigurableResolutionTextureGenerator", true, {}, {} })
{
}

// One C++ type serves all the generated classes; the "shader" argument of the class tells them
// apart.
ShaderBasedTextureGeneratorClassGenerator::ShaderBasedTextureGeneratorClassGenerator()
    : DescribedGeneratedClassGenerator ("shader",
                                        { [] { return ShaderBasedTextureGenerator::getStaticClass(); },
                                          [] () -> zek::Object* { return new ShaderBasedTextureGenerator(); },
                                          {}, {} })
{
}

} // namespace palvo
