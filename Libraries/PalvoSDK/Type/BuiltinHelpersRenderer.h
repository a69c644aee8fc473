#pragma once

#include "Zek/Core/Hook.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace zek { class Color; }

namespace palvo
{

/** The renderer every element draws through. It belongs to the graphics module, which comes after
    this one: the values here hold it by reference only and draw on it through a HelperPen. */
class GraphicsRenderer;

//==============================================================================
/**
    The drawing operations the media values draw their helpers with, lent by the graphics module
    (each forwards to the renderer operation of the same name; blending modes are BlendingMode
    values). The graphics module installs them (helperDrawingOperations) as soon as a renderer
    exists; without them a pen draws nothing.
*/
struct HelperDrawingOperations
{
    bool (*beginDrawWithColor) (GraphicsRenderer&, const glm::vec4& colour);
    void (*endDraw) (GraphicsRenderer&);
    void (*pushBlendingMode) (GraphicsRenderer&, long long mode);
    void (*popBlendingMode) (GraphicsRenderer&);
    void (*drawLine) (GraphicsRenderer&, const glm::vec3& from, const glm::vec3& to);
    void (*drawPoint) (GraphicsRenderer&, const glm::vec3& position, float size);
    void (*drawArc) (GraphicsRenderer&, const glm::vec3& centre, const glm::vec3& xAxis, const glm::vec3& yAxis,
                     float startAngle, float endAngle);
    void (*pushWindowMatrix) (GraphicsRenderer&, const glm::mat4& matrix);
    void (*popWindowMatrix) (GraphicsRenderer&);
};

/** The graphics module's operations, or null while none was installed. */
zek::Hook<const HelperDrawingOperations* ()>& helperDrawingOperations() noexcept;

//==============================================================================
/**
    What a media value draws its helpers with: a renderer and the operations lent for it. A helper
    draw is beginHelperDraw (the normal blending mode pushed, a draw opened in a colour), lines,
    points and arcs, then endHelperDraw. Rendering thread; the renderer must outlive the pen.
*/
class HelperPen
{
public:
    explicit HelperPen (GraphicsRenderer& renderer) noexcept;

    /** Opens a draw in colour without touching the blending mode; false when refused (nothing may
        be drawn and endDraw is not called). */
    bool beginDraw (const glm::vec4& colour);
    /** Closes what beginDraw opened. */
    void endDraw();
    /** Pushes the normal blending mode and opens a draw in colour; false when refused (the mode is
        popped again, endHelperDraw is not called). */
    bool beginHelperDraw (const glm::vec4& colour);
    /** beginHelperDraw in an element's colour label: opaque white when the label is black, else its
        red, green and blue, opaque. */
    bool beginHelperDraw (const zek::Color& label);
    /** Closes the draw and pops the blending mode. */
    void endHelperDraw();

    void drawLine (const glm::vec3& from, const glm::vec3& to);
    void drawPoint (const glm::vec3& position, float size);
    /** centre + cos t · xAxis + sin t · yAxis, t from startAngle to endAngle. */
    void drawArc (const glm::vec3& centre, const glm::vec3& xAxis, const glm::vec3& yAxis, float startAngle, float endAngle);
    /** Pushes (current window matrix) × matrix; popWindowMatrix pops it. */
    void pushWindowMatrix (const glm::mat4& matrix);
    void popWindowMatrix();

private:
    GraphicsRenderer& renderer;
    const HelperDrawingOperations* operations;
};

//==============================================================================
/** A second base of the values and elements that draw their own helpers in the editor's viewports.
    Both operations draw nothing here; the classes that show helpers fill them. */
class BuiltinHelpersRenderer
{
public:
    virtual ~BuiltinHelpersRenderer() = default;

    /** Draws the helpers; nothing when enabled is false (for an element: it is not selected). */
    virtual void renderBuiltinHelpers (GraphicsRenderer& /*renderer*/, bool /*enabled*/) {}
    /** Draws what goes above every element's helpers. */
    virtual void renderBuiltinHelpersOverlay (GraphicsRenderer& /*renderer*/, bool /*enabled*/) {}
};

} // namespace palvo
