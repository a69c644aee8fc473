#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"
#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"

#include <juce_core/juce_core.h>
#include <memory>

namespace graphics
{
class FrameBuffer;
class GraphicsContext;
}

namespace palvo
{

class DefaultLightShader;

//==============================================================================
/**
    The renderer bound to one graphics context. This form keeps the drawing state (window and model
    stacks, projection, view and camera, lights, blending modes, depth offset, groups), records
    helpers when asked to, and refuses every draw but one: a quad drawn with the texture colorizer
    whose texture's pixels are on the graphics card already (a sampled pixel buffer, or a texture
    that shows one unmoved) at full opacity is copied into the target frame buffer, when one is set.
    Every texture quad is listed (getTextureDraws) with whether it was drawn. Drawing any shader
    chain, with opacity and blending, comes with the draw path.

    Used on the rendering thread; the context must outlive the renderer.
*/
class ConcreteGraphicsRenderer : public GraphicsRenderer
{
public:
    /** A renderer on context (which must outlive it), recording helpers when helpersEnabled. */
    static std::unique_ptr<ConcreteGraphicsRenderer> create (graphics::GraphicsContext& context, bool helpersEnabled);
    ~ConcreteGraphicsRenderer() override;

    /** The rendering gamma, 2.2 until set. */
    graphics::GammaValue renderingGamma { 2.2 };

    graphics::GraphicsContext* getGraphicsContext() const override  { return &context; }
    glm::ivec2 getTargetResolution() const override;
    bool areHelpersEnabled() const override                         { return helpersEnabled; }
    Camera* getCamera() const override                              { return camera; }
    bool isInsideCamera() const override                            { return insideCamera; }
    void pushLights (const std::vector<LightShader*>& newLights) override;
    void popLights (int count) override;
    void getLights (bool addDefault, std::vector<LightShader*>& result) const override;
    void advanceDepthOffset() override                              { ++depthOffsetCount; }
    glm::mat4 getWindowMatrix() const override                      { return windowMatrices.back(); }
    glm::mat4 getProjectionMatrix() const override                  { return projectionMatrix; }
    glm::mat4 getViewMatrix() const override                        { return viewMatrix; }
    glm::mat4 getModelMatrix() const override                       { return modelMatrices.back(); }
    glm::mat4 getModelViewProjectionWindowMatrix() const override;
    const graphics::GammaValue& getRenderingGamma() const override  { return renderingGamma; }
    void setRenderingGamma (const graphics::GammaValue& gamma) override;
    void pushBlendingMode (juce::int64 mode) override;
    void popBlendingMode() override;
    juce::int64 getBlendingMode() const override;
    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader* geometryShader) override;
    bool isDrawing() const override                                 { return drawing; }
    void endDraw() override;
    void drawQuad() override;
    GraphicsStandardResources* getStandardResources() override      { return nullptr; }
    void invertFrontFace() override                                 {}
    bool isFrontFaceClockwise() const override                      { return false; }
    void beginGroup (int groupIndex, int numGroups) override;
    void endGroup() override;
    void setClampColor (bool clamp) override                        { clampColor = clamp; }

    void setCamera (const glm::mat4& projection, const glm::mat4& view, Camera* newCamera) override;
    void enterCamera() override                                     { insideCamera = true; }
    void leaveCamera() override                                     { insideCamera = false; }
    void pushModelMatrix (const glm::mat4& matrix) override;
    void popModelMatrix() override;
    void pushWindowMatrix (const glm::mat4& matrix) override;
    void popWindowMatrix() override;
    void enterHelperState (const HelperState& state) override;
    void leaveHelperState (const HelperState& state) override;
    void addHelper (Element& element) override;
    void addHelpersOf (HelpersHost* other) override;
    void clearHelpers() override;
    const HelpersVector& getHelpers() const override                { return helpers; }

    /** The number of advanceDepthOffset calls since the last clearHelpers. */
    int getDepthOffsetCount() const noexcept                        { return depthOffsetCount; }

    /** The frame buffer texture quads are copied into (null: none, nothing is drawn). The caller
        keeps it alive while it is set. */
    void setTargetFrameBuffer (graphics::FrameBuffer* target) noexcept     { targetFrameBuffer = target; }

    /** One quad drawn with the texture colorizer: the texture (for comparison only: it may be gone
        since), the opacity, and whether its pixels were copied into the target. */
    struct TextureDraw
    {
        const Texture* texture = nullptr;
        double opacity = 0.0;
        bool drawn = false;
    };

    /** The texture quads since the last clearTextureDraws, in order. */
    const std::vector<TextureDraw>& getTextureDraws() const noexcept       { return textureDraws; }
    void clearTextureDraws() noexcept                                       { textureDraws.clear(); }

    /** A record reported at this many helpers or more is a leak: every record is dropped. */
    static constexpr size_t helperLeakThreshold = 100000;

private:
    ConcreteGraphicsRenderer (graphics::GraphicsContext& context, bool helpersEnabled);

    graphics::GraphicsContext& context;
    const bool helpersEnabled;
    graphics::FrameBuffer* targetFrameBuffer = nullptr;
    std::vector<TextureDraw> textureDraws;
    HelpersVector helpers;

    std::vector<glm::mat4> windowMatrices;
    std::vector<glm::mat4> modelMatrices;
    glm::mat4 projectionMatrix { 1.0f }, viewMatrix { 1.0f };
    Camera* camera = nullptr;
    bool insideCamera = false;
    std::vector<LightShader*> lights;
    std::unique_ptr<DefaultLightShader> defaultLight;
    std::vector<juce::int64> blendingModes;
    int depthOffsetCount = 0;
    int groupNesting = 0, groupIndex = 0, numGroups = 0;
    bool clampColor = true;
    bool drawing = false;
    FragmentColorShader* drawShader = nullptr;

    HelperState getCurrentHelperState() const;
    void checkHelperLeak();
    bool copyIntoTarget (graphics::Pixel2dBuffer& pixels);

    JUCE_DECLARE_NON_COPYABLE (ConcreteGraphicsRenderer)
};

} // namespace palvo
