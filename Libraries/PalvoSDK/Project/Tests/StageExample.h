#pragma once

// The example show of Resources/Examples/Stage, made with the SDK itself: the project that
// Stage.project holds and the engine configuration of configs/Engine_9_1_8.configuration. The
// stored files are these objects' State text (StageExampleTests checks that they stay so, and
// writes them again when PALVO_WRITE_STAGE_EXAMPLE is set in its environment).
//
// The project: a 1280 x 720 content map; a master scene of two texture layers of one colour each,
// RGB (0, 0, 128) over the whole map and RGB (255, 128, 0) over its top-left quarter; a stage root
// with a group holding a surface fed by the map's root area; one video output, this machine's
// "Main", showing the map. The configuration: the window "Window" shown, and the output "Main" of
// the standard video output at (0, 0), 1280 x 720.

#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/ShaderBasedTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/Stage/GroupStageElement.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Standard/ColorWithAlpha.h"

#include <functional>
#include <memory>
#include <unordered_map>

namespace palvo::stageexample
{

constexpr int mapWidth = 1280, mapHeight = 720;
/** The colours of the two layers, 8 bits per channel. */
constexpr int backgroundRed = 0, backgroundGreen = 0, backgroundBlue = 128;
constexpr int cornerRed = 255, cornerGreen = 128, cornerBlue = 0;

constexpr const char* outputName = "Main";
constexpr const char* windowName = "Window";
constexpr const char* uniformGeneratorClass = "ShaderBasedTextureGenerator(UniformTexture)";

/** The folder of the example in the source tree. */
inline juce::File getSourceFolder (const juce::File& sourceRoot)
{
    return sourceRoot.getChildFile ("Resources/Examples/Stage");
}

inline juce::File getProjectFile (const juce::File& sourceRoot)
{
    return getSourceFolder (sourceRoot).getChildFile ("Stage.project");
}

inline juce::File getEngineConfigurationFile (const juce::File& sourceRoot)
{
    return getSourceFolder (sourceRoot).getChildFile ("configs/Engine_9_1_8.configuration");
}

/** A new object of the registered class className (its declared defaults), or null. */
template <class T>
T* create (const juce::String& className)
{
    auto* cls = zek::findClass (className);
    return cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
}

/** A texture layer of one opaque colour (8-bit channels) drawn into target, its corner at the
    target's origin and scaled by scale (1: the whole target). Null when a class is missing. */
inline TextureLayer* makeColourLayer (SceneTarget& target, int red, int green, int blue, const glm::vec2& scale)
{
    std::unique_ptr<TextureLayer> layer (create<TextureLayer> ("TextureLayer"));
    auto* generator = create<ShaderBasedTextureGenerator> (uniformGeneratorClass);

    if (layer == nullptr || generator == nullptr)
    {
        if (generator != nullptr)
            generator->destroy();

        return nullptr;
    }

    layer->generator.set (generator, true);
    auto* uniform = dynamic_cast<UniformTexture*> (generator->getShader());
    auto* colour = uniform != nullptr ? &uniform->color : nullptr;
    auto* renderer = dynamic_cast<SingleTextureRenderer*> (layer->getRenderer());

    if (colour == nullptr || renderer == nullptr || renderer->placement.get() == nullptr)
        return nullptr;

    colour->setRGBA (red / 255.0, green / 255.0, blue / 255.0, 1.0);
    renderer->setTarget (&target);
    setParametricPlacement (renderer->placement, { 0.0f, 0.0f }, { 0.0f, 0.0f }, scale, PlacementScaleKind::factors);
    return layer.release();
}

/** The example project as the root of an object space of its own, named as the engine's space of
    documents: its objects have uids, so that the references between them are written, and they
    name the space they resolve in once loaded. */
struct ProjectInSpace
{
    zek::ObjectSpace space { "data" };
    Project* project = nullptr;
};

/** The example project, or null when a class it needs is not registered. Uids are drawn by the
    current service. */
inline std::unique_ptr<ProjectInSpace> makeProject()
{
    std::unique_ptr<Project> project (create<Project> ("Project"));

    if (project == nullptr)
        return {};

    project->label.set ("Stage");
    auto* area = project->pipeline.addContentMap (mapWidth, mapHeight);
    auto* map = area != nullptr ? dynamic_cast<ContentMap*> (area->getParent()) : nullptr;

    if (map == nullptr)
        return {};

    map->label.set ("Stage Map");

    // The map is shown pixel for pixel on an output of its size: it is rendered at 8 bits with the
    // outputs' gamma and read without anisotropic filtering, which such a picture does not need (a
    // software rasterizer pays for it at every pixel, and softens the quarter's edges with it).
    auto& quality = map->rasterizer.quality;
    quality.automatic.setValue (false);
    quality.gammaValue.setValue (2.2);
    quality.pixelType.setValue (graphics::PixelType::clamped8Bits);
    quality.samplingParameters.anisotropy.setValue (1);

    // The first layer is drawn first: the quarter lies over the background.
    if (auto* background = makeColourLayer (*area, backgroundRed, backgroundGreen, backgroundBlue, { 1.0f, 1.0f }))
        project->masterScene.layers.append (background, true);

    if (auto* corner = makeColourLayer (*area, cornerRed, cornerGreen, cornerBlue, { 0.5f, 0.5f }))
        project->masterScene.layers.append (corner, true);

    if (project->masterScene.layers.getNumElements() != 2)
        return {};

    auto* group = create<GroupStageElement> ("GroupStageElement");
    auto* surface = create<Surface> ("Surface");
    auto* plane = create<GeometryGenerator> ("PlaneGeometryGenerator");

    if (group == nullptr || surface == nullptr || plane == nullptr)
        return {};

    project->pipeline.stage.elements.append (group, true);
    group->elements.append (surface, true);
    surface->setGeometryGenerator (plane);
    surface->source.set (area, true);

    auto* output = project->pipeline.createVideoOutput (RemoteMachineSelector(), outputName);

    if (output == nullptr)
        return {};

    output->source.set (map, true);

    auto made = std::make_unique<ProjectInSpace>();
    made->project = project.get();
    made->space.setRootObject (project.release(), true);
    return made;
}

/** The example engine configuration, or null when a class it needs is not registered. */
inline std::unique_ptr<EngineConfiguration> makeEngineConfiguration()
{
    std::unique_ptr<EngineConfiguration> configuration (create<EngineConfiguration> ("EngineConfiguration"));
    auto* window = create<graphics::GraphicsWindowConfiguration> ("GraphicsWindowConfiguration");
    auto* output = create<VideoOutputDeviceConfiguration> ("VideoOutputDeviceConfiguration");

    if (configuration == nullptr || window == nullptr || output == nullptr)
        return {};

    window->name.setValue (windowName);
    window->bounds.size.width.setValue (mapWidth);
    window->bounds.size.height.setValue (mapHeight);
    window->enableOutput.setValue (true);
    configuration->graphicsWindows.append (window, true);

    output->name.setValue (outputName);
    output->deviceIdentifier.set (new StringDeviceIdentifier (EngineConfiguration::standardVideoOutputFactoryName, outputName), true);
    configuration->additionalVideoOutputs.append (output, true);

    // The device's own settings, as the configuration keeps them for it.
    zek::ToStringExecutionContext errors;
    auto settings = zek::State::readFromText (errors, "{position = {x = 0, y = 0}, resolution = {width = 1280, height = 720}}",
                                              "Stage example output");

    if (settings == nullptr)
        return {};

    zek::StateObject::setState (output->deviceVariables, settings, true);
    return configuration;
}

//==============================================================================
/** Gives the uids of state's tree, in the order of a depth-first walk, the values a seeded
    generator draws (64-bit, well spread), and the weak pointers to them the same: the same objects
    give the same text at every run. */
inline void renumberUids (zek::State& state, juce::uint64 seed)
{
    std::unordered_map<juce::uint64, juce::uint64> uids;

    const auto next = [&seed]
    {
        // splitmix64.
        auto z = (seed += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    };

    const std::function<void (zek::State&)> collect = [&] (zek::State& s)
    {
        if (s.uid != 0 && uids.find (s.uid) == uids.end())
            uids[s.uid] = next();

        if (auto* owned = s.getOwnedStatePointer())
            collect (*owned);

        for (int i = 0; i < s.getNumVariables(); ++i)
            if (auto* value = s.getVariableValuePointer (i))
                collect (*value);
    };

    const std::function<void (zek::State&)> apply = [&] (zek::State& s)
    {
        if (s.uid != 0)
            s.uid = uids[s.uid];

        if (s.getType() == zek::State::Type::weakPointer)
            if (const auto found = uids.find (s.getWeakPointer()); found != uids.end())
                s.setWeakPointer (found->second);

        if (auto* owned = s.getOwnedStatePointer())
            apply (*owned);

        for (int i = 0; i < s.getNumVariables(); ++i)
            if (auto* value = s.getVariableValuePointer (i))
                apply (*value);
    };

    collect (state);
    apply (state);
}

/** The text of Stage.project: the document State of project, written by Palvo 9.1.8. */
inline juce::String makeProjectText (const Project& project)
{
    zek::SoftwareVersion version;
    version.set ("Palvo", "9.1", 9, 1, 8, {});

    zek::StateObjectExporter exporter (zek::ObjectExporter::omitDefaultValues);
    exporter.writeObjectVariable ("softwareVersion", version);
    exporter.writeOwnedObjectVariable ("content", const_cast<Project*> (&project), nullptr);
    auto state = exporter.getRootState();
    state->uid = 0;
    renumberUids (*state, 0x5374616765ULL);
    return state->toText();
}

/** The text of the engine configuration file: the object with its class. */
inline juce::String makeEngineConfigurationText (const EngineConfiguration& configuration)
{
    auto state = zek::Object::exportState (configuration, true, true);

    if (state == nullptr)
        return {};

    renumberUids (*state, 0x456e67696e65ULL);
    return state->toText();
}

} // namespace palvo::stageexample
