#pragma once

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Texture/ExtractedTexture.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Project/Pipeline/PixelizedTexture.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    What a pipeline renderer keeps for one video rasterizer: the frame-buffer renderer its picture
    is rendered into, the texture last taken from it with the rendered version it was taken at (-1:
    none), the pixelized form of that texture, the transform and extracted texture through which a
    processor's picture of it is shown, and whether its content is being rendered (which tells a
    processor that shows itself). Nothing of it is stored. Rendering thread.
*/
class VideoRasterizerInfo : public zek::Object
{
public:
    VideoRasterizerInfo();
    ~VideoRasterizerInfo() override;

    juce::int64 cachedTextureVersion = -1;
    zek::WeakPointer<Texture> cachedTexture;
    FrameBufferRenderer frameBufferRenderer;
    PixelizedTexture pixelizedTexture;
    Homogeneous2dTransform transform;
    ExtractedTexture extractedTexture;
    bool inRender = false;
    /** Whether the last pass was rendered at a clamped size (warned once until the size is valid). */
    bool resolutionClamped = false;
    /** Whether the frame buffer could not be made for the last pass (one error until one succeeds). */
    bool frameBufferFailed = false;
    /** The frame whose frame buffer could not be made (no picture in it); -1 when none. */
    juce::int64 failedFrame = -1;

    static zek::Class* getStaticClass() noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE (VideoRasterizerInfo)
};

/** The meta-class "VideoRasterizerInfo": base "Object", no declarations. */
class VideoRasterizerInfoClass : public zek::CppClassOf<VideoRasterizerInfo, VideoRasterizerInfoClass>
{ public: VideoRasterizerInfoClass(); };

} // namespace palvo
