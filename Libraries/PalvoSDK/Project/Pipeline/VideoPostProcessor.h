#pragma once

#include "PalvoSDK/Element/Element.h"

namespace palvo
{

class DepthMap;
class Texture;
class VideoRasterizer;

//==============================================================================
/** What a processor compo passes its rasterized picture through, from its `customPostProcessor`
    slot: at the end of each render of the compo's rasterizer it receives the picture and gives back
    the texture that goes on towards the output. Abstract. Rendering thread. */
class VideoPostProcessor : public Element
{
public:
    VideoPostProcessor();
    ~VideoPostProcessor() override;

    /** The texture that goes on instead of texture, the picture of rasterizer so far (with the depth
        map its output step received, or null); null makes the compo keep its rasterized picture. */
    virtual Texture* process (VideoRasterizer& rasterizer, Texture* texture, DepthMap* depthMap) = 0;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VideoPostProcessor": abstract, base "Element". */
class VideoPostProcessorClass : public zek::CppClassOf<VideoPostProcessor, VideoPostProcessorClass>
{ public: VideoPostProcessorClass(); };

} // namespace palvo
