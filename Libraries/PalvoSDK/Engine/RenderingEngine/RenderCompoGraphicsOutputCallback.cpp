/*
 * Sends one generator's texture to the engine's open video outputs while keeping the document
 * around it marked as in graphical use. Each render clears the output, moves that use to the
 * generator's current document if it has changed, then produces the texture once and hands it to
 * each device. The followed document is held weakly and counted once; release, deinitialisation
 * and destruction all end the use through stopUsingDocument.
 */
#include "PalvoSDK/Engine/RenderingEngine/RenderCompoGraphicsOutputCallback.h"

#include "Graphics/Context/GraphicsContext.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngineOutputSupport.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/StaticClass.h"

#include <cmath>

namespace palvo
{

RenderCompoGraphicsOutputCallback::RenderCompoGraphicsOutputCallback() = default;

RenderCompoGraphicsOutputCallback::RenderCompoGraphicsOutputCallback (Engine& engineToUse)
{
    engine.set (&engineToUse, false);
}

RenderCompoGraphicsOutputCallback::~RenderCompoGraphicsOutputCallback()
{
    renderer.reset();

    // A window may go without being deinitialised first: the document must not keep a user that
    // no longer exists.
    stopUsingDocument();
}

void RenderCompoGraphicsOutputCallback::render (graphics::GraphicsContext& context, graphics::GraphicsOutput&)
{
    if (renderer == nullptr)
        renderer = ConcreteGraphicsRenderer::create (context, false);

    context.clearColor ({ 0.0f, 0.0f, 0.0f, 1.0f });

    // Read once, so that following and sending work on the same generator. Following comes first,
    // because it may activate and update the content whose texture is then asked for.
    auto* generator = textureGenerator.get();
    followDocument (generator);
    sendTextureToOutputs (*renderer, generator);
}

void RenderCompoGraphicsOutputCallback::deinitialize (zek::ExecutionContext&)
{
    stopUsingDocument();
}

void RenderCompoGraphicsOutputCallback::releaseOutput (graphics::GraphicsOutput&)
{
    deinitialize (zek::getCurrentExecutionContext());
}

void RenderCompoGraphicsOutputCallback::stopUsingDocument()
{
    // The weak pointer is null when the document is already gone, and it is cleared below, so a
    // second call, such as the destructor's after deinitialize, does not remove the user twice.
    if (auto* previous = document.get())
        previous->removeGraphicsUser();

    document.set (nullptr, false);
}

void RenderCompoGraphicsOutputCallback::followDocument (zek::Object* generator)
{
    Document* holder = nullptr;

    // Climbs from the generator's parent to the nearest Document; without a generator or such an
    // ancestor the holder stays null, which ends the current use.
    for (auto* o = generator != nullptr ? generator->getParent() : nullptr; o != nullptr && holder == nullptr; o = o->getParent())
        holder = dynamic_cast<Document*> (o);

    // Rendering calls this every frame: without this return the user count would drop and rise
    // each time, and a sole user would trigger the first-user update below again.
    if (holder == document.get())
        return;

    stopUsingDocument();

    if (holder != nullptr)
    {
        if (auto* content = dynamic_cast<Element*> (holder->getContent()))
            content->activation.setValue (zek::ActivationState::active);

        holder->addGraphicsUser();

        // The first user brings the generator up to date at once, so that its first frame shows.
        if (holder->numGraphicsUsers.getValue() == 1)
            if (auto* element = dynamic_cast<Element*> (generator))
                if (auto* frame = element->getFrameInformation())
                    element->update (*frame);

        document.set (holder, false);
    }
}

void RenderCompoGraphicsOutputCallback::sendTextureToOutputs (GraphicsRenderer& target, zek::Object* generator)
{
    double gamma = 2.2;
    Texture* texture = nullptr;
    float width = 0.0f, height = 0.0f;

    if (generator != nullptr)
    {
        texture = dynamic_cast<Texture*> (layerservices::generateTexture.callOr (nullptr, *generator));
        gamma = layerservices::getRenderingGamma.callOr (2.2, *generator);

        double w = 0.0, h = 0.0;

        // Non-finite sizes are refused before clamping and rounding, leaving 0 by 0; a width of
        // 1919.6 is sent as 1920.
        if (layerservices::getCanvasSize.callOr (false, *generator, w, h) && std::isfinite (w) && std::isfinite (h))
        {
            width = (float) std::round (juce::jlimit (0.0, 1.0e9, w));
            height = (float) std::round (juce::jlimit (0.0, 1.0e9, h));
        }
    }

    // The composition's camera, when it has one; identities otherwise.
    glm::mat4 projection (1.0f), view (1.0f);

    // Both matrices are reset on failure, in case the call had written to one of them before
    // giving up.
    if (generator != nullptr && ! layerservices::getCameraMatrices.callOr (false, *generator, projection, view))
        projection = view = glm::mat4 (1.0f);

    auto* element = dynamic_cast<Element*> (generator);
    const juce::int64 frameNumber = element != nullptr ? element->getFrameNumber() : 0;

    forEachOpenVideoOutput (engine.get(), [&] (VideoOutputDevice& device)
    {
        if (generator != nullptr)
            writeFrameMetadata (device, frameNumber, projection, view);

        target.setRenderingGamma (graphics::GammaValue (gamma));
        device.outputFrame (target, texture, width, height);
    });
}

PALVO_DEFINE_STATIC_CLASS (RenderCompoGraphicsOutputCallback)

RenderCompoGraphicsOutputCallbackClass::RenderCompoGraphicsOutputCallbackClass() : CppClassOf ({ "GraphicsOutputCallback", false, {}, {} }) {}

} // namespace palvo
