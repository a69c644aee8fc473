#pragma once

#include "PalvoSDK/Graphics/Widget/MouseDraggableHelper.h"
#include "Zek/Atomic/Boolean.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>

namespace palvo
{

//==============================================================================
/**
    A helper that shows one point of its target as a small square handle over the rendered image and
    moves it when the handle is dragged with the left button.

    The point is in widget-local coordinates (getPosition, setPosition). The handle is hit within
    getHitRadius pixels of the point's projection and is drawn through
    GraphicsRenderer::drawPointHelper, red while "selected", green otherwise; it shows its hover halo
    while the "mousePosition" (a graphics::IVector2d in output pixels, kept by the object that hosts
    the widget tree) lies on it. A drag keeps the point at the screen depth it had when the drag began;
    the drag protocol is MouseDraggableHelper's (one "Move " + name step at the release).

    A helper whose target does not resolve is never hit, draws no handle (its children still draw)
    and changes nothing. Registered abstract as "PointHelper", base "ObjectHelper". Used on the thread
    that owns the widget tree.
*/
class PointHelper : public MouseDraggableHelper<zek::Object>
{
public:
    PointHelper();
    PointHelper (zek::Object* target, const juce::String& helperName);
    ~PointHelper() override;

    /** Declared "selected" ("Boolean"). */
    zek::Boolean selected;

    //==============================================================================
    /** The point, in widget-local coordinates. */
    virtual glm::vec3 getPosition() = 0;
    /** Moves the point for a drag event: to the pixel of event at the depth the drag began (the ray,
        from the near to the far plane through the event's pixel, is for subclasses). */
    virtual void dragTo (zek::Object* initialValue, const juce::MouseEvent& event, const glm::vec3& rayStart, const glm::vec3& rayEnd);
    /** Writes the point, in widget-local coordinates. */
    virtual void setPosition (const glm::vec3& position) = 0;
    /** Whether the pixel lies strictly within getHitRadius of the point's projection (x, y only). */
    virtual bool hitTest (const glm::vec2& pixel);
    /** The handle's radius in pixels: 7. */
    virtual float getHitRadius()                        { return defaultHitRadius; }
    static constexpr float defaultHitRadius = 7.0f;
    /** Red (1, 0, 0, 1) while "selected", else green (0, 1, 0, 1). */
    virtual glm::vec4 getPointColor();

    //==============================================================================
    /** Null without target; else the children's answer, else this helper when the event's pixel
        hits the handle, else null. */
    GraphicsWidget* getWidgetAt (const juce::MouseEvent& event) override
    {
        return findWidgetAt (event, [this] (const glm::vec2& pixel) { return hitTest (pixel); });
    }
    /** Always the pointing hand. */
    juce::MouseCursor getMouseCursor (const juce::MouseEvent& event) override;
    /** The handle when the target resolves, then the children. */
    void draw (GraphicsRenderer& renderer) override;
    /** The base's, then remembers the point and its projection in pixels (with its depth). */
    void beginDrag() override;
    /** dragTo with the pixel ray through the event's integer position. */
    void drag (const juce::MouseEvent& event, zek::Object* initialValue) override;

    /** The point when the last drag began, and its projection in output pixels with its depth. */
    glm::vec3 getDragStartPosition() const noexcept     { return dragStartPosition; }
    glm::vec3 getDragStartPixel() const noexcept        { return dragStartPixel; }

    //==============================================================================
    /** A new point helper for object: the class associated with its class under "PointHelper"; when
        there is none (or it is abstract), the one under "Helper" if it is creatable and its name ends
        with "PointHelper". Null when neither is found. The helper observes object; the caller owns it. */
    static std::unique_ptr<PointHelper> createPointHelper (zek::Object& object);
    /** True exactly when createPointHelper would find a class (nothing is created). */
    static bool hasPointHelper (zek::Object& object);

    /** The registered meta-class, null outside the Widget library's lifetime. */
    static zek::Class* getStaticClass() noexcept;

protected:
    /** getWidgetAt with the hit test given: a final subclass passes its own, so that a root's walk
        tests each of its handles without a virtual call. */
    template <class HitTest>
    GraphicsWidget* findWidgetAt (const juce::MouseEvent& event, HitTest&& hits)
    {
        if (! hasTarget())
            return nullptr;

        if (auto* child = GraphicsWidget::getWidgetAt (event))
            return child;

        return hits (glm::vec2 ((float) event.x, (float) event.y)) ? this : nullptr;
    }

    /** hitTest's answer for a point projected already: whether glm::distance (pixel, projected) is
        below getHitRadius. Inline, so that a final subclass's hit test makes no call for it; the
        squared distance is compared instead, with the least square whose root is not below the
        radius, so that no root is taken and the answers stay the same. */
    bool isWithinHitRadius (const glm::vec2& pixel, const glm::vec2& projected)
    {
        const auto radius = getHitRadius();

        if (! knowsHitBound (radius))
            hitBound = { radius, findLeastSquareReaching (radius) };

        return isWithinKnownHitRadius (pixel, projected);
    }
    /** Whether the last radius isWithinHitRadius met is radius (isWithinKnownHitRadius answers for it);
        before the first, the default radius. */
    bool knowsHitBound (float radius) const noexcept    { return radius == hitBound.radius; }
    /** isWithinHitRadius for the radius it last met, which makes no call. */
    bool isWithinKnownHitRadius (const glm::vec2& pixel, const glm::vec2& projected) const noexcept
    {
        const auto delta = projected - pixel;
        return glm::dot (delta, delta) < hitBound.square;
    }

private:
    glm::vec3 dragStartPosition { 0.0f };
    glm::vec3 dragStartPixel { 0.0f };

    /** The last hit radius and the least float whose square root (as std::sqrt rounds it) is not
        below it: a distance is below the radius exactly when its square is below that. */
    struct HitBound
    {
        float radius = std::numeric_limits<float>::quiet_NaN();
        float square = 0.0f;
    };

    /** Known from the start for the default radius: a subclass that keeps it never computes it. */
    HitBound hitBound { defaultHitRadius, findLeastSquareReaching (defaultHitRadius) };

    /** The least float whose square root is not below radius (0 when no distance is below it). */
    static float findLeastSquareReaching (float radius);
};

//==============================================================================
/**
    A point helper for a point of the plane z = 0: drags move it along that plane, where the pixel
    ray through the mouse meets it (a ray parallel to the plane leaves the point for that event).
    Registered abstract as "Point2dHelper", base "PointHelper".
*/
class Point2dHelper : public PointHelper
{
public:
    using PointHelper::PointHelper;

    /** The point's x and y. */
    virtual glm::vec2 getPosition2d() = 0;
    /** Writes the point's x and y. */
    virtual void setPosition2d (const glm::vec2& position) = 0;
    /** Writes the point reached by a drag: setPosition2d here. */
    virtual void setDraggedPosition2d (zek::Object* initialValue, const juce::MouseEvent& event, const glm::vec2& position);

    /** (x, y, 0). */
    glm::vec3 getPosition() override                    { return glm::vec3 (getPosition2d(), 0.0f); }
    /** setPosition2d of x and y; z is dropped. */
    void setPosition (const glm::vec3& position) override;
    /** Where the line through the ray meets z = 0, through setDraggedPosition2d; nothing when the ray
        is parallel to the plane (its ends differ by less than 0.0001 in z). */
    void dragTo (zek::Object* initialValue, const juce::MouseEvent& event, const glm::vec3& rayStart, const glm::vec3& rayEnd) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PointHelper": abstract, base "ObjectHelper", variable "selected". */
class PointHelperClass : public zek::CppClassOf<PointHelper, PointHelperClass>
{ public: PointHelperClass(); };

/** The meta-class "Point2dHelper": abstract, base "PointHelper", no variables. */
class Point2dHelperClass : public zek::CppClassOf<Point2dHelper, Point2dHelperClass>
{ public: Point2dHelperClass(); };

} // namespace palvo
