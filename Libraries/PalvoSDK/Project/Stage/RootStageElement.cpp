/*
 * Keeps the world matrices of a whole stage current. Loading computes them all once; after that
 * each frame's pre-update recomputes only the subtrees that the invalidator has gathered, before
 * the group passes the update on.
 */
#include "PalvoSDK/Project/Stage/RootStageElement.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

namespace palvo
{

RootStageElement::RootStageElement()
{
    invalidator.setParent (this);
}

RootStageElement::~RootStageElement() = default;

bool RootStageElement::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // Answered before the group is asked and without declaring a dependency, since this answer
    // does not change.
    if (&variable == &placement)
        return false;

    return GroupStageElement::isVariableVisible (variable, declarator);
}

bool RootStageElement::preUpdate (FrameInformation& frame)
{
    // Before any child is updated: they read world matrices that must include this frame's moves.
    invalidator.flush();
    return GroupStageElement::preUpdate (frame);
}

bool RootStageElement::preload()
{
    updateWorldMatrices();
    return true;
}

PALVO_DEFINE_STATIC_CLASS (RootStageElement)

RootStageElementClass::RootStageElementClass()
    : CppClassOf ({ "GroupStageElement", false, { { "creatableInteractively", "false" }, { "friendlyName", "\"Stage\"" } }, {} })
{
}

void RootStageElementClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);
    // The base must have declared the variables first, because this replaces the default of one
    // that already exists.
    setVariableAttribute ("placement", "default",
                          zek::State::readFromText (context, "-> nil", "Declaration of RootStageElement::placement::default"));
}

} // namespace palvo
