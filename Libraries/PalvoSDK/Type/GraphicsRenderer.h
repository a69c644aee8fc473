#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace zek { class Color; }

namespace palvo
{

class Texture;

//==============================================================================
/**
    What elements and media values draw with: the renderer of the geometry layer implements it, the
    engine's outputs hand it on with its rendering gamma. Calls are made on the rendering thread;
    drawing calls come between a begin call that returned true and its end call.
*/
class GraphicsRenderer
{
public:
    virtual ~GraphicsRenderer() = default;

    double getGamma() const noexcept                { return gamma; }
    void setGamma (double newGamma) noexcept        { gamma = newGamma; }

    /** Starts a draw in the uniform colour, without changing the draw mode; false when refused. */
    virtual bool renderWithColor (const glm::vec4& colour) = 0;
    /** Ends the current draw. */
    virtual void endDraw() = 0;
    /** Pushes the helper draw mode and starts a draw in the uniform colour; false when refused. */
    virtual bool beginHelperDraw (const glm::vec4& colour) = 0;
    /** beginHelperDraw in an element's colour label: opaque white when the label is black, else
        its red, green and blue, opaque. */
    bool beginHelperDraw (const zek::Color& colour);
    /** Ends the draw and pops the draw mode. */
    virtual void endHelperDraw() = 0;
    /** One line between two points. */
    virtual void drawLine (const glm::vec3& from, const glm::vec3& to) = 0;
    /** One point of size pixels. */
    virtual void drawPoint (const glm::vec3& point, float size) = 0;
    /** The arc center + cos t · firstAxis + sin t · secondAxis, t from startAngle to endAngle. */
    virtual void drawArc (const glm::vec3& center, const glm::vec3& firstAxis, const glm::vec3& secondAxis,
                          float startAngle, float endAngle) = 0;
    /** Forgets the helpers drawn so far. */
    virtual void clearHelpers() {}

    /** Draws texture (may be null: nothing is drawn) over the whole target at opacity, then the
        helpers recorded over it. Nothing here; the graphics module's renderer draws. */
    virtual void renderTexture (Texture* /*texture*/, double /*opacity*/) {}

private:
    double gamma = 2.2;
};

/** The matrix stack of a renderer as its helpers see it. */
class HelpersHost
{
public:
    virtual ~HelpersHost() = default;

    /** Pushes the product of the current matrix and matrix. */
    virtual void pushMatrix (const glm::mat4& matrix) = 0;
    /** Removes what the last pushMatrix pushed. */
    virtual void popMatrix() = 0;
};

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
