/*
 * Derives a canvas's aspect ratio, units and metric extent, and finds the canvas on which an
 * object is placed. The derived values come from the virtual getSize and getResolution, with the
 * size tried before the resolution and a fixed value when neither is set. The canvas lookups climb
 * the parent chain to the nearest provider and ask it about the child they came through. A missing
 * provider or a null answer becomes the shared EmptyCanvas, so callers always get a valid
 * reference.
 */
#include "PalvoSDK/Type/Canvas.h"

#include "PalvoSDK/Type/MediaEnumerations.h"
#include "PalvoSDK/Type/Homography.h"
#include "Zek/Atomic/Trigger.h"

#include <mutex>
#include <optional>

namespace palvo
{

namespace
{
    /** Width / height of a set two-number value. */
    double getRatio (const glm::vec2& size) noexcept
    {
        // Callers check hasSize or hasResolution first, which keeps the height from being 0.
        return (double) size.x / (double) size.y;
    }

    /** The nearest canvas provider above object (itself excluded) with the child through which the
        walk reached it; null when there is none. */
    CanvasProvider* findProviderOf (const zek::Object& object, zek::Object*& child)
    {
        child = const_cast<zek::Object*> (&object);

        // child trails ancestor by one step, so on return it is the provider's direct child on the
        // path, not necessarily the starting object. With object inside a layer inside a provider,
        // the second pass returns the provider with child set to the layer.
        for (auto* ancestor = object.getParent(); ancestor != nullptr; child = ancestor, ancestor = ancestor->getParent())
            if (auto* provider = dynamic_cast<CanvasProvider*> (ancestor))
                return provider;

        return nullptr;
    }

    Canvas& orEmptyCanvas (Canvas* canvas)
    {
        return canvas != nullptr ? *canvas : EmptyCanvas::getInstance();
    }
}

double Canvas::getAspectRatio() const
{
    if (hasSize())
        return getRatio (getSize());

    // A canvas of 1920 × 1080 pixels without a size gives about 1.778.
    if (hasResolution())
        return getRatio (getResolution());

    return 1.0;
}

Box2d Canvas::getBounds() const
{
    return Box2d (Box2d::Initial::unit);
}

bool Canvas::hasSize() const
{
    return isNonZeroSize (getSize());
}

bool Canvas::hasResolution() const
{
    return isNonZeroSize (getResolution());
}

int Canvas::getMostPreciseUnit() const
{
    if (hasSize())
        return canvasUnits::meters;

    return hasResolution() ? canvasUnits::pixels : canvasUnits::percents;
}

bool Canvas::supportsUnit (int unit) const
{
    switch (unit)
    {
        case canvasUnits::percents:     return true;
        case canvasUnits::pixels:       return hasResolution();
        case canvasUnits::meters:       return hasSize();
        default:                        return false;
    }
}

glm::vec2 Canvas::getSizeInUnit (int unit) const
{
    switch (unit)
    {
        case canvasUnits::percents:     return { 100.0f, 100.0f };
        case canvasUnits::pixels:       return getResolution();
        case canvasUnits::meters:       return getSize();
        default:                        return {};
    }
}

glm::vec2 Canvas::getPixelSize() const
{
    // Both values are needed: 4 × 2 meters at 2000 × 1000 pixels gives 0.002 per axis, while a
    // size alone still gets the fallback below.
    if (hasSize() && hasResolution())
        return getSize() / getResolution();

    return { 0.001f, 0.001f };
}

glm::vec2 Canvas::getMetricSize() const
{
    if (hasSize())
        return getSize();

    // The size is known to be unset here, so getPixelSize returns its 0.001 fallback: 1920 × 1080
    // pixels become 1.92 × 1.08 meters.
    if (hasResolution())
        return getPixelSize() * getResolution();

    return { 1.0f, 1.0f };
}

void CanvasProvider::signalCanvasChanged()
{
    if (auto* trigger = getCanvasChangedTrigger())
        trigger->trig();
}

EmptyCanvas& EmptyCanvas::getInstance()
{
    // Elements on several rendering threads may ask first at the same moment: one of them makes it.
    static std::once_flag made;
    // The optional reserves storage without building the canvas. The one call that call_once lets
    // through builds it in place, and threads that arrive meanwhile wait until it is finished.
    static std::optional<EmptyCanvas> instance;
    std::call_once (made, [] { instance.emplace(); });
    return *instance;
}

Canvas& getElementCanvas (const zek::Object& object)
{
    zek::Object* child = nullptr;

    if (auto* provider = findProviderOf (object, child))
        return orEmptyCanvas (provider->getCanvasOfChild (*child));

    return EmptyCanvas::getInstance();
}

// sourceCanvas is written on both paths and is never null afterwards, whatever it held before.
Canvas& getElementCanvas (const zek::Object& object, Canvas*& sourceCanvas)
{
    zek::Object* child = nullptr;
    auto* provider = findProviderOf (object, child);

    if (provider == nullptr)
    {
        sourceCanvas = &EmptyCanvas::getInstance();
        return EmptyCanvas::getInstance();
    }

    sourceCanvas = &orEmptyCanvas (provider->getSecondCanvasOfChild (*child));
    return orEmptyCanvas (provider->getCanvasOfChild (*child));
}

CanvasProvider* findParentCanvasProvider (const zek::Object& object, int depth)
{
    auto* ancestor = object.getParent();

    // A depth of 1 tests the parent only, and 0 tests nothing and gives null. A negative depth
    // climbs to the top of the tree.
    for (int level = 0; ancestor != nullptr && (depth < 0 || level < depth); ++level, ancestor = ancestor->getParent())
        if (auto* provider = dynamic_cast<CanvasProvider*> (ancestor))
            return provider;

    return nullptr;
}

zek::Object* findElement (const zek::Object& object)
{
    // ElementMarker is not related to zek::Object, so the cast looks sideways through the
    // ancestor's full type. The ancestor itself is returned, because the marker offers no way back
    // to the object.
    for (auto* ancestor = object.getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
        if (dynamic_cast<ElementMarker*> (ancestor) != nullptr)
            return ancestor;

    return nullptr;
}

zek::Hook<zek::Object* (const zek::Object&)> engineConfigurationFinder;

zek::Object* findEngineConfiguration (const zek::Object& object)
{
    return engineConfigurationFinder.callOr (nullptr, object);
}

int getCurrentCanvasUnit (const zek::Object& object)
{
    // No configuration, no such variable, or a variable that is not an enumeration all lead to
    // percents.
    if (auto* configuration = findEngineConfiguration (object))
        if (auto* unit = dynamic_cast<zek::Enumeration*> (configuration->findVariable ("currentCanvasUnit")))
            return (int) unit->getValue();

    return canvasUnits::percents;
}

} // namespace palvo
