#pragma once

#include "Flox/Core/StackLayout.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Core/Hook.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/Color.h"

namespace flox
{

class ObjectCommand;
class ObjectMenu;
class ObjectValueWidget;
class TabbedLayout;

//==============================================================================
/**
    A tab of a TabbedLayout: a reflected object that is also the JUCE tab bar button. Its face is a
    small stack of a menu button (the tab's menu), the tab's label and, when the layout's tabs may be
    closed, a close button; each comes from the maker its module lends (WidgetMakers.h), and a part
    whose maker is missing is left out.

    Variables: icon (String, read-only: the tab's icon path), label (String, read-only: the tab's
    text), close (Trigger: triggering it closes the tab on the next update), colorLabel (Color,
    read-only: the tab's colour mark, black for none).

    A middle click closes the tab on the next update, a right click opens the tab's menu, and a drag
    drags the tab's widget (while the layout is editable). The button's component property
    "widgetPointer" names the tab's widget, so Widget::findFromComponent finds it from the button.

    Message thread only.
*/
class TabBarButton : public zek::Object,
                     public juce::TabBarButton,     // a JUCE button, so also a settable tooltip client
                     public zek::View
{
public:
    /** Space along the tab, before and after the face, in pixels. */
    static constexpr int faceInset = 13;
    /** Size of the close button, in pixels. */
    static constexpr int closeButtonSize = 19;

    TabBarButton (TabbedLayout& tabbedLayout, Widget* widget);
    ~TabBarButton() override;

    //==============================================================================
    /** Whether a middle click may close the tab; true here. */
    virtual bool isClosable()                       { return true; }
    /** Builds the face: menu button, label, close button (see the class comment), then lays out. */
    virtual void buildFace();
    /** Closes the tab: runs closeTabCommandMaker's command for the widget in the default execution
        context (without it, the widget leaves its tabbed layout itself); the tabs follow on the next
        update. Nothing without a widget. */
    virtual void closeTab();
    /** A menu added at the top of the tab's menu, counted at 0 (the tab menu owns it); none here. */
    virtual ObjectMenu* createExtraMenu()           { return nullptr; }
    /** A new menu of this tab, counted at 0. */
    virtual ObjectMenu* createTabMenu();

    //==============================================================================
    /** The tabbed layout, or null once it went. */
    TabbedLayout* getTabbedLayout();
    Widget* getWidget()                             { return widget.get(); }
    StackLayout& getFace() noexcept                 { return *face; }
    const StackLayout& getFace() const noexcept     { return *face; }
    Widget* getMenuButton()                         { return menuButton.get(); }
    ObjectValueWidget* getLabelWidget();
    ObjectValueWidget* getCloseButton();

    /** Whether the tab bar runs along the top or the bottom (also when the layout is not found). */
    bool isHorizontalBar();
    /** The colour the tab is filled with, as paintButton() uses it. */
    juce::Colour getFillColour();

    //==============================================================================
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void resized() override;
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;
    int getBestTabLength (int depth) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void objectChanged (zek::Object& object, zek::Object& changedObject) override;

    using zek::Object::getName;
    using zek::Object::attach;

    zek::StringObject icon;
    zek::StringObject label;
    zek::Trigger close;
    zek::Color colorLabel;

    /** A new command that closes widget's tab, counted at 0. The command library installs it. */
    static inline zek::Hook<ObjectCommand* (Widget& widget)> closeTabCommandMaker;
    /** A new secret command that moves widget into a window of its own, counted at 0; the tab menu
        offers it for the widgets of the class "FileEditionLayout". The command library installs it;
        without it the menu has no such entry. */
    static inline zek::Hook<ObjectCommand* (Widget& widget)> popOutCommandMaker;

private:
    zek::WeakPointer<Widget> tabbedLayout;
    zek::WeakPointer<Widget> widget;
    StackLayout* face = nullptr;    // counted once by the button
    zek::WeakPointer<Widget> menuButton;
    zek::WeakPointer<Widget> labelWidget;
    zek::WeakPointer<Widget> closeButton;
    bool dragStarted = false;

    void updateWidgetPointerProperty();
    void setLabelTextColour (juce::Colour colour);
};

/** The meta-class "TabBarButton": abstract, base "Object". */
class TabBarButtonClass : public zek::CppClassOf<TabBarButton, TabBarButtonClass>
{
public:
    TabBarButtonClass();
};

} // namespace flox
