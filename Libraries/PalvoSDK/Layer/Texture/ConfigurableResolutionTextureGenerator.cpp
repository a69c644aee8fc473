/*
 * Keeps a generator's resolution in step with the canvas around it. A refresh looks up the source
 * canvas, offers it to `resolution` and stores its physical size; it runs ahead of each update,
 * and on both sides of a load on the rendering service's thread. Changes of width or height come
 * back through variableChanged, which tells the canvas users.
 */
#include "PalvoSDK/Layer/Texture/ConfigurableResolutionTextureGenerator.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ConfigurableResolutionTextureGenerator::ConfigurableResolutionTextureGenerator()
{
    resolution.setParent (this);
}

ConfigurableResolutionTextureGenerator::~ConfigurableResolutionTextureGenerator() = default;

void ConfigurableResolutionTextureGenerator::refreshInheritedResolution()
{
    juce::String name;
    auto* source = findResolutionSource (name);
    resolution.setSourceCanvas (name + " Resolution", source);
    // Reset when no source is found, so the size of a canvas followed earlier does not linger.
    inheritedSize = source != nullptr ? source->getSize() : glm::vec2();
}

glm::vec2 ConfigurableResolutionTextureGenerator::getResolution() const
{
    return { (float) resolution.width.getValue(), (float) resolution.height.getValue() };
}

bool ConfigurableResolutionTextureGenerator::preUpdate (FrameInformation& frame)
{
    refreshInheritedResolution();
    return TextureGenerator::preUpdate (frame);
}

bool ConfigurableResolutionTextureGenerator::load (zek::ObjectImporter& importer)
{
    if (! isRunningInRenderingService())
        return TextureGenerator::load (importer);

    refreshInheritedResolution();
    const auto ok = TextureGenerator::load (importer);
    // Runs even when the load failed; the load's own answer is still what the caller gets.
    refreshInheritedResolution();
    return ok;
}

void ConfigurableResolutionTextureGenerator::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Tests the changed object rather than the variable, so a change elsewhere in `resolution`,
    // such as its preset, gives no signal by itself.
    if (&changedObject == &resolution.width || &changedObject == &resolution.height)
        signalCanvasChanged();

    TextureGenerator::variableChanged (variable, changedObject);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ConfigurableResolutionTextureGenerator)

ConfigurableResolutionTextureGeneratorClass::ConfigurableResolutionTextureGeneratorClass()
    : CppClassOf ({ "TextureGenerator", true, {},
                    { ZEK_VARIABLE (ConfigurableResolutionTextureGenerator, resolution, "InheritableImageResolution", false,
                                    { { "excludeFromPresets", "true" } }) } })
{
}

JuceBasedTextureGeneratorClass::JuceBasedTextureGeneratorClass()
    : CppClassOf ({ "ConfigurableResolutionTextureGenerator", true, {}, {} })
{
}

} // namespace palvo
