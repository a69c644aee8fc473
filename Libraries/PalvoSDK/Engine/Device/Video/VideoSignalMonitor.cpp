/*
 * Picks the picture a video output draws each frame, and can hold one picture still.
 * getOutputTexture is the way in: it attaches the test pattern if needed, then either passes on
 * what selectSignalTexture picks or, when frozen, returns a capture of it. The capture renderer's
 * frame buffer is also the memory of the freeze: while it has an output texture, that texture is
 * returned, and releasing it is what causes a new capture. Attaching, updating and releasing the
 * pattern all depend on the generator's preloaded state.
 */
#include "PalvoSDK/Engine/Device/Video/VideoSignalMonitor.h"

#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/DepthPixelType.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

// The base gets the shared meta-class instance, whose constructor registers the four elements that
// the value is chosen from.
VideoSignalMode::VideoSignalMode (juce::int64 initialValue)
    : Enumeration (VideoSignalModeClass::getInstance(), initialValue)
{
}

VideoSignalMonitor::VideoSignalMonitor()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &signalMode, &freeze, &testPattern })
        variable->setParent (this);

    // The textures belong to the monitor, so that what they point back to finds its owner.
    for (auto* texture : std::initializer_list<zek::Object*> { &blackTexture, &whiteTexture, &signalTexture })
        texture->setParent (this);
}

// Out of line, where the texture generator is a complete class.
VideoSignalMonitor::~VideoSignalMonitor() = default;

//==============================================================================
Texture* VideoSignalMonitor::selectSignalTexture (Texture* content)
{
    // Stays null in test pattern mode when there is no generator or no usable texture, which is
    // what triggers the white fallback below.
    Texture* chosen = nullptr;

    switch ((int) signalMode.getValue())
    {
        // Returns early because content already carries its own helpers; signalTexture is left as
        // it was.
        case VideoSignalMode::content:
            return content;

        case VideoSignalMode::black:
            chosen = &blackTexture;
            break;

        case VideoSignalMode::testPattern:
            // The cast of a null result is null too, so a missing picture and an object that is
            // not a Texture end in the same fallback.
            if (auto* generator = testPattern.get())
                chosen = dynamic_cast<Texture*> (layerservices::generateTexture.callOr (nullptr, *generator));

            if (chosen == nullptr)
                chosen = &whiteTexture;

            break;

        // Shares its branch with default, so a value outside 0 to 3 would also give white rather
        // than a null texture.
        case VideoSignalMode::white:
        default:
            chosen = &whiteTexture;
            break;
    }

    // Setting the decorated texture forgets the helpers of the previous frame.
    signalTexture.setTexture (chosen, DecoratorTexture::ImportHelpers::no);

    // Has to follow setTexture, which would otherwise drop the helpers just added. Without content
    // the signal is shown with no helpers.
    if (content != nullptr)
        signalTexture.addHelpersOf (content);

    return &signalTexture;
}

Texture* VideoSignalMonitor::getOutputTexture (graphics::GraphicsContext* context, Texture* content, bool withAlpha)
{
    // Checked in every signal mode, not just for the test pattern: a monitor that has a generator
    // but finds no engine returns null even when it should show content.
    if (testPattern.get() != nullptr && ! isTestPatternAttached())
    {
        auto* engine = findEngine (*this);

        if (engine == nullptr)
            return nullptr;

        attachTestPattern (*engine);
    }

    if (! freeze.getValue())
    {
        // Dropping the buffer on each live frame means that a later freeze finds no old picture
        // and captures a new one.
        captureRenderer.releaseFrameBuffer();
        return selectSignalTexture (content);
    }

    // While a capture exists, content and signalMode are not looked at: switching from black to
    // white during a freeze shows only after the capture is dropped.
    if (auto* captured = captureRenderer.getFirstOutputTexture())
        return captured;

    return capture (context, content, withAlpha);
}

Texture* VideoSignalMonitor::capture (graphics::GraphicsContext* context, Texture* content, bool withAlpha)
{
    // A null graphics context marks a renderer that is not set up yet, so initialize is skipped on
    // later captures.
    if (captureRenderer.getGraphicsContext() == nullptr)
    {
        // The targets are described once, the first time the renderer is set up; the size stays
        // the renderer's own.
        auto& parameters = captureRenderer.getFrameBufferParameters();

        // Keeps a repeated setup from adding a second colour and depth target. It also means that
        // withAlpha counts only when the targets are first described.
        if (parameters.renderTargets.getNumElements() == 0)
        {
            parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer,
                                             withAlpha ? graphics::PixelComponents::colorWithAlpha : graphics::PixelComponents::color,
                                             graphics::PixelType::clamped8Bits, true, true, graphics::CubeFace::positiveX);
            parameters.addDepthRenderTarget (graphics::RenderTargetType::buffer, graphics::DepthPixelType::clamped24Bits, true,
                                             graphics::CubeFace::positiveX);
        }

        captureRenderer.initialize (context, this, getName(), true);
    }

    // Selected before rendering begins, so that a null content leaves no pass open: once
    // beginRendering succeeds, the code below always reaches endRenderingAndGetTextures.
    auto* signal = selectSignalTexture (content);

    if (signal == nullptr || ! captureRenderer.beginRendering())
        return nullptr;

    // If there is no graphics renderer to draw the signal, this cleared picture is what gets
    // returned and held.
    captureRenderer.bindAndClear ({ 0.0f, 0.0f, 0.0f, 1.0f }, true);

    if (auto* renderer = captureRenderer.getGraphicsRenderer())
        renderer->renderTexture (signal, 1.0);

    return captureRenderer.endRenderingAndGetTextures();
}

//==============================================================================
bool VideoSignalMonitor::isTestPatternAttached() const
{
    // A true result also promises that testPattern is not null, which lets the callers use the
    // pointer without checking it again.
    auto* generator = testPattern.get();
    return generator != nullptr && generator->isPreloaded();
}

void VideoSignalMonitor::attachTestPattern (Engine& engine)
{
    auto* generator = testPattern.get();

    if (generator == nullptr)
        return;

    // Done before attaching to the engine, and only once; the generator's present parent is handed
    // back in so that joining the space keeps it.
    if (generator->getSpace() == nullptr)
        if (auto* space = engine.getSpace())
            generator->attach (space, nullptr, generator->getParent());

    // With false the engine does not update the generator by itself, so updateSignalMonitor has to
    // do it each frame.
    generator->attachToEngine (&engine, false);

    // updateSignalMonitor skips a pattern that is not attached, so without this update an active
    // one could be drawn in its first frame before it was ever updated.
    if (generator->activation.getValue() == zek::ActivationState::active)
        generator->update (engine.renderingContext.frameInformation);
}

void VideoSignalMonitor::updateSignalMonitor (FrameInformation& frame)
{
    if (isTestPatternAttached())
        testPattern.get()->update (frame);
}

void VideoSignalMonitor::releaseSignalMonitor()
{
    // Releasing does not end the monitor's use: a later getOutputTexture call while frozen
    // captures again, and attaches the pattern again if it is no longer preloaded.
    captureRenderer.releaseFrameBuffer();

    if (isTestPatternAttached())
        testPattern.get()->detachFromEngine();
}

void VideoSignalMonitor::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Turning freeze off needs nothing here, because the next live getOutputTexture call releases
    // the buffer anyway.
    if (&variable == &freeze && freeze.getValue() && isRunningInRenderingService())
        captureRenderer.releaseFrameBuffer();

    zek::Object::variableChanged (variable, changedObject);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (VideoSignalMode)
PALVO_DEFINE_STATIC_CLASS (VideoSignalMonitor)

VideoSignalModeClass::VideoSignalModeClass()
{
    // Each value is passed by its enum constant, the same constants selectSignalTexture switches
    // on, so a new mode needs an entry here and a case there.
    addElement ("content", {}, VideoSignalMode::content);
    addElement ("testPattern", {}, VideoSignalMode::testPattern);
    addElement ("black", {}, VideoSignalMode::black);
    addElement ("white", {}, VideoSignalMode::white);
}

VideoSignalMonitorClass::VideoSignalMonitorClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (VideoSignalMonitor, signalMode, "VideoSignalMode", false),
                      ZEK_VARIABLE (VideoSignalMonitor, freeze, "Boolean", false),
                      ZEK_VARIABLE (VideoSignalMonitor, testPattern, "OwnedPointer(TextureGenerator)", true,
                                    { { "default", "=> 'TestPatternTextureGenerator {resolutionText = {enabled=true}, "
                                                   "horizontalBar={enabled=true}, verticalBar={enabled=true}}" },
                                      { "displayInElementTree", "true" } }) } })
{
}

} // namespace palvo
