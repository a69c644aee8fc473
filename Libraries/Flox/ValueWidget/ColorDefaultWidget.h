#pragma once

#include "Flox/Core/ColorValueWidget.h"
#include "Flox/Core/PopupBased.h"
#include "Flox/Utilities/WidgetPickerButton.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

//==============================================================================
/**
    The default widget of a colour: a swatch of the target's colour over a checkerboard (so that a
    transparent colour shows the squares) with the colour's text, and, in the right 28 pixels, an
    eyedropper button. A click on the swatch opens a ColorSelectorWidget for the target as a popup at
    the widget's top-left corner; a press that starts over the eyedropper opens nothing.

    The eyedropper picks a colour from any pixel of an image view or another colour widget of the
    window: while the user drags it, the button covers the whole widget and shows the colour under
    the pointer; the release writes that colour to the target as one undoable change from the colour
    before picking. The colour is read from a 1 x 1 snapshot of the enclosing document window.

    Without a target nothing is drawn over the background and clicks do nothing; a read-only target
    opens no popup and cannot start picking.
*/
class ColorDefaultWidget : public ColorValueWidget,
                           public PopupBased
{
public:
    ColorDefaultWidget();
    ~ColorDefaultWidget() override;

    /** The width on the right that holds the eyedropper (presses there open nothing). */
    static constexpr int eyedropperAreaWidth = 28;
    /** The eyedropper button's resting colour: dark grey 0xff555555 made darker by 0.4 twice. */
    static juce::Colour getNormalPickerColour();
    /** The eyedropper button's colour while picking has started. */
    static constexpr juce::uint32 pickingStartedColour = 0xff808080;

    /** The eyedropper button while the widget is initialized, else null. */
    WidgetPickerButton* getEyedropperButton() const noexcept   { return eyedropper.get(); }

    //==============================================================================
    void initializeContent() override;
    void deinitializeContent() override;
    void targetChanged() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent& event) override;

    //==============================================================================
    // The eyedropper's picking steps (its picker callback calls them).

    /** Picking may start: the target is there and editable. */
    bool canStartPicking();
    /** The widget a press over w would pick from: w when it is a "Viewport", a
        "ThumbnailFileWidget" or a "Color2dBufferDefaultWidget", or lies in one (at any depth), or is
        another "ColorDefaultWidget"; otherwise null. */
    Widget* getPickableWidget (Widget* w);
    /** The button turns grey; the target's value is kept as the start of the edit. */
    void pickingStarted();
    /** The button covers the whole width of the widget and shows the colour under the pointer. */
    void pickingDragged (const juce::MouseEvent& event);
    /** The colour under the pointer becomes the target's, as one undoable change. */
    void colourPicked (const juce::MouseEvent& event);
    /** The button returns to its place and resting colour. */
    void pickingEnded();
    /** Stops picking (the enablement becomes false). */
    void stopPicking();

    /** The pixel under the event's current position, read from a 1 x 1 snapshot of the first document
        window enclosing this widget's component; transparent black outside any document window. */
    juce::Colour getColourUnderMouse (const juce::MouseEvent& event);

private:
    zek::OwnedPointer<WidgetPickerButton> eyedropper;

    void setEyedropperColour (juce::Colour colour);
    void placeEyedropper();
};

/** The meta-class "ColorDefaultWidget": base "ColorValueWidget", concrete, no variables. */
class ColorDefaultWidgetClass : public zek::CppClassOf<ColorDefaultWidget, ColorDefaultWidgetClass>
{
public:
    ColorDefaultWidgetClass() : CppClassOf ({ "ColorValueWidget", false }) {}
};

} // namespace flox
