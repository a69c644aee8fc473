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
    which asks whether to override the selected preset); without a target nothing happens. Message
    thread only.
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
};

/** The meta-class "PresetSelectorDefaultWidget": base "DesignedValueWidget(PresetSelector)"; the
    attributes "floxSourceCode" and "floxSourceCodeOrigin"; no variables of its own. */
class PresetSelectorDefaultWidgetClass : public zek::CppClassOf<PresetSelectorDefaultWidget, PresetSelectorDefaultWidgetClass>
{
public:
    PresetSelectorDefaultWidgetClass();
};

} // namespace flox
