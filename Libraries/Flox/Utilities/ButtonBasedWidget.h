#pragma once

#include "Flox/Core/PositionableTooltipClient.h"
#include "Flox/Utilities/ButtonContextMenus.h"
#include "Flox/Utilities/ButtonStyle.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    A widget that behaves as a button. Base is the widget class it extends: a LegacyWidget or a value
    widget, which is its own component.

    Its members, child objects of the widget: style (the button style that draws it, gives its size
    and its tooltip; changes inside the style reach the widget as changes of this variable),
    isEditable (false until the widget is initialized), mouseOver and down. The hooks pressed,
    clicked, mouseEntered and mouseExited do nothing here:
    - a left-button press sets down and, when editable, calls pressed;
    - its release clears down and, when editable and released over the widget, calls clicked;
    - the mouse crossing the widget sets mouseOver and, when editable, calls mouseEntered or
      mouseExited;
    - the Return key calls pressed then clicked, and is passed on to the parent;
    - a right-button release opens the context menus of the enclosing value widget and table row
      (ButtonContextMenus); the right button never touches down and calls no hook.
    The widget outlines itself while it has the keyboard focus, which it wants unless it is not
    editable. Its tooltip, the style's, shows centred 4 pixels under it. Message thread only.
*/
template <class Base>
class ButtonBasedWidget : public Base,
                          public PositionableTooltipClient
{
public:
    template <class... Args>
    explicit ButtonBasedWidget (Args&&... args)
        : Base (std::forward<Args> (args)...)
    {
        for (auto* member : std::initializer_list<zek::Object*> { &style, &isEditable, &mouseOver, &down })
            member->setParent (this);

        style.setFlag (zek::Object::propagateChildrenChanges);
        this->paintRectangleWhenFocused.setValue (true);
        this->setWantsKeyboardFocus (true);
    }

    zek::OwnedPointer<ButtonStyle> style;
    zek::Boolean isEditable;
    zek::Boolean mouseOver;
    zek::Boolean down;

    //==============================================================================
    /** A left-button press, or the Return key; nothing here. */
    virtual void pressed() {}
    /** A left-button release over the widget, or the Return key after pressed; nothing here. */
    virtual void clicked() {}
    /** The mouse entered the editable widget; nothing here. */
    virtual void mouseEntered() {}
    /** The mouse left the editable widget; nothing here. */
    virtual void mouseExited() {}

    //==============================================================================
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override
    {
        // A style that replaces another in a widget already shown is set up as the first one was.
        if (&variable == &style && &changedObject == &style && this->isInitialized())
            if (auto* newStyle = style.get())
                newStyle->initialize();

        if (&variable == &isEditable)
            this->setWantsKeyboardFocus (wantedKeyboardFocus && isEditable.getValue());

        if (&variable == &isEditable || &variable == &mouseOver || &variable == &down || &variable == &style)
            this->repaint();

        Base::variableChanged (variable, changedObject);
    }

    /** The style's preferred size; 22 x 22 without a style. */
    void computeDefaultSize (int& width, int& height) override
    {
        if (auto* s = style.get())
        {
            s->getPreferredSize (width, height);
            return;
        }

        width = 22;
        height = 22;
    }

    void initializeContent() override
    {
        Base::initializeContent();

        // Remembered before the widget becomes editable, which would otherwise decide it.
        wantedKeyboardFocus = this->getWantsKeyboardFocus();
        isEditable.setValue (true);

        if (auto* s = style.get())
            s->initialize();
    }

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override
    {
        mouseOver.setValue (true);

        if (isEditable.getValue())
            mouseEntered();
    }

    void mouseExit (const juce::MouseEvent&) override
    {
        mouseOver.setValue (false);

        if (isEditable.getValue())
            mouseExited();
    }

    void mouseDown (const juce::MouseEvent& event) override
    {
        if (event.mods.isRightButtonDown())
            return;

        down.setValue (true);

        if (isEditable.getValue())
            pressed();
    }

    /** While the button is held, mouseOver follows whether the mouse is inside (the pressed look
        shows only outside). */
    void mouseDrag (const juce::MouseEvent& event) override
    {
        if (down.getValue())
            mouseOver.setValue (this->getLocalBounds().contains (event.getPosition()));
    }

    void mouseUp (const juce::MouseEvent& event) override
    {
        if (event.mods.isRightButtonDown())
        {
            ButtonContextMenus::show (*this);
            return;
        }

        down.setValue (false);

        // The release's own position: a release outside the widget is no click.
        if (isEditable.getValue() && this->getLocalBounds().contains (event.getPosition()))
            clicked();
    }

    /** Return calls pressed then clicked; no key is reported as used, so the parent hears it too. */
    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key.getKeyCode() == juce::KeyPress::returnKey)
        {
            // pressed may delete the widget (a listener closing what holds it).
            const juce::Component::SafePointer<juce::Component> self (this);
            pressed();

            if (self != nullptr)
                clicked();
        }

        return false;
    }

    /** The widget's background, then the style drawn for the widget's state, dimmed when not editable. */
    void paint (juce::Graphics& g) override
    {
        Base::paint (g);

        if (auto* s = style.get())
            s->paint (g, mouseOver.getValue(), down.getValue(), ! isEditable.getValue());
    }

    //==============================================================================
    /** The style's tooltip; none without a style. */
    juce::String getTooltip() override
    {
        if (auto* s = style.get())
            return s->getTooltip();

        return {};
    }

    /** Centred under the widget and 4 pixels below it, for a tip as wide as getTipWidth says. */
    void adjustTooltipPosition (juce::Point<int>& position) override
    {
        const auto bounds = this->getScreenBounds();
        const auto tipWidth = getTipWidth (getTooltip());
        position = { bounds.getX() + (int) ((bounds.getWidth() - tipWidth) * 0.5), bounds.getBottom() + 4 };
    }

private:
    bool wantedKeyboardFocus = true;
};

} // namespace flox
