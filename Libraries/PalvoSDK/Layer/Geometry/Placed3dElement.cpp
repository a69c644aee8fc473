/*
 * Gives an element a place in 3D through the placement it owns, and lets code holding some nested
 * object find the placed element around it. The base class offers no mapping; kinds that can be
 * looked through override getMapping.
 */
#include "PalvoSDK/Layer/Geometry/Placed3dElement.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Placed3dElement::Placed3dElement()
{
    placement.setParent (this);
}

Placed3dElement::~Placed3dElement() = default;

glm::mat4 Placed3dElement::getPlacementMatrix()
{
    auto* held = placement.get();
    return held != nullptr ? held->getMatrix() : glm::mat4 (1.0f);
}

Frustum* Placed3dElement::getMapping (glm::mat4&)
{
    return nullptr;
}

Placed3dElement* findPlaced3dElement (zek::Object& object)
{
    // The walk starts at object itself, so a placed element finds itself before an outer one.
    for (auto* o = &object; o != nullptr; o = o->getParent())
        if (auto* placed = dynamic_cast<Placed3dElement*> (o))
            return placed;

    return nullptr;
}

PALVO_DEFINE_STATIC_CLASS (Placed3dElement)

Placed3dElementClass::Placed3dElementClass()
    : CppClassOf ({ "AnnotatedElement", true, {},
                    { ZEK_VARIABLE (Placed3dElement, placement, "OwnedPointer(Placement3d)", false,
                                    { { "default", "=> 'PositionOrientationSize3dPlacement void" }, { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
