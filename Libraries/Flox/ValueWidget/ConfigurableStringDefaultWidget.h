#pragma once

#include "Flox/Core/FontChoice.h"
#include "Flox/Utilities/TreeStructuredComboBoxBasedValueWidget.h"
#include "Zek/Atomic/ConfigurableString.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a text that offers choices (zek::ConfigurableString): a tree-structured
    combo box listing the target's choices, each item showing the choice's name with its description
    as annotation. Item i (from 0) of the target's choices has the id i + 1; empty choices are not
    listed but still use up their id. Picking an item stores the raw choice, not the name shown;
    a typed text (when the declaration's "editableText", default true, allows typing) is stored as
    it stands. The box shows the declaration's "textWhenEmpty" while nothing is selected.

    The list is asked from the target at every refresh; the widget keeps none of its own. A refresh
    never writes the target: the passing deselection of a rebuilt list and the selection of the
    target's own text are not picks. A pick equal to the target's text records nothing.

    Default size: the combo font's height (12) high; 100 wide without a target or choices, else the
    combo font's width of the widest shown choice (measured, so that none is cut) plus 4 times the
    font height. Message thread only.
*/
class ConfigurableStringDefaultWidget : public TreeStructuredComboBoxBasedValueWidget<zek::ConfigurableString>
{
public:
    ConfigurableStringDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit ConfigurableStringDefaultWidget (zek::ConfigurableString* target);

    /** The target while hasTarget() holds, else null. */
    zek::ConfigurableString* getChoiceTarget();

    /** Whether the target's declaration (else its class) lets the text be typed ("editableText",
        true by default); true without a target. */
    bool isTextEditable();

    //==============================================================================
    /** The template's box, then typing allowed as isTextEditable() says and the text shown when
        nothing is selected from "textWhenEmpty" (empty without a target). */
    TreeStructuredComboBox* createComponent() override;
    void refreshItems() override;
    /** The target's description of the choice of that text; empty without a target. */
    juce::String getItemAnnotation (const juce::String& itemText) override;
    /** The box follows the new target's declaration and values. */
    void targetChanged() override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;
    void computeDefaultSize (int& width, int& height) override;

private:
    bool refreshing = false;

    void applyDeclaration (TreeStructuredComboBox& box);
};

/** The meta-class "ConfigurableStringDefaultWidget": base "ValueWidget(ConfigurableString)", concrete;
    prefixSeparators (String, "/") and italic (Boolean, false). */
class ConfigurableStringDefaultWidgetClass : public zek::CppClassOf<ConfigurableStringDefaultWidget, ConfigurableStringDefaultWidgetClass>
{
public:
    ConfigurableStringDefaultWidgetClass();
};

//==============================================================================
/**
    The configurable-string editor for font choices: a target counts only when it is a FontChoice, so
    the list holds the installed typefaces. FontChoice declares "editableText" false: the name is
    picked, never typed. Message thread only.
*/
class FontChoiceDefaultWidget : public ConfigurableStringDefaultWidget
{
public:
    FontChoiceDefaultWidget() = default;
    /** target (may be null) becomes the target at once. */
    explicit FontChoiceDefaultWidget (FontChoice* target) : ConfigurableStringDefaultWidget (target) {}

    /** The target resolves and is a FontChoice. */
    bool hasTarget() override;
};

/** The meta-class "FontChoiceDefaultWidget": base "ValueWidget(FontChoice)", concrete, no variables of
    its own. */
class FontChoiceDefaultWidgetClass : public zek::CppClassOf<FontChoiceDefaultWidget, FontChoiceDefaultWidgetClass>
{
public:
    FontChoiceDefaultWidgetClass() : CppClassOf ({ "ValueWidget(FontChoice)", false }) {}
};

} // namespace flox
