#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Zek/Core/State.h"

namespace flox
{

class ObjectCommand;

//==============================================================================
/**
    A menu offering one create command per preset of the target's element class (the class attribute
    "target" of the target's class). The presets are a State of named entries, each the State of an
    object (a class expression and values; without one, the element class); a void entry without a
    class expression stands for a separator. Entries whose class is not registered, or which need an
    ancestor the target lacks, are skipped.

    The presets are given, or read from the element class's attribute presetAttributeName at the first
    fill and held from then on. Members (not reflected): presets, presetAttributeName, commandClass
    (null: each preset chooses, see createPresetCommand). Message thread only.
*/
class CreateFromPresetsObjectMenu : public ObjectMenu
{
public:
    CreateFromPresetsObjectMenu();
    CreateFromPresetsObjectMenu (zek::Object* target, zek::Class* commandClass, const juce::String& name,
                                 const juce::String& iconName, const juce::String& presetAttributeName);
    CreateFromPresetsObjectMenu (zek::Object* target, zek::Class* commandClass, const juce::String& name,
                                 const juce::String& iconName, const zek::StatePtr& presets);

    /** The name when not empty, else the target's name without its parent (empty without target). */
    juce::String getName() const override;

    void fill (ObjectMenuBuilder& builder) override;

    /** Adds createPresetCommand (presetName, preset). */
    virtual void addPresetEntry (ObjectMenuBuilder& builder, const juce::String& presetName, const zek::StatePtr& preset);

    /** A new command (counted at 0) creating the preset in the target, named after presetName in
        capitalised words: of the command class; without one, of the preset class's concrete
        "CreateCommand" class (not "ElementCreateCommand"), else a StateCreateCommand. A command for
        a secret or deprecated class comes wrapped in a SecretCommand. Null when nothing can be made. */
    ObjectCommand* createPresetCommand (const juce::String& presetName, const zek::StatePtr& preset);

    zek::StatePtr presets;
    juce::String presetAttributeName;
    zek::Class* commandClass = nullptr;
};

/** The meta-class "CreateFromPresetsObjectMenu": base "ObjectMenu", concrete. */
class CreateFromPresetsObjectMenuClass : public zek::CppClassOf<CreateFromPresetsObjectMenu, CreateFromPresetsObjectMenuClass>
{
public:
    CreateFromPresetsObjectMenuClass();
};

} // namespace flox
