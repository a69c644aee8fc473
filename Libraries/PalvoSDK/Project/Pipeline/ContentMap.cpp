#include "PalvoSDK/Project/Pipeline/ContentMap.h"

#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/Layer/SceneLayerInterpreter.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

ContentMapVideoRasterizer::ContentMapVideoRasterizer() = default;

bool ContentMapVideoRasterizer::renderContent (PipelineRenderer* pipelineRenderer, GraphicsRenderer& graphicsRenderer)
{
    auto* map = dynamic_cast<ContentMap*> (getParent());

    if (map == nullptr)
        return false;

    if (auto* rootLayer = pipelineRenderer != nullptr ? pipelineRenderer->getRootLayer() : nullptr)
    {
        SceneLayerInterpreter interpreter (map, pipelineRenderer, SceneLayerInterpreter::Content::twoDimensionalOnly,
                                           SceneLayerInterpreter::Blending::useRenderers);
        renderLayer (interpreter, graphicsRenderer, *rootLayer);
    }

    return true;
}

//==============================================================================
namespace
{
    /** The item class of the older maps ("mapper") that held a root area. */
    constexpr const char* contentAreaProcessorItemName = "ContentAreaProcessorItem";

    /** The object an older stored entry holds when it is a "ContentAreaProcessorItem", else null. */
    zek::State* findContentAreaProcessorItem (const zek::StatePtr& entry)
    {
        auto* object = entry != nullptr ? entry->getOwnedStatePointer() : nullptr;
        auto* expression = object != nullptr ? object->getClassExpression() : nullptr;

        if (expression == nullptr || expression->getKind() != zek::ClassExpression::Kind::plain
            || expression->getName() != contentAreaProcessorItemName)
            return nullptr;

        return object;
    }
}

ContentMap::ContentMap() : opacity (1.0)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &rasterizer, &rootArea, &modifiers, &opacity, &signalMonitor,
                                                                &prepassRendering, &isRequiredLocally, &currentCamera,
                                                                &additionalOversize, &discardCameraDataDelay })
        variable->setParent (this);
}

ContentMap::~ContentMap() = default;

bool ContentMap::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "mapper")
    {
        // The older map held its root area in an item of its mapper; the last such item wins.
        auto mapper = importer.getCurrentState();

        if (mapper != nullptr && mapper->getType() == zek::State::Type::ownedPointer)
            mapper = mapper->getOwnedState();

        auto items = mapper != nullptr ? mapper->findVariableValue ("items") : nullptr;
        bool result = true;

        for (int i = 0; items != nullptr && i < items->getNumVariables(); ++i)
        {
            auto* item = findContentAreaProcessorItem (items->getVariableValue (i));
            auto area = item != nullptr ? item->findVariableValue ("rootArea") : nullptr;

            if (area == nullptr)
                continue;

            importer.pushState (area);
            result = importer.importObject (rootArea);
            importer.popState();
        }

        return result;
    }

    if (name == "customPostProcessor" || name == "mousePosition")
        return true;

    if (name == "resolution" || name == "quality" || name == "alphaLayer")
        return rasterizer.loadVariable (importer, name);

    if (name == "processor")
    {
        const auto result = AnnotatedElement::loadVariable (importer, name);

        // An older processor inherited its size; the rasterizer keeps the size it had as a fixed one.
        auto& resolution = rasterizer.resolution;

        if (resolution.preset.getValue() == imageResolutionPresets::inheritedResolution)
            resolution.setPixelSize ((juce::int32) resolution.width.getValue(), (juce::int32) resolution.height.getValue());

        return result;
    }

    return AnnotatedElement::loadVariable (importer, name);
}

zek::Object* ContentMap::findVariable (const juce::String& name) const
{
    if (name == "processor")
        return const_cast<ContentMapVideoRasterizer*> (&rasterizer);

    return AnnotatedElement::findVariable (name);
}

double ContentMap::getRenderingGamma() const
{
    return rasterizer.quality.gammaValue.getValue();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ContentMapVideoRasterizer)
PALVO_DEFINE_STATIC_CLASS (ContentMap)

ContentMapVideoRasterizerClass::ContentMapVideoRasterizerClass()
    : CppClassOf ({ "VideoRasterizer", false, {}, {} })
{
}

ContentMapClass::ContentMapClass()
    : CppClassOf ({ "AnnotatedElement", false, { { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (ContentMap, rasterizer, "ContentMapVideoRasterizer", false),
                      ZEK_VARIABLE (ContentMap, rootArea, "ContentArea", false),
                      ZEK_VARIABLE (ContentMap, modifiers, "OwnedVector(TextureModifier)", false, { { "showAtBottom", "true" } }),
                      ZEK_VARIABLE (ContentMap, opacity, "Percentage", false,
                                    { { "default", "1.0" }, { "advanced", "true" }, { "oftenAnimated", "true" },
                                      { "displayInRedIfDifferentFromDefaultValue", "true" } }),
                      ZEK_VARIABLE (ContentMap, signalMonitor, "VideoSignalMonitor", false),
                      ZEK_VARIABLE (ContentMap, prepassRendering, "Boolean", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ContentMap, isRequiredLocally, "Boolean", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ContentMap, currentCamera, "WeakPointer(Camera)", false),
                      ZEK_VARIABLE (ContentMap, additionalOversize, "Option(Percentage)", false),
                      ZEK_VARIABLE (ContentMap, discardCameraDataDelay, "Boolean", false, { { "default", "true" }, { "advanced", "true" } }) } })
{
}

} // namespace palvo
