#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "PalvoSDK/Type/RenderingParameters.h"
#include "Zek/Atomic/Boolean.h"

namespace graphics { class PixelFormat; }

namespace palvo
{

class GraphicsRenderer;
class Layer;
class PipelineRenderer;

//==============================================================================
/**
    The element that turns a content into video frames: a canvas whose pixel `resolution` it renders
    at, with the output `quality` (its pixel type decides the depth of the frames) and whether the
    frames keep an alpha channel (`alphaLayer`, true by default). Abstract: each kind (a composition's rasterizer among them)
    draws its own content. Used on the thread that owns its element tree.
*/
class VideoRasterizer : public Element, public Canvas
{
public:
    VideoRasterizer();
    ~VideoRasterizer() override;

    InheritableImageResolution resolution;
    RenderingParameters quality;
    zek::Boolean alphaLayer;

    /** Draws the rasterizer's content through graphicsRenderer in the pass of pipelineRenderer (may be
        null); whether it drew. Nothing here: false. */
    virtual bool render (PipelineRenderer* pipelineRenderer, GraphicsRenderer& graphicsRenderer);
    /** Whether the pass over rootLayer keeps a depth target: when the root layer uses one. */
    virtual bool needsDepthBuffer (Layer& rootLayer);

    /** The canvas size in pixels, as reals: the width and height of `resolution` here; a kind whose
        canvas follows another one may answer fractions. */
    glm::vec2 getResolution() const override;
    /** The physical size of the canvas: its pixel size (one unit a pixel) here. */
    glm::vec2 getSize() const override              { return getResolution(); }
    zek::Object& asObject() override                { return *this; }
    zek::Object* getRenderingParameters() override  { return &quality; }

    /** The format of the frames: rgba when `alphaLayer` is on, else rgb; premultiplied alpha (flags 1),
        no sub-sampling, the component type of the pixel type of `quality` (as a colour render target
        of that type stores it), no compression. */
    std::unique_ptr<graphics::PixelFormat> getOutputPixelFormat() const;

    static zek::Class* getStaticClass() noexcept;
};

/** The rasterizer that a composition owns as its `rasterizer`: it renders the composition's layers. */
class CompoVideoRasterizer : public VideoRasterizer
{
public:
    CompoVideoRasterizer();

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "VideoRasterizer": abstract, base "Element"; resolution (InheritableImageResolution),
    quality (RenderingParameters, default gamma 2.2 and 8 bits clamped), alphaLayer (Boolean, true). */
class VideoRasterizerClass : public zek::CppClassOf<VideoRasterizer, VideoRasterizerClass>
{ public: VideoRasterizerClass(); };
/** The meta-class "CompoVideoRasterizer": base "VideoRasterizer". */
class CompoVideoRasterizerClass : public zek::CppClassOf<CompoVideoRasterizer, CompoVideoRasterizerClass>
{ public: CompoVideoRasterizerClass(); };

} // namespace palvo
