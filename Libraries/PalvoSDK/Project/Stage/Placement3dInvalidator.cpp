#include "PalvoSDK/Project/Stage/Placement3dInvalidator.h"

#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"

namespace palvo
{

Placement3dInvalidator::Placement3dInvalidator()
{
    dirtyStageElements.setParent (this);
}

Placement3dInvalidator::~Placement3dInvalidator() = default;

void Placement3dInvalidator::markDirty (Placement3d& placement)
{
    auto* owner = zek::findAncestorOfType<StageElement> (placement, -1);

    // An element marked already, or one above it, brings this one up to date with it.
    if (owner == nullptr || dirtyStageElements.containsAncestorOf (*owner, false))
        return;

    if (dirtyStageElements.containsDescendantOf (*owner, true))
        dirtyStageElements.removeDescendantsOf (*owner, true, true);

    dirtyStageElements.add (owner, true, true);
}

Placement3dInvalidator* findStageInvalidator (zek::Object&)
{
    return nullptr;
}

PALVO_DEFINE_STATIC_CLASS (Placement3dInvalidator)

Placement3dInvalidatorClass::Placement3dInvalidatorClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Placement3dInvalidator, dirtyStageElements, "Selection(StageElement)", false) } })
{
}

} // namespace palvo
