#pragma once

#include "PalvoSDK/Project/Stage/StageElement.h"
#include "Zek/Container/ObjectSelection.h"

namespace palvo
{

class Placement3d;
class RootStageElement;

//==============================================================================
/**
    The stage's record of the elements whose placements moved since its world matrices were last
    brought up to date: `dirtyStageElements` (Selection(StageElement)) keeps only the top-most ones,
    so that no element of it lies below another. A loaded 3D placement that changes marks the stage
    element that owns it; the stage root owns one invalidator and works through it at the start of
    its next update. Rendering thread; no locks.
*/
class Placement3dInvalidator : public zek::Object
{
public:
    Placement3dInvalidator();
    ~Placement3dInvalidator() override;

    zek::Selection<StageElement> dirtyStageElements;

    /** Adds the stage element that owns placement (its nearest stage-element ancestor), once:
        nothing when there is none or when it or an element above it is marked already; the marked
        elements below it are dropped (one change). */
    void markDirty (Placement3d& placement);
    /** Brings every marked subtree up to date (StageElement::updateWorldMatrices, the last marked
        first; deleted ones are skipped) and empties the set, with one change when it held any. */
    void flush();

    static zek::Class* getStaticClass() noexcept;
};

/** The stage of element's pipeline (findPipeline: the element itself, the nearest pipeline above
    it, else its project's), or null without a pipeline. */
RootStageElement* findStage (const zek::Object& element);
/** The invalidator of findStage (element) while that stage is loaded; null otherwise, and then a
    moved placement marks nothing (the stage's next preload covers it). */
Placement3dInvalidator* findStageInvalidator (zek::Object& element);

/** The meta-class "Placement3dInvalidator": base "Object"; dirtyStageElements (Selection(StageElement)). */
class Placement3dInvalidatorClass : public zek::CppClassOf<Placement3dInvalidator, Placement3dInvalidatorClass>
{ public: Placement3dInvalidatorClass(); };

} // namespace palvo
