#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    A widget that behaves as a button: it is down while the mouse button pressed on it is held, and
    it is clicked when that button is released over it (or when clicked() is called). Base is the
    widget class it extends (a LegacyWidget, which is its own component).
*/
template <class Base>
class ButtonBasedWidget : public Base
{
public:
    ButtonBasedWidget() = default;

    /** What a click does; nothing here. */
    virtual void clicked() {}

    bool isDown() const noexcept            { return down; }
    bool isMouseOverButton() const noexcept { return over; }

    void mouseDown (const juce::MouseEvent& event) override
    {
        if (! event.mods.isLeftButtonDown())
            return;

        down = true;
        this->repaint();
    }

    void mouseDrag (const juce::MouseEvent& event) override
    {
        const bool inside = this->getLocalBounds().contains (event.getPosition());

        if (inside != over)
        {
            over = inside;
            this->repaint();
        }
    }

    void mouseUp (const juce::MouseEvent& event) override
    {
        if (! down)
            return;

        down = false;
        this->repaint();

        if (this->getLocalBounds().contains (event.getPosition()))
            clicked();
    }

    void mouseEnter (const juce::MouseEvent&) override  { over = true; this->repaint(); }
    void mouseExit (const juce::MouseEvent&) override   { over = false; this->repaint(); }

private:
    bool down = false, over = false;
};

} // namespace flox
