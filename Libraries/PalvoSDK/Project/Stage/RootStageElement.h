#pragma once

#include "PalvoSDK/Project/Stage/StageElement.h"

namespace palvo
{

//==============================================================================
/** The top of a pipeline's stage: every pipeline owns one, in its `stage`. It scopes the lookups of
    the elements inside it and stands without a placement of its own. */
class RootStageElement : public StageElement
{
public:
    RootStageElement();
    ~RootStageElement() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "RootStageElement": base "StageElement", creatableInteractively false,
    friendlyName "Stage"; `placement` defaults to no placement. */
class RootStageElementClass : public zek::CppClassOf<RootStageElement, RootStageElementClass>
{
public:
    RootStageElementClass();
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
