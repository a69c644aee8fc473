#pragma once

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Texture/ApplyUVMapTexture.h"

namespace zek { class Object; }

namespace palvo
{

//==============================================================================
/**
    A cached UV-map pass over a scene that a subclass describes, and the texture that reads an
    input through that map. renderUVMap renders the scene into a 16-bit colour target (straight
    alpha, gamma 1: the texels are coordinates, not colours) only when the scene's version, the
    asked size or the scene's need for depth changed; applyUVMap wraps the map, an input, a mask and
    a background into the renderer's own ApplyUVMapTexture.

    The subclass tells the scene's version and whether it needs a depth buffer, and draws the
    scene's texture coordinates (in red and green, its coverage in blue) through
    getGraphicsRenderer, setting its camera first. The frame buffer follows FrameBufferRenderer's
    rules; resetAllLastRenderedFrames makes the next call render again.

    Rendering thread, with the context current. The applied texture is owned by the renderer and
    points to (does not own) the textures given to applyUVMap, which must outlive its use.
*/
class UVRenderer : public FrameBufferRenderer
{
public:
    UVRenderer();
    ~UVRenderer() override;

    /** Whether drawing scene needs a depth buffer. False here. */
    virtual bool needsDepth (zek::Object& scene);
    /** A number that changes whenever scene's UV map would change. */
    virtual juce::int64 getSceneVersion (zek::Object& scene) = 0;
    /** Draws scene's texture coordinates through getGraphicsRenderer, inside a pass cleared to
        transparent black (and its depth, when there is a depth target). */
    virtual void renderScene (zek::Object& scene) = 0;

    /** True when the last pass rendered scene's present version at exactly size (as floats), it left
        an output texture, and the render targets hold a depth target exactly when scene needs depth. */
    bool isUpToDate (zek::Object& scene, glm::vec2 size);

    /** The UV map of scene at size (truncated to whole pixels), rendered unless isUpToDate. Without
        render targets the pass gets one 16-bit colour target of straight alpha; a depth target
        follows it while the scene needs depth and goes when it no longer does. The first output
        texture, told to ignore gamma, or null when no pass has left one. A call made while this
        renderer is rendering (a scene that contains its own pass) renders nothing and returns the
        previous result; so does a pass that cannot begin. */
    Sampler2dTexture* renderUVMap (zek::Object& scene, glm::vec2 size);

    /** renderUVMap, then the applied texture reading inputTexture through the map, masked by
        maskTexture and over backgroundTexture; without a mask, the standard resources' full mask,
        without a background, their transparent texture. Null when there is no UV map, or when a
        default is needed and the graphics renderer has no standard resources. */
    ApplyUVMapTexture* applyUVMap (zek::Object& scene, glm::vec2 size, Texture& inputTexture,
                                   Texture* maskTexture = nullptr, Texture* backgroundTexture = nullptr);

    /** The texture applyUVMap fills and returns. */
    ApplyUVMapTexture& getAppliedTexture() noexcept     { return appliedTexture; }

    /** True while renderUVMap draws the scene. */
    bool isRenderingScene() const noexcept              { return rendering; }

private:
    ApplyUVMapTexture appliedTexture;
    bool rendering = false;

    void prepareRenderTargets (bool withDepth);

    JUCE_DECLARE_NON_COPYABLE (UVRenderer)
};

} // namespace palvo
