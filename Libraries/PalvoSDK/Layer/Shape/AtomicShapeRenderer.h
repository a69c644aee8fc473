#pragma once

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Layer/Shape/ShapeContext.h"
#include "PalvoSDK/Layer/Shape/ShapeRenderer.h"
#include "Zek/Atomic/Boolean.h"

#include <glm/vec2.hpp>

namespace palvo
{

class Shape;
class ShapeColorizer;

//==============================================================================
/**
    A shape renderer that draws each shape of the list itself: it fills a colorizer with the shape,
    the shape's context in the list (its index of the count, the edge lengths before it, its own
    and the list's) and the opacity, and draws the pixel area of the shape (computeDrawArea) with
    it, blended by `blendingMode` ("normal"), the fill's edge smoothed while `enableAntiAliasing`
    (on). Abstract: the kinds give the colorizer and the area.

    Rendering thread: the colorizer and the context are rewritten for every shape.
*/
class AtomicShapeRenderer : public ShapeRenderer
{
public:
    AtomicShapeRenderer();
    ~AtomicShapeRenderer() override;

    BlendingMode blendingMode;
    zek::Boolean enableAntiAliasing;

    //==============================================================================
    /** The colorizer that draws shape with context on a target of resolution pixels; null draws
        nothing. */
    virtual ShapeColorizer* getColorizer (Shape& shape, ShapeContext& context, glm::vec2 resolution) = 0;
    /** The matrix that maps the unit square to the pixel rectangle to draw for shape (placed
        already); the zero matrix means the whole target. */
    virtual glm::mat4 computeDrawArea (Shape& shape) = 0;
    /** Draws shape's area with colorizer under `blendingMode`. */
    virtual void renderShape (GraphicsRenderer& graphicsRenderer, Shape& shape, ShapeColorizer& colorizer);

    /** Fills the colorizer (opacity limited to [0, 1]) and draws one shape; nothing without a
        colorizer. */
    void renderShapeWithContext (GraphicsRenderer& graphicsRenderer, Shape& shape, ShapeContext& context, double opacity);
    /** Draws the pixel rectangle that area maps the unit square to with colorizer; the zero matrix
        draws the whole target. Expects the current matrix to map normalised target coordinates to
        clip space, as while render draws. */
    static void drawArea (GraphicsRenderer& graphicsRenderer, const glm::mat4& area, ShapeColorizer& colorizer);

    /** After the helpers, the modified list placed by (the current matrix in target coordinates) ×
        placement × matrix, each shape drawn at opacity × `opacity`, with the current matrix set to
        map normalised target coordinates straight to clip space meanwhile. */
    void render (GraphicsRenderer& graphicsRenderer, ShapeList& list, const glm::mat4& matrix, double opacity) override;

    /** The context of the shape drawn last (its values stay until the next draw). */
    ShapeContext& getShapeContext() noexcept         { return context; }

    static zek::Class* getStaticClass() noexcept;

private:
    ShapeContext context;
};

/**
    A draw area grown by margin pixels on each side: matrix (unit square to pixels) scaled about
    the centre of the rectangle its corners span (with the perspective divide) so that the rectangle
    gains margin on every side; a matrix that spans no area, or whose first two columns are zero,
    gives the axis-aligned rectangle of its corners grown by margin.
*/
glm::mat4 expandPlacementByMargin (const glm::mat4& matrix, float margin);

/** The meta-class "AtomicShapeRenderer": abstract, base "ShapeRenderer", secondValue "blendingMode";
    blendingMode (BlendingMode, "normal"), enableAntiAliasing (Boolean, true). */
class AtomicShapeRendererClass : public zek::CppClassOf<AtomicShapeRenderer, AtomicShapeRendererClass>
{ public: AtomicShapeRendererClass(); };

} // namespace palvo
