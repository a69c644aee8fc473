#pragma once

#include "PalvoSDK/Graphics/DepthRenderer.h"

namespace palvo
{

//==============================================================================
/**
    The depth pass of a video projector: the stage of the projector's pipeline seen through the
    projector's optics and view, depth only, redrawn at most once a frame (its version is the
    projector's current frame number). The scene given to it is the projector. Rendering thread.
*/
class VideoProjectorDepthRenderer : public DepthRenderer
{
public:
    VideoProjectorDepthRenderer();
    ~VideoProjectorDepthRenderer() override;

    /** The current frame number of the projector element; 0 for another object. */
    juce::int64 getSceneVersion (zek::Object& projector) override;
    /** The projector's stage drawn with default options, no pipeline renderer and depth only,
        under the projector's projection and view; nothing without a stage. */
    void renderScene (zek::Object& projector) override;
};

} // namespace palvo
