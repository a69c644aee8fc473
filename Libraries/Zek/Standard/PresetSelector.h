#pragma once

#include "Zek/Atomic/AtomicValue.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Core/View.h"
#include "Zek/Standard/Preset.h"

namespace zek
{

class ExecutionContext;

//==============================================================================
/**
    Sits beside an object (its target): tells which preset is selected, whether the target was changed
    since (the read-only variable modified), and saves the target's values as a preset. The concrete
    selectors of the media engine's elements supply the pure operations; the editors offer the rest as
    buttons and menus.

    modified is set by the selector's watcher, a view over the target's variables that the last
    refreshDependencies() declared. Everything runs on the thread that owns the target's tree.
*/
class PresetSelector : public Object
{
public:
    /** A selector with modified false and its watcher bound to it. */
    PresetSelector();
    ~PresetSelector() override;

    /** True once a watched variable of the target changed since the selected preset was applied or
        overridden. Read-only for users. */
    Boolean modified;

    //==============================================================================
    /**
        The watcher: a view that observes every variable declared to it, and marks its selector
        modified when one of them changes. It is a member of the selector, not a variable.
    */
    class PresetModifiedDependencies : public ViewVariableDependenciesDeclarator
    {
    public:
        /** A watcher for selector (may be null: the watcher then ignores every change). */
        explicit PresetModifiedDependencies (PresetSelector* selector) noexcept : owner (selector) {}

        PresetSelector* getSelector() const noexcept        { return owner; }

        /** Marks the selector modified, unless it has no selector, the selector finds the change not
            relevant, or the changed object is not editable. The change of modified is volatile: it
            never becomes an undoable step of its own. */
        void objectChanged (Object& object, Object& changedObject) override;

    private:
        PresetSelector* owner;
    };

    //==============================================================================
    /** Appends the names of the presets the user can choose from. */
    virtual void getPresetNames (juce::StringArray& names) = 0;
    /** Selects the preset of that name (and resets modified). */
    virtual void selectPreset (const juce::String& name, Notify notify) = 0;
    /** Saves the target's values as a new preset. */
    virtual void saveAsNewPreset() = 0;
    /** Declares to declarator the selector's own variables that hold the selection. */
    virtual void declareSelectionDependencies (VariableDependenciesDeclarator& declarator) = 0;
    /** The selected preset, or null. */
    virtual Preset* getSelectedPreset() = 0;
    /** The name of the selected preset, or an empty text when none is selected. */
    virtual juce::String getSelectedPresetName();
    /** Whether a change the watcher heard (its notification's arguments) marks the selection
        modified; true by default. */
    virtual bool isRelevantChange (Object& object, Object& changedObject);
    /** The object whose values the presets hold. */
    virtual Object* getTarget() = 0;
    /** Declares to declarator the variables of the target that the selector watches. */
    virtual void declareDependencies (VariableDependenciesDeclarator& declarator) = 0;
    /** Whether the selected preset may be overridden; true by default. */
    virtual bool canOverridePreset();

    //==============================================================================
    /** The watcher forgets what it observed, then declareDependencies (watcher) declares the current
        variables. The editors that show a selector call it. */
    void refreshDependencies();

    /** Saves the target's values, asking the current execution context whether to override the
        selected preset or to save a new one (see savePreset (ExecutionContext&)). */
    void savePreset();

    /** Saves the target's values. When a preset is selected and may be overridden (canOverridePreset,
        and the list that owns it, if any, isWritable), context is asked "Saving new preset. Please
        choose an option." with the options "Override '<name>'" and "Save as new preset". Cancelled
        (or a context that cannot ask): nothing is saved. Override: inside the transaction
        "Update preset '<name>'", the preset stores the target's values and modified becomes false.
        Otherwise (the second option, no selected preset, or no right to override): saveAsNewPreset(). */
    void savePreset (ExecutionContext& context);

    /** The watcher. */
    PresetModifiedDependencies& getModifiedDependencies() noexcept     { return modifiedDependencies; }

private:
    PresetModifiedDependencies modifiedDependencies { this };

    /** Whether preset may be overridden: canOverridePreset, and no list owns it within one level
        above its parent or that list is writable. */
    bool mayOverride (Preset& preset);
};

//==============================================================================
/** The meta-class "PresetSelector": abstract, base "Object", one read-only variable modified (Boolean). */
class PresetSelectorClass : public CppClassOf<PresetSelector, PresetSelectorClass>
{
public:
    PresetSelectorClass();
};

} // namespace zek
