/*
 * Draws a point handle, finds whether a pixel hits it, and turns mouse drags into new positions.
 * Drawing and hit testing both start from getPosition, so a subclass supplies only where the point
 * is and how it is written. beginDrag has to run before drag, because dragTo reads the depth
 * stored there; Point2dHelper replaces that step by meeting the pixel ray with the plane z = 0.
 * The factory functions share one class lookup, so asking and creating agree on the class.
 */
#include "PalvoSDK/Graphics/Widget/PointHelper.h"

#include "Graphics/Type/IVector2d.h"
#include "PalvoSDK/Graphics/GeometryHelpers.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/StaticClass.h"

#include <cmath>

namespace palvo
{

PointHelper::PointHelper()
{
    // Each constructor parents the variable itself, so a further constructor has to do it as well.
    selected.setParent (this);
}

PointHelper::PointHelper (zek::Object* target, const juce::String& helperName)
    : MouseDraggableHelper (target, helperName)
{
    selected.setParent (this);
}

PointHelper::~PointHelper() = default;

//==============================================================================
void PointHelper::dragTo (zek::Object*, const juce::MouseEvent& event, const glm::vec3&, const glm::vec3&)
{
    // Only z comes from the start of the drag: with a start pixel of (100, 50, 0.4) and the mouse
    // at (110, 50), the point goes to the unprojection of (110, 50, 0.4).
    const auto pixel = glm::vec3 ((float) event.x, (float) event.y, dragStartPixel.z);
    setPosition (unprojectFromPixels (pixel));
}

bool PointHelper::hitTest (const glm::vec2& pixel)
{
    // The conversion to vec2 drops the depth. With radius 7, an offset of (3, 4) gives 25 < 49 and
    // hits, while (7, 0) gives 49 and misses.
    return isWithinHitRadius (pixel, glm::vec2 (projectToPixels (getPosition())));
}

float PointHelper::findLeastSquareReaching (float radius)
{
    // Nothing is below zero, a negative radius or NaN (a NaN bound keeps every comparison false).
    if (! (radius > 0.0f))
        return std::isnan (radius) ? radius : 0.0f;

    // The rounded square is at most a step or two away: a root is monotonic in its argument.
    auto square = radius * radius;

    // Steps down while the next smaller float still has a root that rounds up to the radius. For 7
    // the product 49 is already the least, so neither loop moves.
    while (square > 0.0f && std::sqrt (std::nextafter (square, 0.0f)) >= radius)
        square = std::nextafter (square, 0.0f);

    // Covers a product that was rounded too low, or underflowed to 0 for a tiny radius: it then
    // climbs to the first float whose root reaches the radius.
    while (std::sqrt (square) < radius)
        square = std::nextafter (square, std::numeric_limits<float>::infinity());

    return square;
}

glm::vec4 PointHelper::getPointColor()
{
    return selected.getValue() ? glm::vec4 (1.0f, 0.0f, 0.0f, 1.0f) : glm::vec4 (0.0f, 1.0f, 0.0f, 1.0f);
}

//==============================================================================
juce::MouseCursor PointHelper::getMouseCursor (const juce::MouseEvent&)
{
    return juce::MouseCursor::PointingHandCursor;
}

void PointHelper::draw (GraphicsRenderer& renderer)
{
    if (hasTarget())
    {
        // The host of the widget tree keeps the mouse position in output pixels.
        bool hovered = false;

        // The cast gives null when the variable is missing or of another type, and the handle is
        // then drawn without halo.
        if (auto* mouse = dynamic_cast<graphics::IVector2d*> (findVariableInAncestors ("mousePosition", zek::findClass ("IVector2d"))))
            hovered = hitTest (glm::vec2 (mouse->getVector()));

        renderer.drawPointHelper (getPosition(), getPointColor(), getHitRadius(), hovered);
    }

    // Children are drawn after the handle and so lie over it, matching findWidgetAt, which asks
    // them first.
    GraphicsWidget::draw (renderer);
}

void PointHelper::beginDrag()
{
    // An override must call this method, or dragTo works with the depth of an earlier drag, 0
    // before the first.
    MouseDraggableHelper::beginDrag();
    dragStartPosition = getPosition();
    dragStartPixel = projectToPixels (dragStartPosition);
}

void PointHelper::drag (const juce::MouseEvent& event, zek::Object* initialValue)
{
    // The ray serves overrides of dragTo; the base version uses only the event's pixel.
    const auto ray = getPixelRay (event.x, event.y);
    dragTo (initialValue, event, ray.start, ray.end);
}

//==============================================================================
namespace
{
    /** The point-helper class of object's class: under "PointHelper", else a creatable one under
        "Helper" whose name ends with "PointHelper"; null when there is none. */
    zek::Class* findPointHelperClass (zek::Object& object)
    {
        auto* objectClass = object.getClass();

        if (objectClass == nullptr)
            return nullptr;

        if (auto* cls = objectClass->findAssociatedClass ("PointHelper"); cls != nullptr && ! cls->isAbstract())
            return cls;

        // The name filters out helpers of other shapes: "SegmentHelper" fails the test. It proves
        // nothing about the C++ type, which createPointHelper checks by a cast.
        if (auto* cls = objectClass->findAssociatedClass ("Helper"); cls != nullptr && ! cls->isAbstract()
                                                                      && cls->getClassExpressionText().endsWith ("PointHelper"))
            return cls;

        return nullptr;
    }
}

std::unique_ptr<PointHelper> PointHelper::createPointHelper (zek::Object& object)
{
    auto* helperClass = findPointHelperClass (object);

    if (helperClass == nullptr)
        return {};

    auto* created = helperClass->createObject();
    auto* helper = dynamic_cast<PointHelper*> (created);

    if (helper == nullptr)
    {
        // An object of another type is still owned here and has to be released before returning
        // null.
        if (created != nullptr)
            created->destroy();

        return {};
    }

    helper->setTarget (&object, true);
    return std::unique_ptr<PointHelper> (helper);
}

bool PointHelper::hasPointHelper (zek::Object& object)
{
    // True promises a class, not a helper: createPointHelper still returns null if the object made
    // is no PointHelper.
    return findPointHelperClass (object) != nullptr;
}

//==============================================================================
void Point2dHelper::setDraggedPosition2d (zek::Object*, const juce::MouseEvent&, const glm::vec2& position)
{
    setPosition2d (position);
}

void Point2dHelper::setPosition (const glm::vec3& position)
{
    setPosition2d ({ position.x, position.y });
}

void Point2dHelper::dragTo (zek::Object* initialValue, const juce::MouseEvent& event, const glm::vec3& rayStart, const glm::vec3& rayEnd)
{
    glm::vec2 onPlane;

    // Axis 2 is z, and onPlane is read only after success. A ray from (0, 0, 10) to (4, 2, -10)
    // crosses at (2, 1).
    if (intersectLineWithAxisPlane (rayStart, rayEnd, 2, onPlane))
        setDraggedPosition2d (initialValue, event, onPlane);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (PointHelper)
PALVO_DEFINE_STATIC_CLASS (Point2dHelper)

PointHelperClass::PointHelperClass()
    : CppClassOf ({ "ObjectHelper", true, {}, { ZEK_VARIABLE (PointHelper, selected, "Boolean", false) } })
{
}

Point2dHelperClass::Point2dHelperClass() : CppClassOf ({ "PointHelper", true }) {}

} // namespace palvo
