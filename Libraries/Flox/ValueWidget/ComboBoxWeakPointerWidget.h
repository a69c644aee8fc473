#pragma once

#include "Flox/Utilities/TreeStructuredComboBoxBasedValueWidget.h"
#include "Flox/ValueWidget/WidgetRepaintInvalidator.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/Color.h"

#include <memory>
#include <vector>

namespace flox
{

//==============================================================================
/**
    Edits a weak pointer by a pick from a drop-down list of candidate objects, which a subclass
    supplies (collectChoices): the class is abstract.

    The list is made of choices, each a text and an object or none:
    - an object: an item showing the text, in the colour of the object's colour label (none, or
      black: the normal label text colour);
    - no object and an empty text: a separator;
    - no object and a text: a section heading, which cannot be picked.
    When the target's declaration carries the string attribute "textWhenEmpty" (on the variable,
    else on its class), the list ends with a separator and an item of that text that clears the
    pointer: always when offersEmptyChoice() (the default), else only while the pointer is null.
    Entry i of the list is item ID i + 1.

    The pointed object's item is selected and the closed box shows the object's text
    (getTextForObject: its name), whatever the text of its item in the list; an object that is not
    among the choices is shown by that text too, with nothing selected ("<No selection>" for none). A pick sets
    the pointer, through the target's accessor, as one undoable step "Set <name> to <text>" (the
    empty entry's text for the empty entry). A candidate deleted while the list is open is not
    assigned when picked.

    The widget is tinted with the pointed object's colour label at alpha 0.4, except for the 16
    pixels at the right, over the box's arrow; a black label tints nothing. A change of that colour
    repaints the widget.

    Variables (its class declares them): prefixSeparators (String, "/") and italic (Boolean). Message
    thread only.
*/
class ComboBoxWeakPointerWidget : public TreeStructuredComboBoxBasedValueWidget<zek::ObjectWeakPointer>
{
public:
    /** One entry of the list (see the class comment). */
    struct Choice
    {
        juce::String text;
        zek::Object* object = nullptr;
    };

    ComboBoxWeakPointerWidget();
    ~ComboBoxWeakPointerWidget() override;

    /** The width, at the right, that the tint leaves out. */
    static constexpr int untintedWidth = 16;
    /** The alpha of the tint. */
    static constexpr float tintAlpha = 0.4f;

    //==============================================================================
    /** Appends the candidates, headings and separators of the list, in order. */
    virtual void collectChoices (std::vector<Choice>& choices) = 0;
    /** The text shown for an object that is not among the choices: its name; "<No selection>" for
        none. */
    virtual juce::String getTextForObject (zek::Object* object);
    /** Whether the empty entry is offered while the pointer is set too (when the declaration names
        one); true. */
    virtual bool offersEmptyChoice()    { return true; }
    /** The colour label of object: its variable "colorLabel" when that is a colour, else null. The
        declarator is told of what the answer depends on beyond the returned colour. */
    virtual zek::Color* getObjectColour (zek::Object& object, zek::VariableDependenciesDeclarator& declarator);

    //==============================================================================
    /** The attribute "textWhenEmpty" of the target's declaration (the variable's, else its class's);
        empty without one or without a target. */
    juce::String getEmptyEntryText();

    /** The entry behind item ID i + 1, as the last refresh made the list. */
    const std::vector<Choice>& getChoices() const noexcept     { return choices; }

    //==============================================================================
    /** Rebuilds the list from collectChoices and the empty entry, and shows the pointer's object;
        writes nothing. Nothing without a box or without a target. */
    void refreshItems() override;
    /** The pick: the pointer is set to the entry's object (none for the empty entry). */
    void comboBoxChanged (juce::ComboBox* comboBox) override;
    /** A repointed target: the list is rebuilt for it. */
    void updateTarget() override;
    /** The tint, then the widget's background. */
    void paint (juce::Graphics& g) override;

private:
    std::vector<Choice> choices;
    /** Watches the object of each entry, so that a pick of a deleted candidate is recognised. */
    std::vector<std::unique_ptr<zek::ObjectWeakPointer>> watchedChoices;
    WidgetRepaintInvalidator repaintInvalidator { *this };
    bool refreshing = false;

    void clearChoices();
};

/** The meta-class "ComboBoxWeakPointerWidget": base "ValueWidget(ObjectWeakPointer)", abstract;
    prefixSeparators (declared default "/") and italic. */
class ComboBoxWeakPointerWidgetClass : public zek::CppClassOf<ComboBoxWeakPointerWidget, ComboBoxWeakPointerWidgetClass>
{
public:
    ComboBoxWeakPointerWidgetClass();
};

} // namespace flox
