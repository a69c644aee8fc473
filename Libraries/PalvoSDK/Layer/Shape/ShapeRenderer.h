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
    The element of a shape layer that draws the shape list of the layer's generator: with its own
    `opacity` (multiplying the alpha of what it draws), its shape `modifiers` (applied to the list
    first) and its own 2D `placement` (composed with the list's). The content of a "shr" document.
    Abstract: the kinds say how they draw a list (renderShapes).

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
    /** The placement composed with the list's ("OwnedPointer(Placement2d)"); none: the identity. */
    zek::OwnedPointer<Placement2d> placement;

    //==============================================================================
    /**
        Draws list on graphicsRenderer, each shape placed by matrix (canvas pixels, as the list's
        accumulated placements) times its own placement: the opacity is multiplied by `opacity`, the
        active modifiers rework the list, and the placement (in normalised coordinates of the target,
        brought to its pixels) is composed before matrix. Nothing for a list the modifiers leave
        empty.
    */
    void render (GraphicsRenderer& graphicsRenderer, ShapeList& list, const glm::mat4& matrix, double opacityFactor);

    /** The placement's matrix in pixels of a target of resolution (S × placement × S⁻¹, S the scale
        by resolution); the identity without placement or for an empty resolution. */
    glm::mat4 getPixelPlacement (glm::vec2 resolution);

    /** Opaque (120, 200, 140). */
    juce::Colour getDisplayColour() const override;
    bool isRenderable() const override              { return true; }

    static zek::Class* getStaticClass() noexcept;

protected:
    /** Draws the modified list with the composed matrix and the multiplied opacity (not limited). */
    virtual void renderShapes (GraphicsRenderer& graphicsRenderer, ShapeList& list, const glm::mat4& matrix, double opacity) = 0;
};

/** The meta-class "ShapeRenderer": abstract, base "AnnotatedElement", mainValue "opacity",
    documentExtension "shr"; opacity (Percentage, 1.0, often animated), modifiers, placement (a new
    Parametric2dPlacement of size scale 1 × 1, advanced). */
class ShapeRendererClass : public zek::CppClassOf<ShapeRenderer, ShapeRendererClass>
{ public: ShapeRendererClass(); };

} // namespace palvo
