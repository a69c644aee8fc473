#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/Texture/ExtractorCanvas.h"
#include "PalvoSDK/Layer/Texture/Placement2dOrientation.h"
#include "PalvoSDK/Layer/Texture/Placement2dScaleOwnedPointer.h"
#include "PalvoSDK/Layer/TextureRenderer.h"
#include "Zek/Atomic/Angle.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    The 2D placement a user edits: the content's `anchor` lands at `position`, scaled by `scale`,
    turned by `orientation` plus `rotation` (radians) and mirrored by the two flips about the
    content's own axes. A content point p lands at

        position + S(1/a) · R(angle) · S(a) · S(scale) · (p − anchor)

    where a is the aspect ratio of the placement canvas: rotating between the two aspect scalings
    keeps shapes undistorted on a canvas that is not square (an angle of exactly 0 skips both).

    With `linkTo` naming a texture renderer, the placement follows that renderer's placement: its
    matrix is the linked matrix (`linkToMatrix`, read again at every postUpdate) times its own, and
    its children live in a canvas of its own, the placement canvas extracted through the linked
    placement's scale. Changing the link keeps the placement where it was on the canvas.
    `previousMatrix` holds the last whole matrix it made. Rendering thread.
*/
class Parametric2dPlacement : public Placement2d,
                              public ExtractorCanvas<Canvas>
{
public:
    Parametric2dPlacement();
    ~Parametric2dPlacement() override;

    Canvas2dPosition position;
    Placement2dScaleOwnedPointer scale;
    zek::Angle rotation;
    Placement2dOrientation orientation;
    zek::Boolean horizontalFlip, verticalFlip;
    zek::WeakPointer<TextureRenderer> linkTo;
    graphics::Matrix4d linkToMatrix, previousMatrix;

    //==============================================================================
    /** The placement of the renderer `linkTo` names, or null. */
    Placement2d* getLinkedPlacement() const;
    /** The linked placement's matrix; the identity without one. */
    glm::mat4 getLinkedMatrix() const;
    /** `linkToMatrix` := getLinkedMatrix (notified), then the matrix is brought up to date. */
    void updateLinkToMatrix();
    /** The placement's own 2D matrix (3 × 3 homogeneous), without the link. */
    glm::mat3 computeLocalMatrix() const;
    /** point rounded to whole pixels of the canvas the placement lives in (halves away from zero);
        point itself while that canvas has no resolution. */
    glm::vec2 snapPositionToPixels (const glm::vec2& point) const;

    //==============================================================================
    // Placement2d.
    /** The scale's factors; (0, 0) without a scale. */
    glm::vec2 getScaleFactor() const override;
    /** Position, scale, rotation and flips from matrix, the orientation kept (see the class). */
    void setFromMatrix (const glm::mat4& matrix) override;
    /** setFromMatrix (transform · reference's matrix), then the position snapped to pixels if asked. */
    void applyTransform (Placement2d& reference, const glm::mat3& transform, SnapToPixels snap) override;
    /** The link's matrix times the local one, into `previousMatrix` (notified) and into transform. */
    void fillTransform (Transform2d& transform) override;
    /** Homogeneous2dTransform. */
    zek::Class* getTransformClass() const override;

    // The canvas of the children while linked.
    Placement2d* getExtractor() const override              { return getLinkedPlacement(); }
    /** The placement canvas (what a child other than the anchor is given without a link). */
    Canvas* getSourceCanvas() const override;
    zek::Object& asObject() override                        { return *this; }

    // Canvas provider.
    /** While linked, the placement's own canvas for every child but the anchor; else Placement2d's. */
    Canvas* getCanvasOfChild (zek::Object& child) override;

    // Element.
    /** The element's count plus the scale's change count. */
    juce::int64 computeChangeCount() override;
    /** While linked, updateLinkToMatrix; then the element's. */
    void postUpdate (FrameInformation& frame) override;

    // Object.
    /** A new link keeps the placement where it was (unless it is being copied or imported) and,
        on the rendering service, reads the linked matrix; `linkToMatrix` makes the matrix stale;
        the rest as Placement2d. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** True for `linkTo` only. */
    bool isVariableChangeAtomic (zek::Object& variable) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The owned pointer of element's placement (the renderer's for a texture layer, looked up through
    the layers' renderers): its variable "placement" when that owns 2D placements; else null. */
zek::ObjectOwnedPointer* findRendererPlacement (zek::Object* element);

/** How setParametricPlacement reads its scale: as factors, or as a size on the canvas. */
enum class PlacementScaleKind { factors, size };

/** Makes holder hold a Parametric2dPlacement (a new one unless it holds one), with anchor and
    position, and a new scale of scale read as kind says. All notified. */
void setParametricPlacement (zek::ObjectOwnedPointer& holder, const glm::vec2& anchor, const glm::vec2& position,
                             const glm::vec2& scale, PlacementScaleKind kind);

/** The meta-class "Parametric2dPlacement": base "Placement2d" (`anchor` not advanced); position
    (Canvas2dPosition, "{x=0.5, y=0.5}", often animated), scale (Placement2dScaleOwnedPointer, a new
    ScaleFactorPlacement2dScale), rotation (Angle, often animated), orientation
    (Placement2dOrientation), horizontalFlip and verticalFlip (Boolean), linkTo
    (WeakPointer(TextureRenderer), "< None >"), linkToMatrix and previousMatrix (Matrix4d, read-only,
    internal). */
class Parametric2dPlacementClass : public zek::CppClassOf<Parametric2dPlacement, Parametric2dPlacementClass>
{
public:
    Parametric2dPlacementClass();
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
