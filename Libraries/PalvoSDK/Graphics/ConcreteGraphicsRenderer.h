#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"
#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <juce_core/juce_core.h>
#include <memory>

namespace graphics
{
class FrameBuffer;
class GraphicsContext;
}

namespace palvo
{

class BlendingModeTechnique;
class DefaultLightShader;
class GraphicsRendererGlobals;
class GraphicsRendererWithGSVertexShader;
class GraphicsRendererWithoutGSVertexShader;
class Simple2dVertexShader;

//==============================================================================
/**
    The renderer bound to one graphics context, the one that really draws. It keeps all the state a
    draw reads: the window and model matrix stacks (the bottom window matrix, windowBase, maps
    window coordinates to clip space), the camera, the lights with a default light, the depth,
    blending, vertex-modifier, fragment-modifier and group stacks, the rendering gamma and the target
    resolution, all published through its globals (the uniform block of every draw), whose derived
    matrices it keeps up to date from their change flags. It records helpers while the rendering
    service that made it has its helpers switch on.

    Draws: beginDraw applies the blending technique of the current mode (from the standard
    resources) and plugs the colour shader into its blend shader; every draw call then writes the
    globals, sets up the vertex stage (the drawn geometry and the vertex modifiers) and the blend
    shader (fragment modifiers, clamp), binds their program on the context (compiled and cached
    there; begun, paused and resumed captures around it) and issues the context's draw, unless the
    renderer only preloads; endDraw finishes the technique. A program that cannot be bound ends that
    draw call silently. A mode without technique opens no draw (beginDraw answers false).
    Without standard resources (a renderer driven outside a rendering service) the only draw is a
    quad with the texture colorizer whose texture's pixels are on the graphics card already, at full
    opacity: it is copied into the target frame buffer, when one is set; every such quad is listed
    (getTextureDraws) with whether it was drawn.

    Made and used on the rendering service's thread, with the context current; the context must
    outlive the renderer. It owns its globals, vertex stages and default light, and none of the
    lights, modifiers, camera or frame-buffer renderer it points to.
*/
class ConcreteGraphicsRenderer : public GraphicsRenderer
{
public:
    /** A renderer on context (which must outlive it). With preloadOnly, draws prepare and bind
        their programs but issue no draw call. Its standard resources and helpers switch are those
        of the rendering service that runs the calling thread (none and off on any other thread). */
    static std::unique_ptr<ConcreteGraphicsRenderer> create (graphics::GraphicsContext& context, bool preloadOnly = false);
    ~ConcreteGraphicsRenderer() override;

    /** Where areHelpersEnabled reads its answer: the rendering service of the creating thread, or a
        fixed answer (for renderers driven outside a rendering service). */
    enum class HelperRecording { followRenderingService, always, never };
    void setHelperRecording (HelperRecording recording) noexcept   { helperRecording = recording; }

    /** Replaces the standard resources found at creation (null: none; not owned, they must outlive
        the renderer or be replaced first). */
    void setStandardResources (GraphicsStandardResources* resources) noexcept  { standardResources = resources; }

    /** W0: window coordinates (0 to 1, origin at the top left, y down) to clip space
        (2x - 1, 1 - 2y, z, w); the bottom of every window-matrix stack. */
    static glm::mat4 getWindowBaseMatrix() noexcept;

    //==============================================================================
    graphics::GraphicsContext* getGraphicsContext() const override  { return &graphicsContext; }
    void setFrameBufferRenderer (FrameBufferRenderer* renderer) override;
    FrameBufferRenderer* getFrameBufferRenderer() const override    { return frameBufferRenderer; }
    glm::ivec2 getTargetResolution() const override;
    bool areHelpersEnabled() const override;
    Camera* getCamera() const override;
    bool isInsideCamera() const override;
    void pushLights (const std::vector<LightShader*>& newLights) override;
    void popLights (int count) override;
    void getLights (bool addDefault, std::vector<LightShader*>& result) const override;
    void advanceDepthOffset() override                              { ++depthOffsetCount; }
    glm::mat4 getWindowMatrix() const override                      { return windowMatrices.back(); }
    glm::mat4 getProjectionMatrix() const override;
    glm::mat4 getViewMatrix() const override;
    glm::mat4 getModelMatrix() const override                       { return modelMatrices.back(); }
    glm::mat4 getModelViewProjectionWindowMatrix() const override;
    bool pushTransformFeedback (zek::Object& feedback, juce::int64 primitiveKind) override;
    void popTransformFeedback() override;
    void pushDepthState (bool depthTest, bool depthWrite) override;
    void popDepthState() override;
    const graphics::GammaValue& getRenderingGamma() const override;
    void setRenderingGamma (const graphics::GammaValue& gamma) override;
    void pushBlendingMode (juce::int64 mode) override;
    void popBlendingMode() override;
    juce::int64 getBlendingMode() const override;
    void pushVertexModifier (VertexModifier& modifier) override;
    void popVertexModifier() override;
    void pushFragmentModifier (FragmentModifier& modifier) override;
    void popFragmentModifier() override;
    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader* geometryShader) override;
    bool isDrawing() const override                                 { return drawing; }
    void endDraw() override;
    void drawQuad() override;
    void drawPoint (const glm::vec3& position, float size) override;
    void drawDisc (const glm::vec3& centre, float radius) override;
    void drawLine (const glm::vec3& from, const glm::vec3& to) override;
    void drawArc (const glm::vec3& centre, const glm::vec3& xAxis, const glm::vec3& yAxis,
                  float startAngle, float endAngle) override;
    void drawTriangle (const glm::vec3& corner, const glm::vec3& edge1, const glm::vec3& edge2) override;
    void drawArrays (Geometry* geometry, zek::BufferArray& vertices, juce::int64 primitive,
                     int first, int count, int instances) override;
    void drawElements (Geometry* geometry, zek::BufferArray& vertices, juce::int64 primitive,
                       zek::Buffer& indices, int instances) override;
    void drawTransformFeedback (Geometry* geometry, zek::Object& feedback, juce::int64 primitive,
                                int instances) override;
    void drawFullFrame (graphics::FragmentShader& shader) override;
    bool activateShaders (graphics::VertexShader& vertexShader, graphics::GeometryShader* geometryShader,
                          graphics::FragmentShader* fragmentShader) override;
    GraphicsStandardResources* getStandardResources() override      { return standardResources; }
    void invertFrontFace() override;
    bool isFrontFaceClockwise() const override;
    void beginGroup (int groupIndex, int numGroups) override;
    void endGroup() override;
    void setClampColor (bool clamp) override                        { clampColor = clamp; }

    void setCamera (const glm::mat4& projection, const glm::mat4& view, Camera* newCamera) override;
    void enterCamera() override;
    void leaveCamera() override;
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

    //==============================================================================
    /** The uniform block of every draw (owned): matrices, insideCamera, gamma, target resolution,
        groups and instance count. Its matrices are the transposes of the renderer's (which apply to
        column vectors, M · v): snippets multiply a row vector from the left (v · M), so the
        transposed matrix places a vertex where the renderer's own matrices say. The getters of this
        class (getProjectionMatrix, getViewMatrix...) answer in the renderer's convention. */
    GraphicsRendererGlobals& getGlobals() noexcept                  { return *globals; }
    const GraphicsRendererGlobals& getGlobals() const noexcept      { return *globals; }

    /** Recomputes the derived matrices of the globals whose inputs changed since the last call
        (their change flags), then clears the flags. Run by the preparation of every draw. */
    void updateDerivedMatrices();
    /** The target resolution from the frame-buffer renderer (divided by 2 to the power of its
        frame buffer's mipmap level), or from the context's viewport without one. */
    void updateTargetResolution();

    /** Whether the renderer was made to bind programs without drawing. */
    bool isPreloadOnly() const noexcept                             { return preloadOnly; }
    /** The number of advanceDepthOffset calls since the last clearHelpers. */
    juce::uint64 getDepthOffsetCount() const noexcept               { return depthOffsetCount; }
    /** The number of beginGroup calls not yet ended. */
    juce::int64 getGroupNesting() const noexcept                    { return groupNesting; }
    /** The stack sizes (for balance checks). */
    size_t getNumWindowMatrices() const noexcept                    { return windowMatrices.size(); }
    size_t getNumModelMatrices() const noexcept                     { return modelMatrices.size(); }
    const std::vector<VertexModifier*>& getVertexModifiers() const noexcept    { return vertexModifiers; }
    const std::vector<FragmentModifier*>& getFragmentModifiers() const noexcept { return fragmentModifiers; }
    bool getClampColor() const noexcept                             { return clampColor; }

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

    /** A helper list reaching this many records or more is a leak: it is reported and emptied. */
    static constexpr size_t helperLeakThreshold = 100000;

private:
    ConcreteGraphicsRenderer (graphics::GraphicsContext& context, bool preloadOnly);

    /** A capture of the following draws: the context's feedback object and its primitive type. */
    struct TransformFeedbackEntry
    {
        zek::Object* feedback = nullptr;
        juce::int64 primitiveType = 0;
    };

    /** A depth state saved by pushDepthState. */
    struct DepthState
    {
        bool depthTest = false, depthWrite = false;
    };

    // In the order they are built.
    graphics::GraphicsContext& graphicsContext;
    GraphicsStandardResources* standardResources = nullptr;
    std::unique_ptr<GraphicsRendererGlobals> globals;
    std::unique_ptr<GraphicsRendererWithoutGSVertexShader> vertexShaderWithoutGS;
    std::unique_ptr<GraphicsRendererWithGSVertexShader> vertexShaderWithGS;
    std::unique_ptr<Simple2dVertexShader> simple2dVertexShader;
    std::unique_ptr<DefaultLightShader> defaultLight;
    mutable zek::ObjectWeakPointer camera;
    const bool preloadOnly;
    bool clampColor = true;
    std::vector<glm::mat4> windowMatrices;
    juce::uint64 depthOffsetCount = 0;
    std::vector<glm::mat4> modelMatrices;
    std::vector<LightShader*> lights;
    std::vector<juce::int32> blendingModes;
    std::vector<DepthState> depthStates;
    std::vector<VertexModifier*> vertexModifiers;
    std::vector<FragmentModifier*> fragmentModifiers;
    FrameBufferRenderer* frameBufferRenderer = nullptr;
    bool drawing = false;
    juce::int64 groupNesting = 0;
    std::vector<TransformFeedbackEntry> transformFeedbacks;
    graphics::GeometryShader* geometryShader = nullptr;
    HelpersVector helpers;
    HelperRecording helperRecording = HelperRecording::followRenderingService;

    // The texture-copy draw.
    graphics::FrameBuffer* targetFrameBuffer = nullptr;
    std::vector<TextureDraw> textureDraws;
    FragmentColorShader* drawShader = nullptr;

    // The modifier stacks as the stages' selections take them; kept to draw without allocating.
    std::vector<zek::Object*> vertexModifierObjects, fragmentModifierObjects;

    /** The technique of the current blending mode from the standard resources (made on first use);
        null without resources or for a mode without technique. */
    BlendingModeTechnique* findTechnique() const;
    /** The preparation of every draw call for geometry: globals, derived matrices, stages, program. */
    bool prepareDraw (Geometry* geometry);
    /** Draws a standard geometry of kind with one instance, placed by placement (pushed as a model
        matrix inside a camera, else as a window matrix) unless it is null. */
    void drawStandardGeometry (Geometry& geometry, juce::int64 kind, const glm::mat4* placement);
    void pushPlacement (const glm::mat4& placement);
    void popPlacement();

    HelperState getCurrentHelperState() const;
    void checkHelperLeak (bool clearEverything);
    bool copyIntoTarget (graphics::Pixel2dBuffer& pixels);

    JUCE_DECLARE_NON_COPYABLE (ConcreteGraphicsRenderer)
};

} // namespace palvo
