/*
 * Turns position, anchor, scale, rotation and flips into one canvas matrix, and solves those
 * parameters back from a matrix. computeLocalMatrix builds the placement's own part; fillTransform
 * multiplies the linked placement's matrix in front and keeps the product in previousMatrix. When
 * linkTo changes, variableChanged hands previousMatrix to setFromMatrix, which must therefore undo
 * what computeLocalMatrix does: change the two together. linkToMatrix is a stored copy of the
 * linked matrix, refreshed by postUpdate while a link is set. The free functions at the end find a
 * renderer's placement pointer and put a parametric placement in it.
 */
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"

#include "PalvoSDK/Graphics/GeometryHelpers.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Texture/ScaleFactorPlacement2dScale.h"
#include "PalvoSDK/Layer/Texture/SizePlacement2dScale.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Homography.h"

#include <cmath>
#include <initializer_list>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace palvo
{

Parametric2dPlacement::Parametric2dPlacement() : position (glm::vec2 (0.5f, 0.5f))
{
    for (auto* variable : std::initializer_list<zek::Object*> { &position, &scale, &rotation, &orientation, &horizontalFlip,
                                                               &verticalFlip, &linkTo, &linkToMatrix, &previousMatrix })
        variable->setParent (this);

    // Goes with the "propagateChildrenChanges" attribute that the meta-class declares for scale;
    // keep the two in step.
    scale.setFlag (zek::Object::propagateChildrenChanges);
}

Parametric2dPlacement::~Parametric2dPlacement() = default;

//==============================================================================
Placement2d* Parametric2dPlacement::getLinkedPlacement() const
{
    auto* renderer = const_cast<zek::WeakPointer<TextureRenderer>&> (linkTo).get();

    if (renderer == nullptr)
        return nullptr;

    auto* holder = findRendererPlacement (renderer);
    return holder != nullptr ? dynamic_cast<Placement2d*> (holder->get()) : nullptr;
}

// Identity without a link, for a renderer without a 2D placement, and for a link that leads back
// to this placement, which would otherwise be multiplied by its own matrix.
glm::mat4 Parametric2dPlacement::getLinkedMatrix() const
{
    auto* linked = getLinkedPlacement();
    return linked != nullptr && linked != this ? linked->getMatrix() : glm::mat4 (1.0f);
}

void Parametric2dPlacement::updateLinkToMatrix()
{
    linkToMatrix.setMatrix (getLinkedMatrix());
    getMatrix();
}

glm::mat3 Parametric2dPlacement::computeLocalMatrix() const
{
    const auto aspect = (float) getElementCanvas (position).getAspectRatio();

    auto factors = getScaleFactor();

    if (horizontalFlip.getValue())
        factors.x = -factors.x;

    if (verticalFlip.getValue())
        factors.y = -factors.y;

    const auto angle = orientation.getAngle() + (float) rotation.getValue();
    const auto at = position.toVec2(), anchorPoint = anchor.toVec2();

    // Each call multiplies on the right, so a point meets the steps from last to first: anchor to
    // the origin, scale and flips, turn, move to position. With anchor (0, 0), factor 1 and
    // position 0.5, x = 0.25 lands at 0.75, or at 0.25 when flipped horizontally.
    auto m = glm::translate (glm::mat4 (1.0f), glm::vec3 (at, 0.0f));

    // A NaN angle counts as a turn: it spreads to the matrix rather than being dropped.
    if (! (angle == 0.0f))
    {
        // The turn is made with x in units of the canvas height, or it would distort the content
        // on a canvas that is not square. On a 2:1 canvas the offset (0.25, 0) becomes (0.5, 0),
        // and a quarter turn makes it (0, 0.5), the same length in pixels.
        m = glm::scale (m, glm::vec3 (1.0f / aspect, 1.0f, 1.0f));
        m = glm::rotate (m, angle, glm::vec3 (0.0f, 0.0f, 1.0f));
        m = glm::scale (m, glm::vec3 (aspect, 1.0f, 1.0f));
    }

    m = glm::scale (m, glm::vec3 (factors, 1.0f));
    m = glm::translate (m, glm::vec3 (-anchorPoint, 0.0f));
    return matrix4dToMatrix3d (m);
}

glm::vec2 Parametric2dPlacement::snapPositionToPixels (const glm::vec2& point) const
{
    const auto resolution = getElementCanvas (*this).getResolution();

    // A canvas without a size has no pixel grid, and the division below would fail.
    if (resolution.x == 0.0f || resolution.y == 0.0f)
        return point;

    // At a width of 1920, x = 0.5003 is pixel 960.576, rounded to 961, which gives about 0.50052.
    return { std::round (resolution.x * point.x) / resolution.x, std::round (resolution.y * point.y) / resolution.y };
}

//==============================================================================
glm::vec2 Parametric2dPlacement::getScaleFactor() const
{
    auto* held = scale.get();
    // Without a scale object the factor is 0, and computeLocalMatrix then maps every point onto
    // position.
    return held != nullptr ? held->getScaleFactor() : glm::vec2 (0.0f);
}

// The matrix is read in full before the first parameter is set, so it may come from this
// placement's own state. The anchor and orientation are kept; position, scale, rotation and both
// flips are solved around them.
void Parametric2dPlacement::setFromMatrix (const glm::mat4& matrix)
{
    const auto aspect = (float) getElementCanvas (position).getAspectRatio();
    const auto anchorPoint = anchor.toVec2();

    // Without the link and the anchor, and with x in units of the canvas height: T R S.
    const auto unlinked = glm::scale (glm::mat4 (1.0f), glm::vec3 (aspect, 1.0f, 1.0f)) * glm::inverse (getLinkedMatrix()) * matrix
                           * glm::translate (glm::mat4 (1.0f), glm::vec3 (anchorPoint, 0.0f))
                           * glm::scale (glm::mat4 (1.0f), glm::vec3 (1.0f / aspect, 1.0f, 1.0f));

    PositionOrientationSize3dPlacement parts;
    parts.setFromMatrix (unlinked);

    const auto at = parts.position.getVector();
    const auto sizes = parts.size.getValues();
    const auto z = parts.orientation.z.getValue();

    constexpr auto pi = juce::MathConstants<double>::pi;
    auto angle = std::fmod (z, 2.0 * pi);
    const auto front = angle < pi * 0.5 || angle > pi * 1.5;

    horizontalFlip.setValue (! front);
    // A half turn equals both flips together. With z at 200 degrees and sizes.z positive, both
    // flips are set and the angle becomes 20 degrees; with sizes.z negative only the horizontal
    // one is. At 10 degrees the horizontal flip is off, and a negative sizes.z sets the vertical
    // one.
    verticalFlip.setValue (front == (sizes.z < 0.0));

    if (! front)
        angle = std::fmod (angle + pi, 2.0 * pi);

    // Prefers the short way round: 350 degrees becomes -10.
    if (angle > pi)
        angle -= 2.0 * pi;

    // The translation is in canvas heights, so x goes back to a share of the width: 1 on a 2:1
    // canvas is 0.5.
    position.setVec2 ({ at.x / aspect, at.y });

    if (auto* held = scale.get())
        held->setScaleFactor ({ (float) sizes.x, (float) sizes.y });

    // computeLocalMatrix adds orientation and rotation, so rotation takes only the remainder: a
    // total of 80 degrees with an orientation of 90 gives -10.
    rotation.setValue (angle - (double) orientation.getAngle());
}

void Parametric2dPlacement::applyTransform (Placement2d& reference, const glm::mat3& transform, SnapToPixels snap)
{
    // Multiplied from the left, transform acts in canvas coordinates, after the reference's own
    // matrix.
    setFromMatrix (matrix3dToMatrix4d (transform) * reference.getMatrix());

    // Snapping comes last and shifts the position only; scale and rotation stay as solved.
    if (snap == SnapToPixels::yes)
        position.setVec2 (snapPositionToPixels (position.toVec2()));
}

void Parametric2dPlacement::fillTransform (Transform2d& transform)
{
    const auto total = linkToMatrix.getMatrix() * matrix3dToMatrix4d (computeLocalMatrix());
    // Stored whatever kind of transform was passed, since a later change of linkTo starts from it.
    previousMatrix.setMatrix (total);

    if (auto* homogeneous = dynamic_cast<Homogeneous2dTransform*> (&transform))
        homogeneous->matrix.setMatrix (matrix4dToMatrix3d (previousMatrix.getMatrix()));
}

zek::Class* Parametric2dPlacement::getTransformClass() const
{
    // Must stay the class that fillTransform casts to; another kind would be left unfilled.
    return Homogeneous2dTransform::getStaticClass();
}

Canvas* Parametric2dPlacement::getSourceCanvas() const
{
    // The qualified call skips the override below, which would answer with this placement itself
    // while a link is set.
    return const_cast<Parametric2dPlacement&> (*this).Placement2d::getCanvasOfChild (const_cast<Canvas2dPosition&> (position));
}

Canvas* Parametric2dPlacement::getCanvasOfChild (zek::Object& child)
{
    // With a link, the parameters are measured in this placement as their canvas; the anchor keeps
    // the canvas the base gives it.
    if (&child != &anchor && linkTo.get() != nullptr)
        return this;

    return Placement2d::getCanvasOfChild (child);
}

//==============================================================================
juce::int64 Parametric2dPlacement::computeChangeCount()
{
    auto count = Placement2d::computeChangeCount();

    // Counts the held object's changes too, so that an edit inside the scale alters the sum.
    if (auto* held = scale.get())
        count += held->getNumChanges();

    return count;
}

void Parametric2dPlacement::postUpdate (FrameInformation& frame)
{
    // The linked placement may have moved since the last frame, so its matrix is read again before
    // the base's update.
    if (linkTo.get() != nullptr)
        updateLinkToMatrix();

    Placement2d::postUpdate (frame);
}

void Parametric2dPlacement::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &linkTo)
    {
        // The new link re-derives the parameters so that the content stays where it was.
        if (! isInSilentUpdate())
        {
            const zek::ScopedLoadingState keeping (*this);
            // linkTo already holds the new link here, so setFromMatrix divides by the new linked
            // matrix while previousMatrix still has the old total.
            setFromMatrix (previousMatrix.getMatrix());
        }

        // Also runs when the link was cleared and then stores the identity; postUpdate skips an
        // empty link and would leave the old matrix in place.
        if (isRunningInRenderingService())
            updateLinkToMatrix();
    }
    else if (&variable == &linkToMatrix)
    {
        invalidateMatrix();
    }

    Placement2d::variableChanged (variable, changedObject);
}

bool Parametric2dPlacement::isVariableChangeAtomic (zek::Object& variable)
{
    // A change of linkTo also rewrites position, scale, rotation and the flips through
    // variableChanged.
    return &variable == &linkTo;
}

//==============================================================================
zek::ObjectOwnedPointer* findRendererPlacement (zek::Object* element)
{
    // Layers can be nested, so this goes down until it meets something that is not a layer, or
    // null for a layer without a renderer.
    while (auto* layer = dynamic_cast<TextureLayer*> (element))
        element = layer->getRenderer();

    if (element == nullptr)
        return nullptr;

    auto* holder = dynamic_cast<zek::ObjectOwnedPointer*> (element->findVariable ("placement"));
    auto* placementClass = Placement2d::getStaticClass();
    auto* target = holder != nullptr ? holder->getTargetClass() : nullptr;

    // The name alone is not enough: a "placement" pointer declared for a class outside Placement2d
    // gives null. The pointer's declared class is tested, so an empty holder is still found.
    return target != nullptr && placementClass != nullptr && target->inheritsFrom (placementClass) ? holder : nullptr;
}

// A parametric placement already in the holder is reused and keeps its rotation, orientation,
// flips and link; any other content is replaced. If none can be created, the holder stays as it
// was.
void setParametricPlacement (zek::ObjectOwnedPointer& holder, const glm::vec2& anchor, const glm::vec2& position,
                             const glm::vec2& scale, PlacementScaleKind kind)
{
    auto* placement = dynamic_cast<Parametric2dPlacement*> (holder.get());

    if (placement == nullptr)
    {
        auto* cls = Parametric2dPlacement::getStaticClass();
        placement = cls != nullptr ? dynamic_cast<Parametric2dPlacement*> (cls->createObject()) : nullptr;

        if (placement == nullptr)
            return;

        holder.set (placement, true);
    }

    placement->anchor.setVec2 (anchor);
    placement->position.setVec2 (position);

    // A new scale object replaces the held one even when the kind is the same. If none is made,
    // the old scale stays.
    if (auto* made = kind == PlacementScaleKind::size ? createSizeScale (scale.x, scale.y) : createScaleFactorScale (scale.x, scale.y))
        placement->scale.set (made, true);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Parametric2dPlacement)

Parametric2dPlacementClass::Parametric2dPlacementClass()
    : CppClassOf ({ "Placement2d", false, {},
                    { ZEK_VARIABLE (Parametric2dPlacement, position, "Canvas2dPosition", false,
                                    { { "default", "{x=0.5, y=0.5}" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (Parametric2dPlacement, scale, "Placement2dScaleOwnedPointer", false,
                                    { { "default", "=> 'ScaleFactorPlacement2dScale void" }, { "propagateChildrenChanges", "true" },
                                      { "displayAsParameterGroup", "false" } }),
                      ZEK_VARIABLE (Parametric2dPlacement, rotation, "Angle", false, { { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (Parametric2dPlacement, orientation, "Placement2dOrientation", false),
                      ZEK_VARIABLE (Parametric2dPlacement, horizontalFlip, "Boolean", false),
                      ZEK_VARIABLE (Parametric2dPlacement, verticalFlip, "Boolean", false),
                      ZEK_VARIABLE (Parametric2dPlacement, linkTo, "WeakPointer(TextureRenderer)", false,
                                    { { "textWhenEmpty", "\"< None >\"" } }),
                      ZEK_VARIABLE (Parametric2dPlacement, linkToMatrix, "Matrix4d", true, { { "internal", "true" } }),
                      ZEK_VARIABLE (Parametric2dPlacement, previousMatrix, "Matrix4d", true, { { "internal", "true" } }) } })
{
}

void Parametric2dPlacementClass::declareVariables (zek::ExecutionContext& context)
{
    // Comes first, because the call below alters an attribute of a variable by name, and "anchor"
    // is not in this class's own list.
    CppClassOf::declareVariables (context);

    // The anchor is shown with the other parameters here: users place content by it.
    setVariableAttribute ("anchor", "advanced",
                          zek::State::readFromText (context, "false", "Declaration of Parametric2dPlacement::anchor::advanced"));
}

} // namespace palvo
