/*
 * Lists the presets kept in the "presets" attribute of the target's class, one loading command
 * each, in stored order.
 */
#include "Flox/Menu/SetPresetsObjectMenu.h"

#include "Flox/Command/LoadFromStateObjectCommand.h"
#include "Flox/Core/ObjectMenuBuilder.h"

namespace flox
{

void SetPresetsObjectMenu::fill (ObjectMenuBuilder& builder)
{
    auto* target = getTarget();
    auto* targetClass = target != nullptr ? target->getClass() : nullptr;
    const auto presets = targetClass != nullptr ? targetClass->getAttribute ("presets") : zek::StatePtr();

    // A missing target, class or attribute each ends as null here, so one test covers all three
    // and leaves the menu empty.
    if (presets == nullptr || presets->getType() != zek::State::Type::variables)
        return;

    for (int i = 0; i < presets->getNumVariables(); ++i)
        builder.addCommand (new LoadFromStateObjectCommand (target, presets->getVariableValue (i),
                                                            zek::makeFriendlyName (presets->getVariableName (i), true)),
                            false, false);
}

SetPresetsObjectMenuClass::SetPresetsObjectMenuClass()
    : CppClassOf ({ "ObjectMenu" })
{
}

} // namespace flox
