#pragma once

#include "Flox/Utilities/TreeStructuredComboBoxBasedValueWidget.h"
#include "Zek/Standard/PresetSelector.h"

namespace flox
{

//==============================================================================
/**
    The drop-down of a preset selector (zek::PresetSelector): lists the selector's presets in a
    tree-structured combo box ("/" in a name makes a sub-menu) and applies the one the user picks.

    Item i (from 0) of the selector's getPresetNames is the item of ID i + 1. The box's text is the
    display name of the selected preset (getDisplayName: "<libraryName>/<preset>" when the selector
    has a variable "libraryName" whose text is neither empty nor "Default", else the preset name),
    followed by " *" while the selector is modified. A name that matches no item leaves no item
    selected but is still shown; without a selected preset the text stays empty. While modified, the
    text matches no item, so no item is ticked and picking the shown preset applies it again.

    The list is rebuilt from the selector at every refresh: shown, repointed, before every popup, and
    whenever the selector or something in it changes. A pick selects the preset of that name on the
    selector, which applies it to its object; the box's own refreshes never pick. A target that is
    not a preset selector leaves the widget inert. A right click shows the selector's default menu.

    No variables of its own: prefixSeparators and italic stay "/" and false. Message thread only.
*/
class PresetSelectorComboBoxWidget : public TreeStructuredComboBoxBasedValueWidget<zek::PresetSelector>
{
public:
    PresetSelectorComboBoxWidget();

    /** The preset name as the box shows it (see the class comment); empty without a target or
        without a selected preset. */
    juce::String getDisplayName();

    /** Refills the box from the selector's names, selects the item of the display name (the last
        equal one) and shows the text. Nothing without a box or without a target. */
    void refreshItems() override;
    /** Sets the box's text, without notification: the display name, with " *" while the selector
        is modified and the name is not empty. Nothing without a box or without a target. */
    void updateText();

    /** The pick: the selector selects the preset named by the box's text and applies it. Nothing
        while not initialized, without a target, during the widget's own refresh or with an empty
        text. */
    void comboBoxChanged (juce::ComboBox* comboBox) override;
    /** A change of the selector's modified flag or of one of the variables that hold its selection
        updates the text; then the template refreshes the list as it does for every change. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;

    /** The display name for selector: its preset name, prefixed by its library's as described
        above; empty while no preset is selected, whatever the library. */
    static juce::String getDisplayNameOf (zek::PresetSelector& selector);
    /** Whether object is selector's modified flag or one of the variables selector declares as
        holding its selection (declareSelectionDependencies). */
    static bool isPresetDependency (zek::PresetSelector& selector, const zek::Object& object);

private:
    bool refreshing = false;
};

/** The meta-class "PresetSelectorComboBoxWidget": base "ValueWidget(PresetSelector)", concrete; no
    variables of its own. */
class PresetSelectorComboBoxWidgetClass : public zek::CppClassOf<PresetSelectorComboBoxWidget, PresetSelectorComboBoxWidgetClass>
{
public:
    PresetSelectorComboBoxWidgetClass() : CppClassOf ({ "ValueWidget(PresetSelector)", false }) {}
};

} // namespace flox
