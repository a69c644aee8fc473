#pragma once

#include "Flox/Core/Direction.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Core/PopupBased.h"
#include "Flox/Utilities/ButtonBasedWidget.h"
#include "Zek/Core/View.h"

namespace flox
{

//==============================================================================
/**
    A button that opens a popup showing another widget, its popupContent, next to itself on the side
    its direction names: a drop-down made of any widget. Clicking it (or Return) opens the popup; with
    hoverToOpen the mouse entering it does too. The popup is the PopupBased kind: one in the process,
    closed by a press outside, by a release inside with closeOnInsideClick, and by the mouse entering
    another widget with closeOnMouseExit (the button and its popup content keep it open).

    Variables, after those of LegacyWidget, in order, with their defaults through the class (a button
    made directly by code differs where said):
    - direction (Direction): "left" ("top" made directly); the popup's side of the button;
    - isDown (Boolean): false; the button is drawn pressed;
    - isDownWhenPopupOpened (Boolean): false; drawn pressed while its popup is shown;
    - hoverToOpen, closeOnMouseExit, closeOnInsideClick (Boolean): false;
    - openInsideCurrentWindow (Boolean): true (false made directly); the popup is a child of the
      button's window rather than a desktop window (a button without parent component always opens
      on the desktop);
    - popupContent (OwnedPointer(Widget)): empty; the widget shown;
    - style (OwnedPointer(ButtonStyle)): empty; without a style nothing is painted.
    The button is dimmed while it has no popup content or is not editable. Message thread only.
*/
class ButtonPopupLayout : public ButtonBasedWidget<LegacyWidget>,
                          public PopupBased,
                          public zek::View
{
public:
    ButtonPopupLayout();
    ~ButtonPopupLayout() override;

    Direction direction;
    zek::Boolean isDown;
    zek::Boolean isDownWhenPopupOpened;
    zek::Boolean hoverToOpen;
    zek::Boolean openInsideCurrentWindow;
    zek::OwnedPointer<Widget> popupContent;

    //==============================================================================
    /** Shows the popup content beside the button, centred on the button's side named by direction:
        for "bottom", at (x + w / 2 - pw / 2, y + h) in screen coordinates, where (x, y, w, h) is the
        button and (pw, ph) the content's default size (integer halves). Nothing without content. */
    void openPopup();

    /** The screen position openPopup() asks for, for a button at screenBounds and a content of
        default size contentSize, on side (a Direction value). */
    static juce::Point<int> computePopupPosition (juce::Rectangle<int> screenBounds, juce::Point<int> contentSize, int side);

    //==============================================================================
    /** A button popup layout owns the contents it shows. */
    bool holdsPopupContent() const override     { return true; }

    void clicked() override;
    void mouseEntered() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The background, then the style with state 1 when isDown or mouseOver (else 0), shown down
        when isDown, down, or isDownWhenPopupOpened while the popup is shown. */
    void paint (juce::Graphics& g) override;

    /** A change of the observed popup content or of its visibility repaints the button. */
    void objectChanged (zek::Object& object, zek::Object& changedObject) override;

protected:
    /** Repaints: the button may be drawn down only while its popup is shown. */
    void popupClosed() override;

private:
    /** Observes content and its visibility instead of what was observed before. */
    void observePopupContent (Widget* content);
};

/** The meta-class "ButtonPopupLayout": base "LegacyWidget"; direction ("left"), isDown,
    isDownWhenPopupOpened, hoverToOpen, closeOnMouseExit, closeOnInsideClick,
    openInsideCurrentWindow (true), popupContent and style. */
class ButtonPopupLayoutClass : public zek::CppClassOf<ButtonPopupLayout, ButtonPopupLayoutClass>
{
public:
    ButtonPopupLayoutClass();
};

} // namespace flox
