#pragma once

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Layer/Shape/ShapeContext.h"
#include "PalvoSDK/Layer/Shape/ShapeRenderer.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

class ShapeColorizer;

//==============================================================================
/**
    A shape renderer that draws each shape of the list itself, through a colorizer, blended by
    `blendingMode` ("normal"), the fill's edge smoothed while `enableAntiAliasing` (on). Each shape
    is drawn over the whole target with the colorizer's `opacity` (limited to [0, 1]), `shape`,
    `shapeContext` (its index and the count, the edge lengths of the shapes before it, its own and
    the list's) and `enableAntiAliasing` set. Abstract: the kinds give the colorizer.

    Rendering thread.
*/
class AtomicShapeRenderer : public ShapeRenderer
{
public:
    AtomicShapeRenderer();
    ~AtomicShapeRenderer() override;

    BlendingMode blendingMode;
    zek::Boolean enableAntiAliasing;

    /** The colorizer that draws the shapes; null draws nothing. */
    virtual ShapeColorizer* getColorizer() = 0;

    /** The context of the shape drawn last (its values stay until the next draw). */
    ShapeContext& getShapeContext() noexcept         { return context; }

    static zek::Class* getStaticClass() noexcept;

protected:
    void renderShapes (GraphicsRenderer& graphicsRenderer, ShapeList& list, const glm::mat4& matrix, double opacity) override;

private:
    ShapeContext context;
};

/** The meta-class "AtomicShapeRenderer": abstract, base "ShapeRenderer", secondValue "blendingMode";
    blendingMode (BlendingMode, "normal"), enableAntiAliasing (Boolean, true). */
class AtomicShapeRendererClass : public zek::CppClassOf<AtomicShapeRenderer, AtomicShapeRendererClass>
{ public: AtomicShapeRendererClass(); };

} // namespace palvo
