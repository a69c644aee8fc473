#include "PalvoSDK/Project/Stage/Placement3dInvalidator.h"

#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Stage/RootStageElement.h"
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

void Placement3dInvalidator::flush()
{
    if (dirtyStageElements.isEmpty())
        return;

    // A recomputation may mark nothing new (world matrices are no placements), but the loop reads the
    // set afresh each time so that whatever it does leaves nothing behind.
    while (! dirtyStageElements.isEmpty())
    {
        const auto last = dirtyStageElements.getNumSelected() - 1;
        auto* element = dynamic_cast<StageElement*> (dirtyStageElements.get (last));
        dirtyStageElements.removeAt (last, false);

        if (element != nullptr)
            element->updateWorldMatrices();
    }

    dirtyStageElements.changed();
}

RootStageElement* findStage (const zek::Object& element)
{
    auto* pipeline = findPipeline (element);
    return pipeline != nullptr ? &pipeline->stage : nullptr;
}

Placement3dInvalidator* findStageInvalidator (zek::Object& element)
{
    auto* stage = findStage (element);
    return stage != nullptr && stage->isLoaded() ? &stage->invalidator : nullptr;
}

PALVO_DEFINE_STATIC_CLASS (Placement3dInvalidator)

Placement3dInvalidatorClass::Placement3dInvalidatorClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Placement3dInvalidator, dirtyStageElements, "Selection(StageElement)", false) } })
{
}

} // namespace palvo
