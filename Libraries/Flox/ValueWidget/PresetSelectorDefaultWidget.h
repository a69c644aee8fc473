#pragma once

#include "Flox/Utilities/ButtonListener.h"
#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Zek/Standard/PresetSelector.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a preset selector: the selector's drop-down of presets, stretched, and a
    "Save as" button. The description is the file "PresetSelectorDefaultWidget.flox" of this folder,
    compiled in as the class attribute "floxSourceCode"; it names this widget as the listener of
    the button of identifier "save".

    A click of that button saves the target's values as a preset (zek::PresetSelector::savePreset,
    which asks whether to override the selected preset); without a target nothing happens. Only a
    preset selector counts as a target: anything else leaves the widget inert, its button as built.

    Each build of the content and each new target make the selector declare again which variables
    of its object mark it modified (zek::PresetSelector::refreshDependencies), so that the drop-down's
    " *" follows the object the selector watches now. Message thread only.
*/
class PresetSelectorDefaultWidget : public DesignedValueWidget<zek::PresetSelector>,
                                    public ButtonListener
{
public:
    PresetSelectorDefaultWidget();
    ~PresetSelectorDefaultWidget() override;

    /** The identifier of the save button in the description. */
    static constexpr const char* saveButtonIdentifier = "save";

    /** The save button saves the target's values as a preset; other buttons are ignored. */
    void buttonClicked (Button& button) override;

    /** The target resolves and is a preset selector. */
    bool hasTarget() override;
    /** The designed content, then the selector's watched variables declared again and the save
        button made editable. */
    void initializeContent() override;
    /** The designed widget's handling (a rebuild), then the selector's watched variables declared
        again. */
    void updateTarget() override;
    /** A change of the selector's modified flag or of a variable that holds its selection brings the
        save button up to date; then the base's handling. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;

    /** With a target, the button of identifier "save" (searched down to depth 20) becomes editable
        and the nearest stack layout around it lays its children out again. Nothing without a
        target or without such a button. */
    void updateSaveButton();
};

/** The meta-class "PresetSelectorDefaultWidget": base "DesignedValueWidget(PresetSelector)"; the
    attributes "floxSourceCode" and "floxSourceCodeOrigin"; no variables of its own. */
class PresetSelectorDefaultWidgetClass : public zek::CppClassOf<PresetSelectorDefaultWidget, PresetSelectorDefaultWidgetClass>
{
public:
    PresetSelectorDefaultWidgetClass();
};

} // namespace flox
