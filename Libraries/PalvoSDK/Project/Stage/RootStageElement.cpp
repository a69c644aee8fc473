#include "PalvoSDK/Project/Stage/RootStageElement.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

RootStageElement::RootStageElement() = default;
RootStageElement::~RootStageElement() = default;

PALVO_DEFINE_STATIC_CLASS (RootStageElement)

RootStageElementClass::RootStageElementClass()
    : CppClassOf ({ "StageElement", false, { { "creatableInteractively", "false" }, { "friendlyName", "\"Stage\"" } }, {} })
{
}

void RootStageElementClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);
    setVariableAttribute ("placement", "default",
                          zek::State::readFromText (context, "-> nil", "Declaration of RootStageElement::placement::default"));
}

} // namespace palvo
