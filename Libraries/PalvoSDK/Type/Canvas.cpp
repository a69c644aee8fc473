#include "PalvoSDK/Type/Canvas.h"

#include "PalvoSDK/Type/MediaEnumerations.h"
#include "PalvoSDK/Type/Homography.h"

namespace palvo
{

bool Canvas::supportsUnit (int unit) const
{
    switch (unit)
    {
        case canvasUnits::percents:     return true;
        case canvasUnits::pixels:       return isNonZeroSize (getResolution());
        case canvasUnits::meters:       return isNonZeroSize (getSize());
        default:                        return false;
    }
}

EmptyCanvas& EmptyCanvas::getInstance()
{
    static EmptyCanvas instance;
    return instance;
}

Canvas& getElementCanvas (const zek::Object& object)
{
    auto* child = const_cast<zek::Object*> (&object);

    for (auto* ancestor = object.getParent(); ancestor != nullptr; child = ancestor, ancestor = ancestor->getParent())
    {
        if (auto* provider = dynamic_cast<CanvasProvider*> (ancestor))
        {
            if (auto* canvas = provider->getCanvasOfChild (*child))
                return *canvas;

            break;
        }
    }

    return EmptyCanvas::getInstance();
}

CanvasProvider* findParentCanvasProvider (const zek::Object& object, int depth)
{
    auto* ancestor = object.getParent();

    for (int level = 0; ancestor != nullptr && (depth < 0 || level < depth); ++level, ancestor = ancestor->getParent())
        if (auto* provider = dynamic_cast<CanvasProvider*> (ancestor))
            return provider;

    return nullptr;
}

zek::Object* findElement (const zek::Object& object)
{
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
    if (auto* configuration = findEngineConfiguration (object))
        if (auto* unit = dynamic_cast<zek::Enumeration*> (configuration->findVariable ("currentCanvasUnit")))
            return (int) unit->getValue();

    return canvasUnits::percents;
}

} // namespace palvo
