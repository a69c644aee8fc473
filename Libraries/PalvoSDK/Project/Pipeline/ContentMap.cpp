/*
 * Draws a project's scene into one picture per content map and finishes that picture. In preUpdate
 * the areas take their placement from their parents; renderContent then writes the camera metadata
 * and draws the root layer, and postProcessOutput leads the result through modifiers, opacity and
 * signal monitor. The rasterizer reaches its map through its parent, which the map's constructor
 * sets. The change count and the metadata take their camera matrices from the same function, so a
 * camera move that alters one also shows in the other. Loading also accepts the variable names of
 * older States.
 */
#include "PalvoSDK/Project/Pipeline/ContentMap.h"

#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/Layer/SceneLayerInterpreter.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Pipeline/TrackedCameraView.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Network/SuccessStatus.h"

#include <deque>

namespace palvo
{

ContentMapVideoRasterizer::ContentMapVideoRasterizer() = default;

bool ContentMapVideoRasterizer::renderContent (PipelineRenderer* pipelineRenderer, GraphicsRenderer& graphicsRenderer)
{
    // The ContentMap constructor makes the map the rasterizer's parent; under another parent there
    // is nothing to render for, and the answer is false.
    auto* map = dynamic_cast<ContentMap*> (getParent());

    if (map == nullptr)
        return false;

    // Ends the profiling in its destructor, so the begin and end calls stay paired on every way
    // out of the function.
    struct ProfilingScope
    {
        explicit ProfilingScope (Element& e) : element (e)  { element.beginProfiling(); }
        ~ProfilingScope()                                   { element.endProfiling(); }
        Element& element;
    } profiling { *map };

    // Runs before the root layer is looked up, so the metadata are current even in a frame with no
    // layer to draw.
    map->updateFrameMetadata (getFrameInformation());

    // A missing renderer or root layer only skips the drawing: helpers are still collected and the
    // answer is still true.
    if (auto* rootLayer = pipelineRenderer != nullptr ? pipelineRenderer->getRootLayer() : nullptr)
    {
        SceneLayerInterpreter interpreter (map, pipelineRenderer, SceneLayerInterpreter::Content::twoDimensionalOnly,
                                           SceneLayerInterpreter::Blending::useRenderers);
        renderLayer (interpreter, graphicsRenderer, *rootLayer);
    }

    if (graphicsRenderer.areHelpersEnabled())
        map->rootArea.collectHelpers (graphicsRenderer);

    return true;
}

bool ContentMapVideoRasterizer::usesDepthBuffer()
{
    // The pass is configured before the renderer that asked for it becomes current: without one,
    // the scene of the map's project is the root the pipeline renders.
    Layer* rootLayer = nullptr;

    // A current renderer without a root layer gives false; the project's scene stands in only when
    // no renderer is current.
    if (auto* current = PipelineRenderer::getCurrent())
        rootLayer = current->getRootLayer();
    else if (auto* project = findProject (*this))
        rootLayer = &project->masterScene;

    return rootLayer != nullptr && rootLayer->usesDepthBuffer();
}

Texture* ContentMapVideoRasterizer::postProcessOutput (Texture* texture, DepthMap* depthMap)
{
    auto* map = dynamic_cast<ContentMap*> (getParent());

    if (map == nullptr)
        return nullptr;

    // Stays null when there is no picture or when the modifiers give none; the opacity step below
    // then falls back to the incoming texture.
    Texture* modified = nullptr;

    if (texture != nullptr)
    {
        TextureGenerationResult result;
        result.canvas = this;
        result.texture = texture;
        result.depthMap = depthMap;
        modified = TextureModifier::getModifiedTexture (map->modifiers, result);
    }

    // The helpers are not imported here because the block below adds them, first those of the
    // picture and then those of the modifiers.
    opacityTexture.setTextureAndOpacity (modified != nullptr ? modified : texture, map->opacity.getValue(),
                                         DecoratorTexture::ImportHelpers::no);

    if (areHelpersRecordedOnThisThread())
    {
        if (texture != nullptr)
            opacityTexture.addHelpersOf (texture);

        TextureModifier::addModifierHelpers (map->modifiers, opacityTexture);
    }

    // The monitor is handed the opacity texture, not the raw picture, so modifiers and opacity are
    // already applied to what it shows.
    return map->signalMonitor.getOutputTexture (getGraphicsContext(), &opacityTexture, alphaLayer.getValue());
}

zek::Object* ContentMapVideoRasterizer::getRenderingParameters()
{
    auto* pipeline = zek::findAncestorOfType<Pipeline> (*this, -1);

    // Without a pipeline above the rasterizer, the one held by its project is used.
    if (pipeline == nullptr)
        if (auto* project = findProject (*this))
            pipeline = &project->pipeline;

    return pipeline != nullptr ? &pipeline->parameters.defaultProcessorQuality : nullptr;
}

//==============================================================================
namespace
{
    /** The item class of the older maps ("mapper") that held a root area. */
    constexpr const char* contentAreaProcessorItemName = "ContentAreaProcessorItem";

    /** Walks a map's areas parents first, each given its parent (the area on top of the stack). */
    struct PreUpdateAllContentAreaVisitor : public DefaultElementVisitor
    {
        explicit PreUpdateAllContentAreaVisitor (ContentMap& m) : map (m) {}

        void visitContentArea (Element& element) override
        {
            auto& area = static_cast<ContentArea&> (element);
            // The stack holds the path down to the current area, so its top is the parent. For a
            // root R with children A and B, and A1 inside A, the calls are R with null, A with R,
            // A1 with A, and B with R.
            auto* parent = areas.empty() ? nullptr : areas.back();
            areas.push_back (&area);
            // Must come before the descent, since the children take their values from this area;
            // the pop after the descent lets the next sibling see the same parent again.
            area.updateFromParent (parent);
            DefaultElementVisitor::visitContentArea (area);
            areas.pop_back();
        }

        ContentMap& map;
        std::deque<ContentArea*> areas;
    };

    /** The object an older stored entry holds when it is a "ContentAreaProcessorItem", else null. */
    zek::State* findContentAreaProcessorItem (const zek::StatePtr& entry)
    {
        auto* object = entry != nullptr ? entry->getOwnedStatePointer() : nullptr;
        auto* expression = object != nullptr ? object->getClassExpression() : nullptr;

        // An entry that is empty, or whose class expression is missing or not plain, is passed
        // over in the same way as one with another name.
        if (expression == nullptr || expression->getKind() != zek::ClassExpression::Kind::plain
            || expression->getName() != contentAreaProcessorItemName)
            return nullptr;

        return object;
    }
}

ContentMap::ContentMap() : opacity (1.0)
{
    // The rasterizer and the areas find their map by going up through parents, so a new member
    // variable belongs in this list as well.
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

        // A mapper stored as an owned pointer is unwrapped first, because the items are variables
        // of the object it holds.
        if (mapper != nullptr && mapper->getType() == zek::State::Type::ownedPointer)
            mapper = mapper->getOwnedState();

        // Without a mapper or its items the loop does not run, the root area stays as it is and
        // the answer is true.
        auto items = mapper != nullptr ? mapper->findVariableValue ("items") : nullptr;
        bool result = true;

        for (int i = 0; items != nullptr && i < items->getNumVariables(); ++i)
        {
            auto* item = findContentAreaProcessorItem (items->getVariableValue (i));
            auto area = item != nullptr ? item->findVariableValue ("rootArea") : nullptr;

            if (area == nullptr)
                continue;

            // The area's State is current only during its own import; the pop has to follow before
            // the next item is looked at.
            importer.pushState (area);
            result = importer.importObject (rootArea);
            importer.popState();
        }

        return result;
    }

    // Answering true without reading anything lets a State that still holds these names load.
    if (name == "customPostProcessor" || name == "mousePosition")
        return true;

    if (name == "resolution" || name == "quality" || name == "alphaLayer")
        return rasterizer.loadVariable (importer, name);

    if (name == "processor")
    {
        const auto result = AnnotatedElement::loadVariable (importer, name);

        // An older processor inherited its size; the rasterizer keeps the size it had as a fixed one.
        auto& resolution = rasterizer.resolution;

        // Preset, width and height can be judged only after the load above has filled them. The
        // casts to whole pixels drop any fraction.
        if (resolution.preset.getValue() == imageResolutionPresets::inheritedResolution)
            resolution.setPixelSize ((juce::int32) resolution.width.getValue(), (juce::int32) resolution.height.getValue());

        return result;
    }

    return AnnotatedElement::loadVariable (importer, name);
}

zek::Object* ContentMap::findVariable (const juce::String& name) const
{
    // The const_cast is needed because a const method has to hand out a pointer through which the
    // rasterizer can be changed.
    if (name == "processor")
        return const_cast<ContentMapVideoRasterizer*> (&rasterizer);

    return AnnotatedElement::findVariable (name);
}

juce::int64 ContentMap::computeChangeCount()
{
    // Not the frame number: the pipeline renders a map again only when this count, its scene's or
    // its frame buffer's layout moved, and a picture redrawn every frame would waste the pass.
    auto* camera = currentCamera.get();

    // The moves counted so far stay in the sum when the camera is taken away, so they are not
    // undone.
    if (camera == nullptr)
        return AnnotatedElement::computeChangeCount() + cameraMoves;

    glm::mat4 projection (1.0f), view (1.0f);
    computeCameraMatrices (*camera, projection, view);

    // Compares with the matrices of the previous call, so repeated calls with a still camera add
    // nothing. With an element count of 10, a camera count of 4 and 2 moves the answer is 16; when
    // a group then carries the camera elsewhere, the moves become 3 and the answer 17, and it
    // stays 17 until something changes again.
    if (projection != lastCameraProjection || view != lastCameraView)
    {
        lastCameraProjection = projection;
        lastCameraView = view;
        ++cameraMoves;
    }

    return AnnotatedElement::computeChangeCount() + camera->getChangeCount() + cameraMoves;
}

bool ContentMap::preUpdate (FrameInformation& frame)
{
    // The areas are brought up to date before the base class runs its own pre-update, which can
    // therefore rely on their placement.
    PreUpdateAllContentAreaVisitor visitor (*this);
    acceptElement (*this, visitor);
    return AnnotatedElement::preUpdate (frame);
}

bool ContentMap::checkStatus (zek::SuccessStatus& mapStatus)
{
    // A failure of the element itself is reported first, and the rasterizer's status is then not
    // looked at.
    if (! AnnotatedElement::checkStatus (mapStatus))
        return false;

    if (rasterizer.status.isSuccess())
        return true;

    mapStatus.set (rasterizer.status.getState(), rasterizer.status.getMessage());
    return false;
}

void ContentMap::deactivate()
{
    signalMonitor.releaseSignalMonitor();
}

double ContentMap::getOversizeFactor() const
{
    // A disabled option or a value that is not a Real counts as no oversize. An enabled 0.25 gives
    // a factor of 1.25, so applyOversize divides the x and y scales by 1.25, that is, multiplies
    // them by 0.8.
    auto* value = additionalOversize.isEnabled() ? dynamic_cast<zek::Real*> (additionalOversize.getValue()) : nullptr;
    return value != nullptr ? 1.0 + value->getValue() : 1.0;
}

glm::mat4 ContentMap::applyOversize (const glm::mat4& projection) const
{
    return applyOversizeFactor (projection, getOversizeFactor());
}

void ContentMap::computeCameraMatrices (Camera& camera, glm::mat4& projection, glm::mat4& view) const
{
    // The projection comes from the camera in both cases; only the view can be replaced by the
    // tracker's below.
    projection = applyOversize (camera.getProjectionMatrix());
    view = camera.getViewMatrix();

    // A pose places the camera in the world while a view matrix maps the world into the camera,
    // hence the inverse. A camera without a linked tracker keeps its own view.
    if (discardCameraDataDelay.getValue())
        if (auto* tracker = findLinkedTracker (camera))
            view = glm::inverse (computeTrackerPose (*tracker));
}

void ContentMap::updateFrameMetadata (FrameInformation* frame)
{
    auto* camera = currentCamera.get();

    if (camera == nullptr)
        return;

    glm::mat4 projection (1.0f), view (1.0f);
    computeCameraMatrices (*camera, projection, view);

    auto& metadata = rasterizer.metadata;
    // Without frame information the map's own frame number is used.
    metadata.frameNumber.setValue (frame != nullptr ? frame->number.getValue() : getFrameNumber());
    metadata.projectionMatrix.setMatrix (projection);
    metadata.viewMatrix.setMatrix (view);
    metadata.cameraId.setValue (camera->cameraId.getValue());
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

// The constructor passes no value for discardCameraDataDelay, so its true comes from the "default"
// entry here, whereas the 1.0 of opacity is given in both places and must be kept equal.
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
