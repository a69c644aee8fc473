#pragma once

#include "Zek/Atomic/Boolean.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace flox
{

class Widget;
class PopupBasedMouseListener;

//==============================================================================
/**
    The popup behaviour of a widget that opens one: a content widget shown above everything else,
    either as a temporary desktop window or as a child of the current top-level window, and closed
    again by mouse activity elsewhere. Mixed into a widget class (ButtonPopupLayout and a few value
    widgets derive from it too); when that class is an object, it declares the two Booleans as its
    variables and makes itself their parent.

    At most one popup is open in the whole process: opening one closes the open one, whoever owns it.
    While a popup is open, a global mouse listener watches every mouse event of the application:
    - a press outside the popup closes it at once (on the press, not the release);
    - with closeOnInsideClick, a release inside it closes it;
    - with closeOnMouseExit, the mouse entering a widget that neither holds popup contents (see
      holdsPopupContent) nor lies below one that does closes it.
    A component counts as inside when it is the popup's component or lies in it, or when it or one of
    its ancestors is named "menu" (JUCE's menus and the library's always-open menus), so that a menu
    opened from the popup keeps it open.

    The popup holds a reference to its content while shown; closing takes the component off the
    desktop (or out of its parent) and releases the content, which goes when that was its last
    reference. Message thread only; the open popup is a plain process-wide pointer.
*/
class PopupBased
{
public:
    PopupBased (bool closeOnMouseExitValue, bool closeOnInsideClickValue);
    /** Closes this object's popup when it is the open one. */
    virtual ~PopupBased();

    PopupBased (const PopupBased&) = delete;
    PopupBased& operator= (const PopupBased&) = delete;

    //==============================================================================
    /** Shows content (initialized here, given its default size) as a temporary desktop window, always
        on top and with the keyboard focus, its top-left corner at the screen point (x, y) moved up and
        left as far as needed to keep it inside the user area of the display under that point (the
        left and top sides are not corrected). Closes the open popup first. Null only closes. */
    void showPopupOnDesktop (Widget* content, int x, int y);

    /** Shows content (initialized here, given its default size) as a child, in front and with the
        keyboard focus, of the top-level component that holds parent, at the screen point (x, y).
        Closes the open popup first; null content or parent, or a content that cannot be
        initialized, only close it. */
    void showPopupInside (Widget* content, juce::Component* parent, int x, int y);

    /** Closes this object's popup: the content's component leaves the desktop or its parent and the
        content is released. Nothing is shown afterwards; safe to call when nothing is. */
    void closePopup();

    /** Closes the open popup, whoever owns it; nothing when none is open. */
    static void closeOpenPopup();

    /** The object whose popup is open, or null. */
    static PopupBased* getOpenPopup() noexcept;

    /** This object's popup is the open one. */
    bool isPopupOpen() const noexcept           { return getOpenPopup() == this; }

    /** The content while the popup is shown, else null. */
    Widget* getPopupContent() const noexcept    { return content; }

    /** Whether the widget owns the contents of the popups it opens, so that moving the mouse over it
        or over anything below it keeps an open popup open: false here. */
    virtual bool holdsPopupContent() const      { return false; }

    //==============================================================================
    zek::Boolean closeOnMouseExit;
    zek::Boolean closeOnInsideClick;

protected:
    /** Called when closing took a shown content away (not from the destructor); nothing here. */
    virtual void popupClosed() {}

private:
    friend class PopupBasedMouseListener;

    Widget* content = nullptr;
    bool destroying = false;
    std::unique_ptr<PopupBasedMouseListener> listener;

    /** Takes a reference to newContent (dropping a different previous one), becomes the open popup
        and starts listening to the mouse. */
    void becomeOpenPopup (Widget& newContent);
    /** Gives content its default size with its component's top-left corner at position (in the
        coordinates of the component's parent, or of the screen on the desktop). */
    static void placeContent (Widget& widget, juce::Point<int> position, bool keepInsideDisplay);

    bool isInsidePopup (juce::Component* component) const;
    void mouseEnteredComponent (juce::Component* component);
    void mousePressedOnComponent (juce::Component* component);
    void mouseReleasedOnComponent (juce::Component* component);
};

//==============================================================================
/** The global mouse listener of an open popup: passes enter, press and release events on to its
    PopupBased. Created and owned by the PopupBased. */
class PopupBasedMouseListener : public juce::MouseListener
{
public:
    explicit PopupBasedMouseListener (PopupBased& ownerToTell) : owner (ownerToTell) {}

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    PopupBased& owner;
};

} // namespace flox
