#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/Shape/ShapeModifier.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <glm/mat4x4.hpp>

namespace palvo
{

class GraphicsRenderer;
class ShapeList;

//==============================================================================
/**
    The element of a shape layer that draws the shape list of the layer's generator into the
    current target: with its own `opacity` (multiplying the alpha of what it draws), its shape
    `modifiers` (applied to the list first) and its own 2D `placement`, applied between the incoming
    matrix and the shapes. The content of a "shr" document.

    Inside a group of renderers every child shows its placement and modifiers; a renderer at the top
    hides its placement, and its modifiers while it has none (so with its tools).

    Rendering thread.
*/
class ShapeRenderer : public AnnotatedElement
{
public:
    ShapeRenderer();
    ~ShapeRenderer() override;

    /** The alpha factor of the drawn pixels ("Percentage", 1 by default). */
    zek::Percentage opacity;
    /** The modifiers applied, in order, to the list before drawing ("OwnedVector(ShapeModifier)"). */
    zek::OwnedVector<ShapeModifier> modifiers;
    /** The placement between the incoming matrix and the shapes ("OwnedPointer(Placement2d)"). */
    zek::OwnedPointer<Placement2d> placement;

    //==============================================================================
    /** Hands element (the shape layer) to every modifier, active or not. */
    virtual void setTargetElement (Element* element);

    /**
        Draws list into the current target of graphicsRenderer: matrix maps the list's normalised
        coordinates to those of the canvas being drawn, opacity multiplies the alpha. Here only the
        helpers are recorded: under matrix, this renderer's and those of its active modifiers.
    */
    virtual void render (GraphicsRenderer& graphicsRenderer, ShapeList& list, const glm::mat4& matrix, double opacity);

    /** The placement's matrix, the identity without placement. */
    glm::mat4 getPlacementMatrix();

    /** Opaque (120, 200, 140). */
    juce::Colour getDisplayColour() const override;
    bool isRenderable() const override              { return true; }
    /** `placement` only inside a group of renderers; `modifiers` and `tools` also when not empty. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ShapeRenderer": abstract, base "AnnotatedElement", mainValue "opacity",
    documentExtension "shr"; opacity (Percentage, 1.0, often animated), modifiers, placement (a new
    Parametric2dPlacement of size scale 1 × 1). */
class ShapeRendererClass : public zek::CppClassOf<ShapeRenderer, ShapeRendererClass>
{ public: ShapeRendererClass(); };

} // namespace palvo
