#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Tool/Animation/DefaultCanvasProvider.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"

#include <array>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

namespace palvo
{

//==============================================================================
/**
    Where a texture lands on the canvas it is drawn into: a 4 × 4 matrix from the content's
    normalised coordinates (0..1 across its width and height) to normalised coordinates of the
    canvas, and a 2D transform that carries the same map for texture lookups. Texture renderers and
    group layers own one through "OwnedPointer(Placement2d)"; it is also the extractor of a canvas
    that shows a part of another (its scale factor).

    Two canvases matter: the placement canvas, which the canvas provider above the placement gives
    for it, and the source canvas, the canvas of the content it places. The `anchor` (a point of the
    content, "{x=0.5, y=0.5}") lives in the source canvas; every other position in the placement
    canvas.

    The matrix is cached: it is rebuilt only after a change of a writable declared variable (at any
    depth) or when one of the eight canvas values (resolution and size of both canvases) differs from
    the ones it was built for. Abstract: the kinds say how their parameters make the transform
    (fillTransform) and how a matrix sets them (setFromMatrix). Rendering thread.
*/
class Placement2d : public DefaultCanvasProvider<Element>
{
public:
    /** Whether applyTransform rounds the new position to whole pixels of the canvas. */
    enum class SnapToPixels { no, yes };

    Placement2d();
    ~Placement2d() override;

    Canvas2dPosition anchor;

    //==============================================================================
    /** The placement's matrix, rebuilt first when it is stale or a canvas changed. */
    glm::mat4 getMatrix();
    /** The transform that carries the matrix, rebuilt likewise; null only when the kind names no
        transform class. Shared: it stays valid for a caller that holds it, even if the placement
        goes or switches to another transform class. */
    std::shared_ptr<Transform2d> getTransform();
    /** Marks the matrix stale: the next getMatrix or getTransform rebuilds it. */
    void invalidateMatrix() noexcept                    { stale = true; }
    /** Whether the next getMatrix rebuilds the matrix for a reason other than a canvas change. */
    bool isMatrixStale() const noexcept                 { return stale; }

    /** How much the placement scales the content along x and y, in normalised canvas units: here
        the lengths of the transform's images of the two unit vectors, (1, 1) before there is a
        transform. A canvas extracted through the placement is its source times this. */
    virtual glm::vec2 getScaleFactor() const;
    /** Sets the placement's own parameters so that its matrix becomes matrix (within what the kind
        can express). */
    virtual void setFromMatrix (const glm::mat4& matrix) = 0;
    /** Moves the placement by transform applied after reference's matrix, rounding the position to
        pixels with snap. Nothing here. */
    virtual void applyTransform (Placement2d& reference, const glm::mat3& transform, SnapToPixels snap);
    /** Whether point (in normalised canvas coordinates) falls on the placed content: mapped back
        through the matrix, its x and y both lie in 0..1, edges included. */
    virtual bool containsPoint (const glm::vec3& point);
    /** Writes the placement's map into transform (an instance of getTransformClass()). */
    virtual void fillTransform (Transform2d& transform) = 0;
    /** The class of the transform the placement fills. */
    virtual zek::Class* getTransformClass() const = 0;

    //==============================================================================
    /** The canvas that the provider above gives for this placement, and in source the canvas of the
        content it places (the empty canvas in place of a missing one). */
    Canvas& getPlacementCanvas (Canvas*& source) const;

    // Canvas provider.
    /** The provider above answers for the placement's holder (its owned pointer, else the placement
        itself): the source canvas for the anchor, the placement canvas for any other child. */
    Canvas* getCanvasOfChild (zek::Object& child) override;

    // Object.
    /** True for another placement or a graphics::Matrix4d; else the object model's rule. */
    bool isConvertibleTo (zek::Object& target) override;
    /** A placement of another class takes this matrix through setFromMatrix; a Matrix4d is set to
        it (notified); anything else as the object model assigns. */
    bool assignTo (zek::Object& target) const override;
    bool canAssignFrom (const zek::Object& source) const override;
    /** From another placement: its anchor (unless it is this one), then setFromMatrix with its matrix. */
    bool assignFrom (const zek::Object& source) override;
    /** A change of a variable whose declaration is not read-only makes the matrix stale. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    using CanvasSnapshot = std::array<float, 8>;

    std::shared_ptr<Transform2d> transform;
    glm::mat4 cachedMatrix { 1.0f };
    CanvasSnapshot canvasSnapshot {};
    bool stale = true;

    void updateMatrixCache();
};

/** Whether matrix is the identity within 1e-9 per entry: a placement matrix that moves nothing. */
bool isIdentityMatrix (const glm::mat4& matrix);

//==============================================================================
/** The meta-class "Placement2d": abstract, base "Element", friendlyName "2D Placement",
    nameForFriendlyNames "2dPlacement"; anchor (Canvas2dPosition, "{x=0.5, y=0.5}", advanced). */
class Placement2dClass : public zek::CppClassOf<Placement2d, Placement2dClass>
{ public: Placement2dClass(); };

} // namespace palvo
