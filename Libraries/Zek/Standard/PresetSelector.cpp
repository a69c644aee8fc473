#include "Zek/Standard/PresetSelector.h"

#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/ObjectPresets.h"

namespace zek
{

//==============================================================================
void PresetSelector::PresetModifiedDependencies::objectChanged (Object& object, Object& changedObject)
{
    if (owner == nullptr)
        return;

    if (! owner->isRelevantChange (object, changedObject))
        return;

    if (! changedObject.isEditable())
        return;

    // Being modified is a consequence of the edit the user makes, not an edit of its own: undoing
    // the edit must not leave a separate step that only flips this flag.
    const VolatileTransactionScope scope (owner->modified);
    owner->modified.setValue (true, Notify::yes);
}

//==============================================================================
PresetSelector::PresetSelector()
{
    modified.setParent (this);
}

PresetSelector::~PresetSelector()
{
    // The watcher must stop observing before the selector goes, so that a change heard while the
    // members are being destroyed never reaches a half-destroyed selector.
    modifiedDependencies.clearDependencies();
}

juce::String PresetSelector::getSelectedPresetName()
{
    if (auto* preset = getSelectedPreset())
        return preset->name.getValue();

    return {};
}

bool PresetSelector::isRelevantChange (Object&, Object&)
{
    return true;
}

bool PresetSelector::canOverridePreset()
{
    return true;
}

void PresetSelector::refreshDependencies()
{
    modifiedDependencies.clearDependencies();
    declareDependencies (modifiedDependencies);
}

void PresetSelector::savePreset()
{
    savePreset (getCurrentExecutionContext());
}

bool PresetSelector::mayOverride (Preset& preset)
{
    if (! canOverridePreset())
        return false;

    // A preset stands in the owned vector of its list: the list is the parent's parent. Looking
    // two levels up finds it there, or the parent itself when something holds presets directly.
    auto* owner = dynamic_cast<ObjectPresets*> (preset.findAncestorOfClass (ObjectPresetsClass::getInstance(), 2));
    return owner == nullptr || owner->isWritable();
}

void PresetSelector::savePreset (ExecutionContext& context)
{
    auto* preset = getSelectedPreset();

    if (preset != nullptr && mayOverride (*preset))
    {
        const auto presetName = preset->name.getValue();
        bool canceled = false;
        const auto overrideChosen = context.ask ("Saving new preset. Please choose an option.", canceled,
                                                 "Override '" + presetName + "'", "Save as new preset");

        if (canceled)
            return;

        if (overrideChosen)
        {
            auto* target = getTarget();

            if (target == nullptr)
            {
                jassertfalse;   // a selector with a selected preset must have a target to store
                return;
            }

            TransactionScope transaction ("Update preset '" + presetName + "'", *preset);
            transaction.recordObject (modified, false);
            transaction.recordObject (*preset, true);
            preset->storeFrom (*target, false);
            modified.setValue (false, Notify::yes);
            return;     // the scope's end commits the transaction
        }
    }

    saveAsNewPreset();
}

//==============================================================================
PresetSelectorClass::PresetSelectorClass()
    : CppClassOf ({ "Object", true, {}, { ZEK_VARIABLE (PresetSelector, modified, "Boolean", true) } })
{
}

} // namespace zek
