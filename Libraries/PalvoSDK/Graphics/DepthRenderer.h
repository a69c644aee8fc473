#pragma once

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"

namespace zek { class Object; }

namespace palvo
{

//==============================================================================
/**
    A cached depth pass over a scene that a subclass describes: renderDepthMap renders the scene's
    depth into a 2D depth target only when the scene's version or the asked size changed, and hands
    out the same depth map between those changes (a video projector's view of the stage, for
    example).

    The subclass tells the scene's version (a number that changes whenever the depth image would)
    and draws it through getGraphicsRenderer, setting its camera first. The frame buffer follows
    FrameBufferRenderer's rules: made by the first pass that begins, given back by
    releaseFrameBuffer; resetAllLastRenderedFrames makes the next call render again.

    Rendering thread, with the context current.
*/
class DepthRenderer : public FrameBufferRenderer
{
public:
    DepthRenderer();
    ~DepthRenderer() override;

    /** A number that changes whenever scene's depth image would change. */
    virtual juce::int64 getSceneVersion (zek::Object& scene) = 0;
    /** Draws scene through getGraphicsRenderer, inside a pass whose depth was cleared. */
    virtual void renderScene (zek::Object& scene) = 0;

    /** The depth of scene at size (each component truncated to whole pixels), rendered when the
        scene's version differs from the last rendered frame, when the size differs from the
        frame buffer's (compared as floats: a fractional size renders on every call) or when no
        depth image is held. Without render targets, the pass gets one 24-bit 2D depth target.
        The depth map, or null while it holds no image (no pass has succeeded yet). A call made
        while this renderer is rendering (a scene that contains its own pass) renders nothing and
        returns the previous result; so does a pass that cannot begin. */
    Sampler2dDepthMap* renderDepthMap (zek::Object& scene, glm::vec2 size);

    /** True while renderDepthMap draws the scene. */
    bool isRenderingScene() const noexcept      { return rendering; }

private:
    bool rendering = false;

    JUCE_DECLARE_NON_COPYABLE (DepthRenderer)
};

} // namespace palvo
