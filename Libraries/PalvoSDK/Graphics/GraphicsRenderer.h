#pragma once

#include "PalvoSDK/Graphics/HelpersHost.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

namespace zek
{
class Color;
class Buffer;
class BufferArray;
}

namespace graphics
{
class FragmentShader;
class GammaValue;
class GeometryShader;
class GraphicsContext;
class VertexShader;
}

namespace palvo
{

class ColorAttributesFragmentColorShader;
class FragmentColorShader;
class FragmentModifier;
class FrameBufferRenderer;
class Geometry;
class GraphicsStandardResources;
class LightShader;
class Texture;
class TextureFragmentColorShader;
class Transform2d;
class UniformColorizer;
class VertexModifier;

//==============================================================================
/**
    The one interface every element draws through. It keeps the drawing state of a pass as stacks
    (window and model matrices on the helpers side, lights, depth states, blending modes, vertex and
    fragment modifiers, transform feedbacks, groups), opens and closes draws with a fragment colour
    shader, offers primitive draws, and records the interactive helpers drawn during the pass.

    A draw: push what it needs, beginDraw (when it answers false, draw nothing and do not call
    endDraw), draw, endDraw, then pop exactly what was pushed, in reverse order. Draws do not nest.

    The operations here do nothing or answer neutrally; the dummy renderer answers every query
    without drawing, and the concrete renderer draws on its graphics context. Registered abstract,
    base "Object". Used on the thread of the rendering service that owns the renderer's graphics
    context; no locks.
*/
class GraphicsRenderer : public zek::Object, public HelpersHost
{
public:
    /** The blending modes the renderer's stack gives a meaning of its own (BlendingMode values). */
    enum BlendingModeValue : juce::int64 { passThroughBlending = 0, replaceBlending = 1, normalBlending = 2 };

    GraphicsRenderer();
    ~GraphicsRenderer() override;

    //==============================================================================
    /** The context drawn on; null here. */
    virtual graphics::GraphicsContext* getGraphicsContext() const           { return nullptr; }
    /** The off-screen renderer whose target is being drawn (the target resolution follows it);
        ignored here. */
    virtual void setFrameBufferRenderer (FrameBufferRenderer* /*renderer*/)  {}
    /** The one set last; null here. */
    virtual FrameBufferRenderer* getFrameBufferRenderer() const             { return nullptr; }
    /** The size of the current target in pixels. */
    virtual glm::ivec2 getTargetResolution() const = 0;
    /** Whether helpers are recorded (a switch of the rendering service that made the renderer). */
    virtual bool areHelpersEnabled() const = 0;
    /** The camera currently rendered through, or null. */
    virtual Camera* getCamera() const = 0;
    /** Whether draws go through projection and view. */
    virtual bool isInsideCamera() const = 0;
    /** Appends lights (not owned) for the following draws. */
    virtual void pushLights (const std::vector<LightShader*>& lights) = 0;
    /** Removes the last count lights. */
    virtual void popLights (int count) = 0;
    /** Copies the lights into result; with addDefault and no light, the renderer's default light
        (directional, along (-0.2, -0.3, -0.4) normalised). */
    virtual void getLights (bool addDefault, std::vector<LightShader*>& result) const = 0;
    /** Counts one more layered draw: each moves later draws by -0.000025 in window depth, until
        clearHelpers sets the count back to 0. Nothing here. */
    virtual void advanceDepthOffset()                                       {}
    /** Top of the window-matrix stack; the identity here. */
    virtual glm::mat4 getWindowMatrix() const                               { return glm::mat4 (1.0f); }
    /** The current projection; the identity here. */
    virtual glm::mat4 getProjectionMatrix() const                           { return glm::mat4 (1.0f); }
    /** The current view; the identity here. */
    virtual glm::mat4 getViewMatrix() const                                 { return glm::mat4 (1.0f); }
    /** Top of the model-matrix stack; the identity here. */
    virtual glm::mat4 getModelMatrix() const                                { return glm::mat4 (1.0f); }
    /** inverse(W0) × window × projection × view × model inside the camera, else inverse(W0) ×
        window, W0 being the bottom window matrix: maps to normalised window coordinates. */
    virtual glm::mat4 getModelViewProjectionWindowMatrix() const = 0;
    /** Captures the following draws into feedback (primitiveKind: a GeometryType value); an active
        capture below it is paused first. False while a draw is open or when that pause fails;
        always false here. */
    virtual bool pushTransformFeedback (zek::Object& /*feedback*/, juce::int64 /*primitiveKind*/) { return false; }
    /** Ends the innermost capture. Nothing here. */
    virtual void popTransformFeedback()                                     {}
    /** Saves the depth state and sets the new one. Nothing here. */
    virtual void pushDepthState (bool /*depthTest*/, bool /*depthWrite*/)  {}
    /** Restores the last saved depth state. Nothing here. */
    virtual void popDepthState()                                            {}
    /** The gamma colours are produced for. */
    virtual const graphics::GammaValue& getRenderingGamma() const = 0;
    /** Sets the rendering gamma; ignored here. */
    virtual void setRenderingGamma (const graphics::GammaValue& /*gamma*/) {}
    /** The blending mode (a BlendingMode value) of the following draws; passThrough is pushed as
        normal. Nothing here. */
    virtual void pushBlendingMode (juce::int64 /*mode*/)                    {}
    /** Pops the blending mode. Nothing here. */
    virtual void popBlendingMode()                                          {}
    /** The top of the blending-mode stack, or replace when it is empty. */
    virtual juce::int64 getBlendingMode() const = 0;
    /** Adds modifier (not owned) to the vertex shader of the following draws, inside those pushed
        before it: the vertices go through the last pushed first, as a model matrix pushed last
        applies first. Nothing here. */
    virtual void pushVertexModifier (VertexModifier& /*modifier*/)         {}
    /** Removes the last vertex modifier. Nothing here. */
    virtual void popVertexModifier()                                        {}
    /** Appends modifier (not owned) to the fragment shader of the following draws. Nothing here. */
    virtual void pushFragmentModifier (FragmentModifier& /*modifier*/)     {}
    /** Removes the last fragment modifier. Nothing here. */
    virtual void popFragmentModifier()                                      {}
    /** Opens a draw with a fragment colour shader and an optional geometry shader. False when
        nothing will be drawn: then no draw may follow and endDraw is not called. True here. */
    virtual bool beginDraw (FragmentColorShader* /*shader*/, graphics::GeometryShader* /*geometryShader*/) { return true; }
    /** Whether a draw is open; true here. */
    virtual bool isDrawing() const                                          { return true; }
    /** Closes the draw opened by beginDraw. Nothing here. */
    virtual void endDraw()                                                  {}
    /** One point of size pixels (a size that is not positive draws 1). Nothing here. */
    virtual void drawPoint (const glm::vec3& /*position*/, float /*size*/) {}
    /** The standard disc scaled by radius at centre. Nothing here. */
    virtual void drawDisc (const glm::vec3& /*centre*/, float /*radius*/)  {}
    /** One line segment. Nothing here. */
    virtual void drawLine (const glm::vec3& /*from*/, const glm::vec3& /*to*/) {}
    /** The part of the standard 360-vertex circle from startAngle to endAngle (radians) in the
        plane of the two axes around centre; nothing when both axes have zero length or start > end,
        never more than the whole circle. Nothing here. */
    virtual void drawArc (const glm::vec3& /*centre*/, const glm::vec3& /*xAxis*/, const glm::vec3& /*yAxis*/,
                          float /*startAngle*/, float /*endAngle*/)         {}
    /** The standard unit quad through the current matrices. Nothing here. */
    virtual void drawQuad()                                                 {}
    /** The triangle corner, corner + edge1, corner + edge2; nothing when an edge has zero length.
        Nothing here. */
    virtual void drawTriangle (const glm::vec3& /*corner*/, const glm::vec3& /*edge1*/, const glm::vec3& /*edge2*/) {}
    /** count vertices of vertices from first (primitive: a PrimitiveType value); instanced above
        one instance, nothing at 0. Nothing here. */
    virtual void drawArrays (Geometry* /*geometry*/, zek::BufferArray& /*vertices*/, juce::int64 /*primitive*/,
                             int /*first*/, int /*count*/, int /*instances*/) {}
    /** Indexed draw of all of indices' indices. Nothing here. */
    virtual void drawElements (Geometry* /*geometry*/, zek::BufferArray& /*vertices*/, juce::int64 /*primitive*/,
                               zek::Buffer& /*indices*/, int /*instances*/) {}
    /** Draws what feedback captured. Nothing here. */
    virtual void drawTransformFeedback (Geometry* /*geometry*/, zek::Object& /*feedback*/, juce::int64 /*primitive*/,
                                        int /*instances*/)                   {}
    /** Fills the target with the unit quad through the 2D vertex shader, blending off. Nothing here. */
    virtual void drawFullFrame (graphics::FragmentShader& /*shader*/)       {}
    /** The standard textures, geometries and techniques. */
    virtual GraphicsStandardResources* getStandardResources() = 0;
    /** Binds the program of a draw with the renderer's globals; false when it cannot. False here. */
    virtual bool activateShaders (graphics::VertexShader& /*vertexShader*/, graphics::GeometryShader* /*geometryShader*/,
                                  graphics::FragmentShader* /*fragmentShader*/) { return false; }
    /** Swaps the front-face winding. */
    virtual void invertFrontFace() = 0;
    /** Whether clockwise polygons face the viewer. */
    virtual bool isFrontFaceClockwise() const = 0;
    /** Publishes the group index and count to the shaders; only the outermost of nested calls. */
    virtual void beginGroup (int groupIndex, int numGroups) = 0;
    /** The outermost end sets both numbers back to 0. */
    virtual void endGroup() = 0;
    /** Stores the flag that later draws copy into their blend shader's `clampColor`. */
    virtual void setClampColor (bool clamp) = 0;

    //==============================================================================
    /** The renderer's uniform colorizer set to colour (alpha clamped to [0, 1]). It is reset at
        every call and never shared with another renderer. */
    FragmentColorShader& getUniformColorizer (const glm::vec4& colour);
    /** The renderer's texture colorizer pointed at texture (not owned; may be null) at opacity (a
        negative opacity is 0). */
    FragmentColorShader& getTextureColorizer (Texture* texture, double opacity);
    /** The shader that draws geometries in their vertex colours (passes of UV maps and the like). */
    FragmentColorShader& getColorAttributesShader();
    /** beginDraw with the uniform colorizer set to colour. */
    bool beginDrawWithColor (const glm::vec4& colour, graphics::GeometryShader* geometryShader = nullptr);
    /** drawQuad between beginDraw and endDraw, when beginDraw accepts. */
    void renderQuad (FragmentColorShader& shader, graphics::GeometryShader* geometryShader = nullptr);
    /** renderQuad with the texture colorizer (texture may be null), then the texture's helpers
        re-based here (addHelpersOf). */
    void renderTexture (Texture* texture, double opacity);

    /** renderQuad with the texture colorizer through transform (drawTransformedQuad), then the
        texture's helpers re-based here under the transform's matrix. texture and transform may be
        null. */
    void renderTransformedTexture (Texture* texture, Transform2d* transform, double opacity);
    /** The unit quad through transform, inside an open draw: a Homogeneous2dTransform as a window
        matrix, any other through the standard 2D-transform vertex modifier on the standard 100 × 100
        grid (nothing while the standard resources have no grid), none as the plain quad. */
    void drawTransformedQuad (Transform2d* transform);
    /** geometry.render with this renderer: the geometry prepares, begins with shader and
        geometryShader (may be null), draws in geometryType (a GeometryType value) with its side (a
        SurfaceSide value, for triangles), and ends. */
    void renderGeometry (FragmentColorShader& shader, Geometry& geometry, juce::int64 geometryType,
                         graphics::GeometryShader* geometryShader, int side);
    /** When geometry prepares for geometryType and beginDraw accepts the texture colorizer (texture
        may be null), one instance of geometry, then endDraw. */
    void renderTexturedGeometry (Texture* texture, Geometry& geometry, juce::int64 geometryType, double opacity);

    /** pushVertexModifier for each modifier, in order. */
    void pushVertexModifiers (const std::vector<VertexModifier*>& modifiers);
    /** popVertexModifier count times. */
    void popVertexModifiers (int count);

    /** A line from from to to with a head at to (a triangle a fifth of the length long, in the
        plane of up); nothing when up has zero length or from equals to. */
    void drawArrow (const glm::vec3& from, const glm::vec3& to, const glm::vec3& up);
    /** Dashes of dash length separated by gaps of gap length from from to to (the last step stops
        at to): nothing when dash is not positive, one solid line when gap is not positive or when
        the line would hold more than maxDashPeriods dashes. */
    void drawDashedLine (const glm::vec3& from, const glm::vec3& to, float dash, float gap);
    /** A dashed line holding more dash-and-gap periods than this is drawn as one solid line. */
    static constexpr int maxDashPeriods = 10000;
    /** The outline of a projection volume, given the inverse of its projection to texture space:
        the corners (u, v, z), u and v in {0, 1}, z -1 (near) and 1 (far), taken back through
        inverseProjection. In white the near and far rectangles, the four edges joining them and a
        point of eyePointSize at the eye (0, 0, 0); in grey (0.7) the lines from the near corners to
        the eye when linesToEye is set, and on each rectangle the lines joining the midpoints of
        opposite edges. Each colour is drawn only when its draw is accepted. */
    void drawFrustumBox (const glm::mat4& inverseProjection, float eyePointSize = 2.0f, bool linesToEye = true);

    //==============================================================================
    /** Opens a helper's draw in a flat colour: pushBlendingMode (normal), then beginDrawWithColor
        (colour, no geometry shader). True when the draw is open: issue the primitives, then
        endHelperDraw. False when the renderer refused the draw: the blending mode is popped again
        here, nothing may be drawn and endHelperDraw is not called (as for beginDraw). */
    bool beginHelperDraw (const glm::vec4& colour);
    /** beginHelperDraw in the colour's red, green and blue at alpha 1; black draws white, so that a
        helper without colour still shows over a dark image. */
    bool beginHelperDraw (const zek::Color& colour);
    /** Ends what an accepted beginHelperDraw opened: endDraw, then popBlendingMode. Without an open
        helper draw it does nothing (and asserts). */
    void endHelperDraw();
    /** The handle of a point helper: a square of side radius + 2 pixels (radius x 3 when hovered,
        with its halo) centred on the projection of position into the window, in colour with the
        inverse-colour outline and centre dot (PointWithEdgeColorizer, one per process), blended
        normally. Allocates nothing. */
    void drawPointHelper (const glm::vec3& position, const glm::vec4& colour, float radius, bool hovered);

    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<UniformColorizer> uniformColorizer;
    std::unique_ptr<TextureFragmentColorShader> textureColorizer;
    std::unique_ptr<ColorAttributesFragmentColorShader> colorAttributesShader;
    // Whether a beginHelperDraw opened a draw that endHelperDraw has not ended yet.
    bool helperDrawOpen = false;

    JUCE_DECLARE_NON_COPYABLE (GraphicsRenderer)
};

/** The meta-class "GraphicsRenderer": abstract, base "Object". */
class GraphicsRendererClass : public zek::CppClassOf<GraphicsRenderer, GraphicsRendererClass>
{ public: GraphicsRendererClass(); };

} // namespace palvo
