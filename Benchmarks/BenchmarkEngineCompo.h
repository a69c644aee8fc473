#pragma once

// For the benchmarks that render compositions as the engine does: a rendering service current on
// the calling thread with an engine, and a composition at the root of its data space attached to
// that engine, rendering as the straight passes draw (8 clamped bits at sRGB's gamma, opaque
// background), whose frames the benchmark steps.

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Type/PixelType.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "Zek/Network/Service.h"

namespace zek::benchmarks
{

/** A new object of the registered class name as a T (owned by the caller; null when it is none). */
template <class T>
T* makeObjectOfClass (const juce::String& className)
{
    auto* cls = findClass (className);
    return cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
}

/** The service, its engine and a composition of width × height (null when it could not be made).
    attachPass makes the composition's pass on the benchmark's card; the pass goes when the object
    does, which must be while the card's context lives. */
struct BenchmarkEngineCompo
{
    palvo::RenderingService service { "rendering", { true, {} } };
    const Service::ScopedCurrent onRendering { &service };
    palvo::Engine* engine = nullptr;
    palvo::Compo* compo = nullptr;

    BenchmarkEngineCompo (int width, int height)
    {
        engine = new palvo::Engine();
        service.engineSpace.setRootObject (engine, true);
        compo = makeObjectOfClass<palvo::Compo> ("Compo");

        if (compo == nullptr)
            return;

        service.dataSpace.setRootObject (compo, true);
        compo->attachToEngine (engine, false);
        compo->rasterizer.resolution.setSize (width, height);
        // The straight side draws into 8 clamped bits at sRGB's gamma: the composition renders the same way.
        compo->rasterizer.quality.pixelType.setValue (graphics::PixelType::clamped8Bits);
        compo->rasterizer.quality.gammaValue.setValue (2.2);
        compo->background.alpha.setValue (1.0);
    }

    ~BenchmarkEngineCompo()
    {
        if (compo != nullptr && attached)
            compo->getFrameBufferRenderer().releaseFrameBuffer();

        service.dataSpace.clear();
        service.engineSpace.clear();
    }

    /** Makes the composition's pass on context, drawing with resources without helpers; false when
        it has no renderer. */
    bool attachPass (graphics::GraphicsContext* context, palvo::GraphicsStandardResources& resources)
    {
        auto& compoPass = compo->getFrameBufferRenderer();
        compoPass.initialize (context, compo, "Benchmark composition", false);
        attached = true;
        auto* renderer = compoPass.getGraphicsRenderer();

        if (renderer == nullptr)
            return false;

        renderer->setStandardResources (&resources);
        renderer->setHelperRecording (palvo::ConcreteGraphicsRenderer::HelperRecording::never);
        return true;
    }

    /** The next frame of the engine, the composition changed first when asked (its background's red
        between 0 and red), then its texture generated and context finished. False without a
        texture. */
    bool generateFrame (graphics::GraphicsContext& context, bool change, double red)
    {
        auto& information = engine->renderingContext.frameInformation;
        information.number.setValue (information.number.getValue() + 1);

        if (change)
            compo->background.red.setValue (compo->background.red.getValue() == 0.0 ? red : 0.0);

        palvo::TextureGenerationResult result;
        const auto generated = compo->generate (result) && result.texture != nullptr;
        context.finish();
        return generated;
    }

private:
    bool attached = false;
};

} // namespace zek::benchmarks
