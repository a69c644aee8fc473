#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Texture/HelpersTextureWithOpacity.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "PalvoSDK/Type/RenderingParameters.h"
#include "Zek/Atomic/Boolean.h"

namespace graphics { class PixelFormat; }

namespace palvo
{

class DepthMap;
class GraphicsRenderer;
class PipelineRenderer;
class Texture;

//==============================================================================
/**
    The element that turns a content into video frames: a canvas whose pixel `resolution` it renders
    at, with the output `quality` (its pixel type decides the depth of the frames) and whether the
    frames keep an alpha channel (`alphaLayer`, true by default). The pipeline configures a
    frame-buffer renderer from these, lets the rasterizer draw its content into it (renderContent)
    and hands the picture back for post-processing (postProcessOutput). Abstract: each kind (a
    composition's rasterizer, a content map's) draws its own content.

    Its change count (changeCount) moves with `resolution` and with the variables kinds add, never
    with `quality` or `alphaLayer`, whose changes reach the frame buffer through its parameters. It is
    the canvas of its own parts: a canvas in pixels, of no physical size, that names no rendering
    parameters (a composition's rasterizer does). Used on the thread that owns its element tree.
*/
class VideoRasterizer : public Element,
                        public Canvas,
                        public CanvasProvider
{
public:
    VideoRasterizer();
    ~VideoRasterizer() override;

    InheritableImageResolution resolution;
    RenderingParameters quality;
    zek::Boolean alphaLayer;
    /** The camera and frame of the last picture (read-only): the scene interpreter writes the camera
        of a texture drawn into a content map's pass here; it moves no change count. */
    VideoFrameMetadata metadata;

    /** Whether this is a composition's rasterizer: false here. */
    virtual bool isCompoRasterizer() const                  { return false; }
    /** Whether the frames are rendered with a depth target: false here. */
    virtual bool usesDepthBuffer()                          { return false; }
    /** What the pipeline shows of the texture it rendered for this rasterizer (depthMap may be
        null): the texture unchanged here. */
    virtual Texture* postProcessOutput (Texture* texture, DepthMap* depthMap);
    /** Draws the rasterizer's content through graphicsRenderer, in the frame buffer that the pass of
        pipelineRenderer (may be null) has configured, bound and cleared; whether it drew. */
    virtual bool renderContent (PipelineRenderer* pipelineRenderer, GraphicsRenderer& graphicsRenderer) = 0;

    /** The change count of the rasterizer: changeCount alone. */
    juce::int64 computeChangeCount() override               { return changeCount; }
    /** `resolution`, or a variable a kind declares after the rasterizer's, raises changeCount. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** A stored "tools" is read and ignored. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** `quality` takes its automatic values from the rasterizer's canvas, then the element's update. */
    bool preUpdate (FrameInformation& frame) override;
    /** The element's check; then an empty `resolution` is the error "Empty resolution"; then the
        warning of `quality` (a gamma other than sRGB's on 8 clamped bits). */
    bool checkStatus (zek::SuccessStatus& status) override;

    /** The canvas size in pixels, as reals: the width and height of `resolution` here; a kind whose
        canvas follows another one may answer fractions. */
    glm::vec2 getResolution() const override;
    /** Frames have no physical size: (0, 0), so the canvas measures in pixels. */
    glm::vec2 getSize() const override              { return {}; }
    zek::Object& asObject() override                { return *this; }
    /** The rasterizer itself, for every part. */
    Canvas* getCanvasOfChild (zek::Object&) override    { return this; }

    /** The format of the frames: rgba when `alphaLayer` is on, else rgb; premultiplied alpha (flags 1),
        no sub-sampling, the component type of the pixel type of `quality` (as a colour render target
        of that type stores it), no compression. */
    std::unique_ptr<graphics::PixelFormat> getOutputPixelFormat() const;

    static zek::Class* getStaticClass() noexcept;

private:
    juce::int64 changeCount = 0;
};

/**
    The rasterizer that a composition owns as its `rasterizer`: the composition's canvas and output
    quality (hdr16Bits at gamma 1.0 for a new one; a State written before its class version 1 keeps
    clamped8Bits at 2.2). Its resolution follows the composition's resolution source. For the
    pipeline it draws the composition's layers through the current camera (renderContent) and, for
    a processor composition, passes the picture through the composition's modifiers (flattened in a
    frame buffer of its own) and its custom post-processor, fades it to the composition's opacity and
    hands it to its monitor (postProcessOutput). Rendering thread, except loading and editing.
*/
class CompoVideoRasterizer : public VideoRasterizer
{
public:
    CompoVideoRasterizer();
    ~CompoVideoRasterizer() override;

    bool isCompoRasterizer() const override                 { return true; }
    /** Whether the owning composition's layers use a depth target; false without an owner. */
    bool usesDepthBuffer() override;
    /** Without an owner, or when the owner is no processor composition: texture. Else the texture
        through the active modifiers that act and the custom post-processor (texture itself when it
        gives nothing), at the composition's opacity, as its signal monitor shows it. */
    Texture* postProcessOutput (Texture* texture, DepthMap* depthMap) override;
    /** The owning composition's layers through its current camera, with a composition interpreter
        of this rasterizer; false (nothing drawn) without an owner or a pipeline renderer. */
    bool renderContent (PipelineRenderer* pipelineRenderer, GraphicsRenderer& graphicsRenderer) override;

    /** A State of class version 0 without its own quality keeps the older 8 clamped bits at 2.2. */
    bool load (zek::ObjectImporter& importer) override;
    /** `resolution` follows the owning composition's resolution source, then the rasterizer's update. */
    bool preUpdate (FrameInformation& frame) override;
    /** Binds the modifiers' frame-buffer renderer to the graphics context (no frame buffer yet). */
    bool preload() override;
    /** Releases the modifiers' frame buffer. */
    void unload() override;

    /** What is rendered into the rasterizer's canvas uses: the `quality` of the rasterizer of the
        composition that the owning composition takes its resolution from, when that source is a
        composition; otherwise the quality the pipeline holding the rasterizer sets for processor
        compositions (the rasterizer of one) or for contents (any other); none outside a pipeline. */
    zek::Object* getRenderingParameters() override;

    /** The picture a processor composition shows before its monitor, for the tests. */
    HelpersTextureWithOpacity& getOpacityTexture() noexcept     { return opacityTexture; }

    static zek::Class* getStaticClass() noexcept;

private:
    HelpersTextureWithOpacity opacityTexture;
    FrameBufferRenderer frameBufferRenderer;

    Texture* applyOwnerModifiers (Element& owner, Texture* texture, DepthMap* depthMap);
};

//==============================================================================
/** The meta-class "VideoRasterizer": abstract, base "Element", no presets, not created
    interactively; resolution (InheritableImageResolution), quality (RenderingParameters, default
    gamma 2.2 and 8 bits clamped), alphaLayer (Boolean, true). */
class VideoRasterizerClass : public zek::CppClassOf<VideoRasterizer, VideoRasterizerClass>
{ public: VideoRasterizerClass(); };
/** The meta-class "CompoVideoRasterizer": base "VideoRasterizer", class version 1; quality declared
    hdr16Bits at gamma 1.0, alphaLayer true. */
class CompoVideoRasterizerClass : public zek::CppClassOf<CompoVideoRasterizer, CompoVideoRasterizerClass>
{
public:
    CompoVideoRasterizerClass();
    int getVersion() const override     { return 1; }
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
