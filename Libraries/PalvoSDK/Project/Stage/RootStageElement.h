#pragma once

#include "PalvoSDK/Project/Stage/GroupStageElement.h"
#include "PalvoSDK/Project/Stage/Placement3dInvalidator.h"

namespace palvo
{

//==============================================================================
/** The top of a pipeline's stage: every pipeline owns one, in its `stage`. It is the group that
    scopes the lookups of the elements inside it, stands without a placement of its own (and hides
    that variable), and owns the stage's `invalidator`, which gathers the elements whose placements
    moved (not saved). Its preload computes every world matrix of the stage; from then on each of its
    pre-updates first recomputes the subtrees whose placements moved since the last one. */
class RootStageElement : public GroupStageElement
{
public:
    RootStageElement();
    ~RootStageElement() override;

    Placement3dInvalidator invalidator;

    /** The placement is hidden; the rest as the class declares. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** Flushes the invalidator, then the group's pre-update. */
    bool preUpdate (FrameInformation& frame) override;
    /** Computes every world matrix of the stage. */
    bool preload() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "RootStageElement", version 1: base "GroupStageElement", creatableInteractively
    false, friendlyName "Stage"; `placement` defaults to no placement. */
class RootStageElementClass : public zek::CppClassOf<RootStageElement, RootStageElementClass>
{
public:
    RootStageElementClass();
    int getVersion() const override     { return 1; }
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
