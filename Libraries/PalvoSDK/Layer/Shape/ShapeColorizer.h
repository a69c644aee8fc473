#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"
#include "PalvoSDK/Layer/Shape/Shape.h"
#include "PalvoSDK/Layer/Shape/ShapeContext.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    The fragment colour shader of shape renderers: its snippet ("ShapeColorizer.pglsl", the
    interface `ShapeColorizer : FragmentColorShader`) evaluates `shape` at each pixel of the target
    and asks the colorizer kind for the colour of that signed distance and edge position
    (`computeShapeColor`), then scales the alpha by `opacity`. Kinds fill with `getFillFeather`.

    Abstract ("FragmentColorShader", not creatable interactively): the kinds come from other
    libraries. The renderer that hosts one sets its four variables before each draw. Rendering
    thread.
*/
class ShapeColorizer : public FragmentColorShader
{
public:
    ShapeColorizer();
    ~ShapeColorizer() override;

    /** The alpha factor of the drawn colour ("Percentage", 0 until a renderer sets it). */
    zek::Percentage opacity;
    /** The shape evaluated ("WeakPointer(Shape)"). */
    zek::WeakPointer<Shape> shape;
    /** The uniform attributes of the shape in its list ("WeakPointer(ShapeContext)"). */
    zek::WeakPointer<ShapeContext> shapeContext;
    /** Whether the fill's edge is smoothed over one pixel ("Boolean"). */
    zek::Boolean enableAntiAliasing;

    /** The four values a renderer draws one shape with: the opacity limited to [0, 1] (0 when not a
        number), the shape, its context and the anti-aliasing switch, without notification. */
    void setDrawnShape (double newOpacity, Shape* newShape, ShapeContext* context, bool antiAliasing);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ShapeColorizer": abstract, base "FragmentColorShader", its snippet,
    creatableInteractively false; opacity, shape, shapeContext, enableAntiAliasing. */
class ShapeColorizerClass : public ShaderClassOf<ShapeColorizer, ShapeColorizerClass>
{ public: ShapeColorizerClass(); };

} // namespace palvo
