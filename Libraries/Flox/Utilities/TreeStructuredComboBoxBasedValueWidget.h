#pragma once

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/JuceBasedValueWidget.h"
#include "Flox/Utilities/TreeStructuredComboBox.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

//==============================================================================
/**
    A value widget of Target values that edits its target by a pick from a drop-down list: its content
    is a TreeStructuredComboBox, of which it is the owner and the listener. It keeps the box in step
    with its members and the target's editability, and refreshes the list (refreshItems) once
    initialized, whenever the target or something in it changes, and before every popup. What the
    items are and what a pick does is the concrete class's: refreshItems, targetChanged and
    comboBoxChanged.

    Members, child objects of the widget (concrete classes may declare them as variables):
    - prefixSeparators: the characters that cut item texts into sub-menus ("/"); a change reaches the
      box's separators at once, and the next popup groups by it;
    - italic: the box's text in italics (false).
    The box's text is a 12-pixel font. The box, not the widget, follows the target's editability: a
    read-only target gives a disabled box that lets clicks through to the widget, whose right-button
    menu stays. The widget paints a translucent background (the look-and-feel's background colour at
    alpha 0.3). Message thread only.
*/
template <class Target>
class TreeStructuredComboBoxBasedValueWidget : public JuceBasedValueWidget<Target, TreeStructuredComboBox>,
                                               public TreeStructuredComboBox::Owner
{
public:
    using Base = JuceBasedValueWidget<Target, TreeStructuredComboBox>;

    TreeStructuredComboBoxBasedValueWidget()
    {
        prefixSeparators.setParent (this);
        italic.setParent (this);

        auto* painter = new UniformWidgetBackground (this, 0);
        painter->color.setColour (painter->color.getColour().withAlpha (0.3f));
        this->background.set (painter, false);
    }

    zek::StringObject prefixSeparators { "/" };
    zek::Boolean italic;

    //==============================================================================
    /** Rebuilds the box's items from the target and shows the target's value. Does nothing without
        a box or without a target (hasTarget). */
    virtual void refreshItems() = 0;

    /** The annotation shown beside an item of that text; none here. */
    virtual juce::String getItemAnnotation (const juce::String& /*itemText*/)    { return {}; }

    /** The combo box's text font: 12 pixels, italic when italic is set. */
    juce::Font getComboFont() const
    {
        return juce::Font (12.0f, italic.getValue() ? juce::Font::italic : juce::Font::plain);
    }

    //==============================================================================
    /** A new box owned by this widget, with the separators, the font and the editability of now, a
        text that cannot be typed, and this widget as listener. */
    TreeStructuredComboBox* createComponent() override
    {
        auto* box = new TreeStructuredComboBox (this);
        const bool editable = this->isTargetEditable();
        box->separators = prefixSeparators.getValue();
        box->setFont (getComboFont());
        box->setEnabled (editable);
        box->setEditableText (false);
        box->setInterceptsMouseClicks (editable, editable);
        box->addListener (this);
        return box;
    }

    /** The widget stops listening, then the box is deleted. */
    void destroyComponent (TreeStructuredComboBox* box) override
    {
        box->removeListener (this);
        delete box;
    }

    /** The box made and set up as every JUCE-based widget's; then its editability again and, with a
        target, its items. */
    void initializeContent() override
    {
        Base::initializeContent();
        editabilityChanged (this->isTargetEditable());

        if (this->hasTarget())
            refreshItems();
    }

    /** Only the box follows: enabled, and taking clicks, exactly while editable. The widget stays
        enabled, so that its right-button menu does too. */
    void editabilityChanged (bool editable) override
    {
        if (auto* box = this->getContentComponent())
        {
            box->setEnabled (editable);
            box->setInterceptsMouseClicks (editable, editable);
        }
    }

    /** prefixSeparators and italic reach the box at once when there is one (otherwise the next box
        takes them); every other change is the base's. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override
    {
        if (auto* box = this->getContentComponent())
        {
            if (&variable == &prefixSeparators)
            {
                box->separators = prefixSeparators.getValue();
                return;
            }

            if (&variable == &italic)
            {
                box->setFont (getComboFont());
                return;
            }
        }

        Base::variableChanged (variable, changedObject);
    }

    /** A change of the target itself, or of anything in it unless the target is an owned pointer,
        refreshes the items (something inside the object an owned pointer holds is not a choice);
        then the base hears of it. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override
    {
        if (this->hasTarget())
        {
            auto* target = this->getTarget();

            if (&changedObject == target
                || (&viewed == target && dynamic_cast<zek::ObjectOwnedPointer*> (target) == nullptr))
                refreshItems();
        }

        Base::objectChanged (viewed, changedObject);
    }

    /** The box is about to pop up: refreshItems. */
    void updateComboBoxItems (TreeStructuredComboBox& /*comboBox*/) override
    {
        refreshItems();
    }

protected:
    /** Whether the box holds exactly texts, in order, each item with the annotation that
        getItemAnnotation gives its text. A class that refreshes from a list of texts refills the box
        only when they differ, so that a refresh that changes nothing leaves an open popup and a
        pending selection alone. */
    bool itemsMatch (const juce::StringArray& texts, TreeStructuredComboBox& box)
    {
        if (box.getNumItems() != texts.size())
            return false;

        for (int i = 0; i < texts.size(); ++i)
            if (box.getItemText (i) != texts[i] || box.getItemAnnotation (i) != getItemAnnotation (texts[i]))
                return false;

        return true;
    }
};

} // namespace flox
