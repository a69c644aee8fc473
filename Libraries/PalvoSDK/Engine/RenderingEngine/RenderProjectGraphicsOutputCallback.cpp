/*
 * Shows the current project on the engine's open video outputs, each device receiving the texture
 * of the rasterizer that the project's pipeline assigns to it. The output is cleared first, so a
 * project that is absent, not loaded or not yet updated leaves it black and the devices untouched.
 * Past those checks every open device gets a call, with a null texture when it has no active
 * rasterizer. The engine's flush strategy decides whether the context is flushed before or after
 * each device.
 */
#include "PalvoSDK/Engine/RenderingEngine/RenderProjectGraphicsOutputCallback.h"

#include "Graphics/Context/GraphicsContext.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngineOutputSupport.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/ProjectServices.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    /** Whether a rasterizer's `activation` says it is active. */
    bool isRasterizerActive (zek::Object& rasterizer)
    {
        // A rasterizer without an activation variable, or with one of another type, counts as
        // inactive.
        auto* activation = dynamic_cast<zek::ActivationState*> (rasterizer.findVariable ("activation"));
        return activation != nullptr && activation->getValue() == zek::ActivationState::active;
    }
}

RenderProjectGraphicsOutputCallback::RenderProjectGraphicsOutputCallback() = default;

RenderProjectGraphicsOutputCallback::RenderProjectGraphicsOutputCallback (Engine& engineToUse)
{
    engine.set (&engineToUse, false);
}

RenderProjectGraphicsOutputCallback::~RenderProjectGraphicsOutputCallback()
{
    renderer.reset();
}

void RenderProjectGraphicsOutputCallback::render (graphics::GraphicsContext& context, graphics::GraphicsOutput&)
{
    if (renderer == nullptr)
        renderer = ConcreteGraphicsRenderer::create (context, false);

    renderer->getGraphicsContext()->clearColor ({ 0.0f, 0.0f, 0.0f, 1.0f });
    sendPipelineToOutputs (*renderer);
}

void RenderProjectGraphicsOutputCallback::sendPipelineToOutputs (ConcreteGraphicsRenderer& target)
{
    auto* current = project.get();

    if (current == nullptr)
        return;

    // A project that was never loaded, or not updated yet, has nothing to show.
    auto* element = dynamic_cast<Element*> (current);

    // A negative last update frame means that no update has taken place yet.
    if (element == nullptr || ! element->isLoaded() || element->getLastUpdateFrame() < 0)
        return;

    auto* pipelineRenderer = projectservices::getPipelineRenderer.callOr (nullptr, *current);

    if (pipelineRenderer == nullptr)
        return;

    target.clearHelpers();

    auto* shownProject = dynamic_cast<Project*> (current);
    // A current object that is not a Project has no pipeline, so no rasterizer is looked up and
    // its devices get a null texture.
    zek::Object* pipeline = shownProject != nullptr ? &shownProject->pipeline : nullptr;
    auto* owner = engine.get();
    // Without an engine there is no configuration to read, hence no flushing.
    const auto flushStrategy = owner != nullptr ? (int) owner->configuration.general.flushStrategy.getValue() : (int) FlushStrategy::none;
    auto& context = *target.getGraphicsContext();

    forEachOpenVideoOutput (owner, [&] (VideoOutputDevice& device)
    {
        auto* rasterizer = pipeline != nullptr ? projectservices::findVideoRasterizerOfDevice.callOr (nullptr, *pipeline, device)
                                               : nullptr;
        Texture* texture = nullptr;

        if (rasterizer != nullptr && isRasterizerActive (*rasterizer))
        {
            // Asked for only when the rasterizer is active; otherwise the texture stays null and
            // the renderer keeps the gamma it had.
            texture = dynamic_cast<Texture*> (pipelineRenderer->getRasterizerTexture (*rasterizer));
            target.setRenderingGamma (graphics::GammaValue (2.2));
        }

        // Both flushes sit inside the loop: with three open devices either strategy flushes three
        // times a frame, not once.
        if (flushStrategy == FlushStrategy::beforeGraphicsOutput)
            context.flush();

        // Also without a texture: the device then shows that it has nothing.
        device.outputFrame (target, texture, 0.0f, 0.0f);

        if (flushStrategy == FlushStrategy::afterGraphicsOutput)
            context.flush();
    });
}

PALVO_DEFINE_STATIC_CLASS (RenderProjectGraphicsOutputCallback)

RenderProjectGraphicsOutputCallbackClass::RenderProjectGraphicsOutputCallbackClass() : CppClassOf ({ "GraphicsOutputCallback", false, {}, {} }) {}

} // namespace palvo
