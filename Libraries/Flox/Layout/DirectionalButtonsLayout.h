#pragma once

#include "Flox/Core/DecoratorLayout.h"
#include "Flox/Core/Direction.h"
#include "Flox/Layout/DirectionalButtonsListener.h"
#include "Flox/Utilities/Button.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Container/ObjectSelection.h"

namespace flox
{

//==============================================================================
/**
    A decorator layout with up to four thin arrow buttons around its content, one on each side. A
    click on an arrow tells the listeners (the content, when it is a DirectionalButtonsListener, and
    any other object added) its direction. The content switches the arrows on and off
    (enableDirection, disableDirection).

    Variables, after content, with their defaults:
    - onlyVisibleOnHover (Boolean, false): the arrows show only while the mouse is over the layout or
      one of its children;
    - overlayButtonsOnContent (Boolean, false): the arrows lie over the content, which has the whole
      layout, instead of beside it;
    - outerMargin, innerMargin (PositiveInteger, 2): around the arrows, and between arrow and content;
    - buttonSize (PositiveInteger, 10): the thickness of an arrow;
    - top, right, bottom, left (Option(Button), disabled): the arrows; one is used only while its
      option is enabled.

    With W x H the layout's size, o the outer margin, s the button size and g = s + innerMargin + o,
    the arrows share the area (o, o, W - 2o, H - 2o): top and bottom are s high across its width,
    right and left s wide down its height. An arrow is shown when enabled, when its axis is long
    enough (2g below the area's height for top and bottom, below its width for right and left) and,
    with onlyVisibleOnHover, while the mouse is over; each arrow shown beside the content takes g
    from the content's side of the area.

    Arrows not enabled when the layout is built get the default look: no background, the skin image
    "white_arrow-2.png" for right and left, "white_arrow-vertical-2.png" for bottom and top, left
    and top mirrored through the image's drawing transform, and no focus rectangle.

    Message thread only.
*/
class DirectionalButtonsLayout : public DecoratorLayout,
                                 public ButtonListener
{
public:
    DirectionalButtonsLayout();
    ~DirectionalButtonsLayout() override;

    zek::Boolean onlyVisibleOnHover;
    zek::Boolean overlayButtonsOnContent;
    zek::PositiveInteger outerMargin { 2 };
    zek::PositiveInteger innerMargin { 2 };
    zek::PositiveInteger buttonSize { 10 };
    zek::Option<Button> top, right, bottom, left;

    //==============================================================================
    /** The option of direction (a Direction value, 0 to 3; others give top). */
    zek::Option<Button>& getArrowOption (int direction) noexcept;
    /** The arrow button of direction; null when the option holds none. */
    Button* getArrowButton (int direction) noexcept;
    /** The arrow is enabled, its axis is long enough and the hover rule lets it show. */
    bool isArrowShown (int direction);

    /** Adds object to the listeners when it is a DirectionalButtonsListener (once); anything else
        is ignored. The listeners are not saved and are held weakly. */
    void addListener (zek::Object* object);
    void removeListener (zek::Object* object);

    /** The directional buttons layout that is object's parent or its parent's parent (a layout's
        content sits in its content pointer); null when there is none. */
    static DirectionalButtonsLayout* findLayoutOf (zek::Object& object);
    /** Enables (disables) the arrow of direction of object's layout (findLayoutOf), with
        notification; nothing without such a layout. */
    static void enableDirection (zek::Object& object, int direction);
    static void disableDirection (zek::Object& object, int direction);

    //==============================================================================
    /** The content's rectangle for the current size (see the class). */
    juce::Rectangle<int> getContentArea() const override;
    /** The content's default size, wider by 2 x (buttonSize + innerMargin + outerMargin). */
    void computeDefaultSize (int& width, int& height) override;
    /** Gives the arrows without option their default look, makes the layout their listener,
        attaches the children and listens to the mouse over all of them. */
    void initializeContent() override;
    /** Removes every child widget component. */
    void deinitializeContent() override;
    /** Only the content's new default size goes on. */
    void childDefaultSizeChangedCallback (Widget& child) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Places the content and the arrows, and shows the arrows that may show. */
    void resized() override;
    /** The mouse over the layout or a child shows the arrows (onlyVisibleOnHover). */
    void mouseEnter (const juce::MouseEvent& event) override;
    /** The mouse leaving the layout hides them. */
    void mouseExit (const juce::MouseEvent& event) override;
    /** Tells the listeners the direction of the clicked arrow. */
    void buttonClicked (Button& button) override;

private:
    zek::ObjectSelection listeners;
    bool muted = false;
    bool hovering = false;
    bool defaultLook[4] = { false, false, false, false };

    int getGap() const;
    bool isAxisLongEnough (int direction, int areaWidth, int areaHeight) const;
    void applyDefaultLook (Button& button, int direction);
    void updateMirroring();
    void updateArrowVisibility();
    void followMouse (const juce::MouseEvent& event);
};

/** The meta-class "DirectionalButtonsLayout": base "DecoratorLayout"; onlyVisibleOnHover,
    overlayButtonsOnContent, outerMargin ("2"), innerMargin ("2"), buttonSize ("10"), top, right,
    bottom, left. */
class DirectionalButtonsLayoutClass : public zek::CppClassOf<DirectionalButtonsLayout, DirectionalButtonsLayoutClass>
{
public:
    DirectionalButtonsLayoutClass();
};

} // namespace flox
