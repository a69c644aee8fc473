/*
 * Turns a content into frames and, for a composition, finishes the picture afterwards. The base
 * class keeps a change count, checks resolution and quality, and derives the output format from
 * quality and alpha. The composition kind finds its owner through its parent on each call: before
 * a frame it links its resolution to the owner's source, then it draws the layers through the
 * current camera, and postProcessOutput takes the rendered texture through modifiers,
 * post-processor, opacity and monitor. The modifier step uses a frame buffer renderer that preload
 * has to initialise first.
 */
#include "PalvoSDK/Layer/VideoRasterizer.h"

#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Element/Tool.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Network/SuccessStatus.h"

namespace palvo
{

VideoRasterizer::VideoRasterizer() : alphaLayer (true)
{
    resolution.setParent (this);
    quality.setParent (this);
    alphaLayer.setParent (this);
    metadata.setParent (this);
}

VideoRasterizer::~VideoRasterizer() = default;

glm::vec2 VideoRasterizer::getResolution() const
{
    return { (float) resolution.width.getValue(), (float) resolution.height.getValue() };
}

Texture* VideoRasterizer::postProcessOutput (Texture* texture, DepthMap*)
{
    return texture;
}

// The count is raised before the element's own handling runs, so code reached from there already
// reads the new value. A change of the metadata is passed on too, but leaves the count as it was.
void VideoRasterizer::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // The quality and the alpha reach the frame buffer through its parameters: they are no change
    // of the content.
    static const int firstOwnVariable = [] { auto* cls = VideoRasterizer::getStaticClass(); return cls != nullptr ? cls->getNumVariables() : 0; }();

    // A derived class's variables are indexed after the ones counted here. Without the test for a
    // positive count, a missing class would give 0 and every valid index would pass as a derived
    // variable.
    if (&variable == &resolution || (firstOwnVariable > 0 && indexOfVariable (variable) >= firstOwnVariable))
        ++changeCount;

    Element::variableChanged (variable, changedObject);
}

bool VideoRasterizer::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Returning true reports the name as handled, so the element never looks for a variable to
    // load it into.
    if (name == "tools")
        return true;

    return Element::loadVariable (importer, name);
}

bool VideoRasterizer::preUpdate (FrameInformation& frame)
{
    quality.refreshAutomatic();
    return Element::preUpdate (frame);
}

// The checks stop at the first problem, so a status set by the element's own check is not
// overwritten by a later one.
bool VideoRasterizer::checkStatus (zek::SuccessStatus& status)
{
    if (! Element::checkStatus (status))
        return false;

    // One zero side is enough: 1920 × 0 is refused just like 0 × 0.
    if (resolution.width.getValue() == 0 || resolution.height.getValue() == 0)
    {
        status.setError ("Empty resolution");
        return false;
    }

    // The quality's own check reports through a context: its warning becomes the status.
    struct WarningCatcher : public zek::ExecutionContext
    {
        // A later warning replaces an earlier one, so the status receives the last text reported.
        void warning (const juce::String& text) override    { message = text; }
        juce::String message;
    } catcher;

    if (quality.checkStatus (catcher))
        return true;

    // A warning returns false just as an error does; a caller has to read the status to tell them
    // apart.
    status.setWarning (catcher.message);
    return false;
}

std::unique_ptr<graphics::PixelFormat> VideoRasterizer::getOutputPixelFormat() const
{
    // The frames are what the colour target the rasterizer renders into holds, read top to bottom.
    const graphics::ColorRenderTargetParameters target (graphics::RenderTargetType::buffer,
                                                        alphaLayer.getValue() ? graphics::PixelComponents::colorWithAlpha
                                                                              : graphics::PixelComponents::color,
                                                        quality.pixelType.getValue(), true, false, graphics::CubeFace::positiveX);
    // The target parameters are a local description used for the conversion; the caller owns the
    // format returned.
    return target.toPixelFormat();
}

//==============================================================================
namespace
{
    /** Whether one of modifiers is active and acts (an intensity other than 0). */
    bool hasActingModifier (zek::OwnedVector<TextureModifier>& modifiers)
    {
        // Null entries are skipped and the search ends at the first match. Since the comparison is
        // with exactly 0, a negative intensity counts as acting.
        for (int i = 0; i < modifiers.getNumElements(); ++i)
            if (auto* modifier = modifiers.getTypedElement (i))
                if (modifier->activation.getValue() == zek::ActivationState::active && modifier->intensity.getValue() != 0.0)
                    return true;

        return false;
    }
}

CompoVideoRasterizer::CompoVideoRasterizer()
{
    // The same pair is declared as the class default in declareVariables; the two have to change
    // together, or a new object would differ from its declared default.
    quality.gammaValue.setValue (1.0);
    quality.pixelType.setValue (graphics::PixelType::hdr16Bits);
}

CompoVideoRasterizer::~CompoVideoRasterizer()
{
    // May follow an unload that has already released the frame buffer, so the release has to
    // tolerate being repeated.
    frameBufferRenderer.releaseFrameBuffer();
}

bool CompoVideoRasterizer::usesDepthBuffer()
{
    auto* compo = dynamic_cast<Compo*> (getParent());
    return compo != nullptr && compo->getContentLayer().usesDepthBuffer();
}

bool CompoVideoRasterizer::renderContent (PipelineRenderer* pipelineRenderer, GraphicsRenderer& graphicsRenderer)
{
    auto* compo = dynamic_cast<Compo*> (getParent());

    if (compo == nullptr || pipelineRenderer == nullptr)
        return false;

    auto& camera = compo->getCurrentCamera();
    CompoLayerInterpreter interpreter (this, pipelineRenderer, camera.acceptsTextureRenderers());

    // The layers go straight into the pipeline's frame buffer: the compo's own one is not used.
    struct ProfilingScope
    {
        // A scope object ends the profiling on every way out, including an exception thrown while
        // the layers draw.
        explicit ProfilingScope (Element& e) : element (e)  { element.beginProfiling(); }
        ~ProfilingScope()                                   { element.endProfiling(); }
        Element& element;
    } profiling { *compo };

    camera.renderThroughCamera (compo->getContentLayer(), graphicsRenderer, interpreter);
    // True means that the layers were handed to the camera; it does not tell whether they drew
    // anything.
    return true;
}

// Null means "nothing replaced the texture", and the caller then goes on with its own. With no
// acting modifier this is decided up front, which spares the chain and the extra flattening pass.
Texture* CompoVideoRasterizer::applyOwnerModifiers (Element& owner, Texture* texture, DepthMap* depthMap)
{
    auto* generator = dynamic_cast<TextureGenerator*> (&owner);

    if (generator == nullptr || texture == nullptr || ! hasActingModifier (generator->modifiers))
        return nullptr;

    TextureGenerationResult result;
    result.canvas = this;
    result.texture = texture;
    result.depthMap = depthMap;
    auto* modified = TextureModifier::getModifiedTexture (generator->modifiers, result);

    if (modified == nullptr)
        return nullptr;

    // The chain's output is flattened into a picture of the rasterizer's own size and quality.
    frameBufferRenderer.configure (quality, getResolution(), alphaLayer.getValue(), false);
    return frameBufferRenderer.renderTexture (*modified);
}

Texture* CompoVideoRasterizer::postProcessOutput (Texture* texture, DepthMap* depthMap)
{
    auto* processor = dynamic_cast<ProcessorCompo*> (getParent());

    if (processor == nullptr)
        return texture;

    // A modifier pass that cannot begin leaves the picture as the pipeline rendered it; a
    // post-processor that makes nothing leaves it as rasterized, before the modifiers.
    auto* modified = applyOwnerModifiers (*processor, texture, depthMap);
    auto* picture = modified != nullptr ? modified : texture;

    if (auto* postProcessor = processor->customPostProcessor.get())
    {
        auto* processed = postProcessor->process (*this, picture, depthMap);
        picture = processed != nullptr ? processed : texture;
    }

    // Helpers are not imported from the picture: the block below takes them from the original
    // texture, so they are the same whether or not a modifier or post-processor replaced the
    // picture.
    opacityTexture.setTextureAndOpacity (picture, processor->opacity.getValue(), DecoratorTexture::ImportHelpers::no);

    // When helpers are not being recorded on this thread the whole block is skipped and the
    // picture itself is unaffected.
    if (areHelpersRecordedOnThisThread())
    {
        if (texture != nullptr)
            opacityTexture.addHelpersOf (texture);

        TextureModifier::addModifierHelpers (processor->modifiers, opacityTexture);
        Tool::renderHelpersOfTools (processor->tools, opacityTexture);

        // The tools of the element that holds the processor are added last, after the processor's
        // own.
        if (auto* annotated = dynamic_cast<AnnotatedElement*> (processor->getParent()))
            Tool::renderHelpersOfTools (annotated->tools, opacityTexture);
    }

    // The monitor is given the address of a member, not of a local, so the texture still exists
    // after this call returns.
    return processor->signalMonitor.getOutputTexture (getGraphicsContext(), &opacityTexture, alphaLayer.getValue());
}

bool CompoVideoRasterizer::load (zek::ObjectImporter& importer)
{
    const auto state = importer.getCurrentState();

    // These older values must be set before the base load, which then replaces them with any
    // quality the State holds. A version 0 State without a quality ends at 2.2 and clamped8Bits; a
    // version 1 State without one keeps the constructor's 1.0 and hdr16Bits.
    if (state != nullptr && state->getVersion() == 0)
    {
        // Written before compositions rendered in high dynamic range: 8 clamped bits at sRGB's gamma.
        const zek::ScopedLoadingState loading (*this);
        quality.gammaValue.setValue (2.2);
        quality.pixelType.setValue (graphics::PixelType::clamped8Bits);
    }

    return VideoRasterizer::load (importer);
}

bool CompoVideoRasterizer::preUpdate (FrameInformation& frame)
{
    // The source is looked up again on every update, so a change of source is picked up at the
    // next one. The lookup also fills in the name: "Main" gives the label "Main Resolution".
    if (auto* compo = dynamic_cast<Compo*> (getParent()))
    {
        juce::String name;
        auto* source = compo->findResolutionSource (name);
        resolution.setSourceCanvas (name + " Resolution", source);
    }

    return VideoRasterizer::preUpdate (frame);
}

zek::Object* CompoVideoRasterizer::getRenderingParameters()
{
    if (auto* compo = dynamic_cast<Compo*> (getParent()))
    {
        // Required by the lookup, but its text is not used here.
        juce::String name;

        if (auto* source = dynamic_cast<Compo*> (compo->findResolutionSource (name)))
            return &source->rasterizer.quality;
    }

    // Reached when there is no owner, or when the resolution source is missing or is a canvas
    // other than a composition. The pointers returned here and above refer to members of other
    // objects, so the caller does not own them.
    if (auto* pipeline = findPipeline (*this))
    {
        if (dynamic_cast<ProcessorCompo*> (getParent()) != nullptr)
            return &pipeline->parameters.defaultProcessorQuality;

        return &pipeline->parameters.defaultContentQuality;
    }

    return nullptr;
}

bool CompoVideoRasterizer::preload()
{
    // Has to come before the first applyOwnerModifiers that finds an acting modifier, since that
    // call configures and renders with this object.
    frameBufferRenderer.initialize (getGraphicsContext(), this, getShortPath() + " modifiers", false);
    return true;
}

void CompoVideoRasterizer::unload()
{
    frameBufferRenderer.releaseFrameBuffer();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (VideoRasterizer)
PALVO_DEFINE_STATIC_CLASS (CompoVideoRasterizer)

VideoRasterizerClass::VideoRasterizerClass()
    : CppClassOf ({ "Element", true, { { "canHavePresets", "false" }, { "creatableInteractively", "false" } },
                    { ZEK_VARIABLE (VideoRasterizer, resolution, "InheritableImageResolution", false),
                      ZEK_VARIABLE (VideoRasterizer, quality, "RenderingParameters", false,
                                    { { "default", "{ gammaValue = 2.2, pixelType = \"clamped8Bits\" }" } }),
                      ZEK_VARIABLE (VideoRasterizer, alphaLayer, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (VideoRasterizer, metadata, "VideoFrameMetadata", true, { { "advanced", "true" } }) } })
{
}

CompoVideoRasterizerClass::CompoVideoRasterizerClass() : CppClassOf ({ "VideoRasterizer", false, {}, {} }) {}

void CompoVideoRasterizerClass::declareVariables (zek::ExecutionContext& context)
{
    // The inherited variables have to be declared first, because the calls below replace
    // attributes on variables that already exist.
    CppClassOf::declareVariables (context);

    // A composition renders in high dynamic range, linear, by default.
    setVariableAttribute ("quality", "default", zek::State::readFromText (context, "{pixelType = \"hdr16Bits\", gammaValue = 1.0}", "CompoVideoRasterizer"));
    setVariableAttribute ("alphaLayer", "default", zek::makeState (true));
}

} // namespace palvo
