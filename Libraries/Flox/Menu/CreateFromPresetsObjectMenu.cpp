/*
 * Turns a list of named preset states into menu entries. fill finds the list, completes the
 * entries that name no class, drops those that cannot go under the target and passes the rest to
 * addPresetEntry, which adds the command made by createPresetCommand. The element class, taken
 * from the target's class, supplies both the list when none was given and the class of incomplete
 * entries. Once presets is set, presetAttributeName is no longer consulted.
 */
#include "Flox/Menu/CreateFromPresetsObjectMenu.h"

#include "Flox/Command/CreateCommand.h"
#include "Flox/Command/SecretCommand.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Menu/CreateObjectMenu.h"
#include "Zek/Core/ClassRegistry.h"

namespace flox
{

namespace
{
    /** The class a preset's State names, or null when it names none or none that is registered. */
    zek::Class* resolvePresetClass (const zek::State& preset)
    {
        auto* registry = zek::ClassRegistry::getInstance();
        return preset.getClassExpression() != nullptr && registry != nullptr ? registry->resolve (preset.getClassExpression())
                                                                              : nullptr;
    }

    zek::Class* elementClassOfPresetsTarget (zek::Object* target)
    {
        auto* targetClass = target != nullptr ? target->getClass() : nullptr;
        return targetClass != nullptr ? targetClass->getClassAttribute ("target", nullptr) : nullptr;
    }
}

CreateFromPresetsObjectMenu::CreateFromPresetsObjectMenu() = default;

CreateFromPresetsObjectMenu::CreateFromPresetsObjectMenu (zek::Object* target, zek::Class* command, const juce::String& menuName,
                                                          const juce::String& icon, const juce::String& attributeName)
    : ObjectMenu (target, menuName, icon), presetAttributeName (attributeName), commandClass (command)
{
}

CreateFromPresetsObjectMenu::CreateFromPresetsObjectMenu (zek::Object* target, zek::Class* command, const juce::String& menuName,
                                                          const juce::String& icon, const zek::StatePtr& presetList)
    : ObjectMenu (target, menuName, icon), presets (presetList), commandClass (command)
{
}

juce::String CreateFromPresetsObjectMenu::getName() const
{
    if (name.getValue().isNotEmpty())
        return name.getValue();

    auto& self = const_cast<CreateFromPresetsObjectMenu&> (*this);
    return self.hasTarget() ? self.getTargetName (false) : juce::String();
}

void CreateFromPresetsObjectMenu::fill (ObjectMenuBuilder& builder)
{
    auto* target = getTarget();
    auto* elementClass = elementClassOfPresetsTarget (target);

    if (presets == nullptr)
    {
        // Only the lookup by attribute needs an element class; a list given to the constructor
        // works without one as long as its entries name their classes.
        if (elementClass == nullptr)
            return;

        // Read once, then held for the menu's life.
        presets = elementClass->getAttribute (presetAttributeName);
    }

    // An attribute that is missing, is not a set of variables or holds none leaves the menu empty.
    if (presets == nullptr || presets->getType() != zek::State::Type::variables || presets->getNumVariables() == 0)
        return;

    for (int i = 0; i < presets->getNumVariables(); ++i)
    {
        auto entry = presets->getVariableValue (i);

        // A null or void entry becomes a separator. An entry with values but no class takes the
        // element class, or is dropped when there is none. Entries that name a class skip this
        // block.
        if (entry == nullptr || entry->getClassExpression() == nullptr)
        {
            if (entry == nullptr || entry->isVoid())
            {
                builder.addSeparator();
                continue;
            }

            if (elementClass == nullptr)
                continue;

            // The shared list stays as it is: the entry is completed in a copy.
            auto completed = zek::makeState (*entry);
            completed->setClass (*elementClass);
            entry = completed;
        }

        auto* presetClass = resolvePresetClass (*entry);

        // Registration and the required ancestor are the only tests here, so a preset can offer a
        // class that "creatableInteractively" keeps out of CreateObjectMenu.
        if (presetClass == nullptr || ! hasRequiredAncestorUnder (*presetClass, target))
            continue;

        addPresetEntry (builder, presets->getVariableName (i), entry);
    }
}

void CreateFromPresetsObjectMenu::addPresetEntry (ObjectMenuBuilder& builder, const juce::String& presetName,
                                                  const zek::StatePtr& preset)
{
    builder.addCommand (createPresetCommand (presetName, preset), false, false);
}

ObjectCommand* CreateFromPresetsObjectMenu::createPresetCommand (const juce::String& presetName, const zek::StatePtr& preset)
{
    // Resolved here again because this method can be called directly, with a preset that did not
    // pass through fill; a null preset gives a null class.
    auto* presetClass = preset != nullptr ? resolvePresetClass (*preset) : nullptr;
    auto* chosenClass = commandClass;

    // The menu's commandClass wins over the preset's own choice. If it is null and the associated
    // class is abstract, chosenClass stays null here and the fallback below picks
    // StateCreateCommand.
    if (chosenClass == nullptr && presetClass != nullptr)
        if (auto* associated = presetClass->findAssociatedClass ("CreateCommand"))
            if (! associated->isAbstract() && associated->getClassExpressionText() != "ElementCreateCommand")
                chosenClass = associated;

    if (chosenClass == nullptr)
        chosenClass = StateCreateCommandClass::getInstance();

    auto* made = chosenClass != nullptr ? chosenClass->createObject() : nullptr;
    auto* command = dynamic_cast<ObjectCommand*> (made);

    if (command == nullptr)
    {
        // createObject may yield something that is not a command. Nobody else holds that object,
        // so it has to be destroyed before giving up.
        if (made != nullptr)
            made->destroy();

        return nullptr;
    }

    command->setTarget (getTarget(), true);
    command->name.setValue (zek::makeFriendlyName (presetName, true), zek::Notify::no);

    // What the command receives depends on its type: a DefaultCreateCommand gets the class alone,
    // a StateCreateCommand the whole preset, and any other command keeps just the target and name
    // set above.
    if (auto* defaultCommand = dynamic_cast<DefaultCreateCommand*> (command))
        defaultCommand->setClassToCreate (presetClass);
    else if (auto* stateCommand = dynamic_cast<StateCreateCommand*> (command))
        zek::StateObject::setState (stateCommand->state, preset, false);

    // Wrapping comes last, when the inner command already has its target, name and preset; the
    // caller then deals with the wrapper only.
    if (presetClass != nullptr
         && (presetClass->getBooleanAttribute ("deprecated", false) || presetClass->getBooleanAttribute ("secret", false)))
        return new SecretCommand (command);

    return command;
}

CreateFromPresetsObjectMenuClass::CreateFromPresetsObjectMenuClass()
    : CppClassOf ({ "ObjectMenu" })
{
}

} // namespace flox
