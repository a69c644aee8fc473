#pragma once

#include "Flox/Core/JuceBasedValueWidget.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

//==============================================================================
/**
    The default editor of every enumeration value: a drop-down list of the elements of the value's
    class, each shown by its caption in the current user-interface language. Choosing an item assigns
    that element through the target's accessor, as one undoable step "Set <name> to <element>".

    Item ids are the element's value + 1 (id 0 keeps JUCE's meaning of "nothing selected"): the value
    of element i is i for the plain class "Enumeration", its stored integer otherwise. A value that no
    element has selects nothing. The list is rebuilt only when its ids or texts change, so refreshing
    it with the same captions leaves the combo box alone.

    The combo box lets Return through to the enclosing components (a dialog's default action), and a
    right-button release opens the target's menu instead of the list. A read-only target disables the
    combo box, not the widget.

    Variables, after those of ObjectValueWidget: justification (Justification, declared default
    "centredLeft"): where the selected item's text sits in the closed box. Message thread only.
*/
class EnumerationDefaultWidget : public JuceBasedValueWidget<zek::Enumeration, juce::ComboBox>,
                                 private juce::ComboBox::Listener
{
public:
    EnumerationDefaultWidget();
    ~EnumerationDefaultWidget() override;

    zek::Justification justification { zek::Justification::middleLeft };

    /** The combo box of the widget, which keeps its owner. */
    class ComboBox : public juce::ComboBox
    {
    public:
        explicit ComboBox (EnumerationDefaultWidget& owner);

        /** The right button opens the target's menu on release, never the list. */
        void mouseDown (const juce::MouseEvent& event) override;
        /** A right-button release shows the target's default menu at the mouse; other releases do
            nothing (the list opens on the press). */
        void mouseUp (const juce::MouseEvent& event) override;
        /** Return without the command key is not used; other keys as the combo box takes them. */
        bool keyPressed (const juce::KeyPress& key) override;

    private:
        EnumerationDefaultWidget& owner;
    };

    //==============================================================================
    /** Whether element index of the class is listed; every element here. */
    virtual bool acceptsElement (zek::EnumerationClass& enumerationClass, zek::VariableDeclaration* declaration, int index);
    /** The item of element index: its caption in the current language; no detail, no separator. */
    virtual void getElementText (zek::EnumerationClass& enumerationClass, int index, juce::String& text,
                                 juce::String& detail, bool& separatorBefore);

    /** Rebuilds the list from the target's class when it differs from the shown one, then selects the
        target's value; nothing without a target. */
    void updateItems();

    /** The combo box while the widget is initialized, else null. */
    ComboBox* getComboBox() const noexcept;

    //==============================================================================
    ComboBox* createComponent() override;
    void initializeContent() override;
    void updateTarget() override;
    /** Selects the target's value (without notification); the default size may have changed. */
    void targetChanged() override;
    /** The combo box (not the widget) is enabled and takes clicks only while editable. */
    void editabilityChanged (bool editable) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** 100 x 20 without items; else the widest item's text (the one with most characters) at font
        height 20, plus 80, by 20. */
    void computeDefaultSize (int& width, int& height) override;

private:
    struct Item
    {
        int id = 0;
        juce::String text, detail;
        bool separatorBefore = false;
    };

    bool applyingChoice = false;

    zek::EnumerationClass* getTargetEnumerationClass();
    void selectTargetValue();
    void comboBoxChanged (juce::ComboBox* comboBoxThatHasChanged) override;
};

/** The meta-class "EnumerationDefaultWidget": base "ValueWidget(Enumeration)", concrete;
    justification. */
class EnumerationDefaultWidgetClass : public zek::CppClassOf<EnumerationDefaultWidget, EnumerationDefaultWidgetClass>
{
public:
    EnumerationDefaultWidgetClass();
};

} // namespace flox
