#pragma once

#include "Flox/Core/VectorLayout.h"
#include "Flox/Layout/TabsLocation.h"
#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"

namespace flox
{

class ObjectMenu;
class TabBarButton;

//==============================================================================
/**
    A vector layout that shows its children one at a time, each under a tab of a tab bar. Tab i
    stands for the i-th visible child (hidden children have no tab); the tabs are rebuilt from
    widgets whenever the list changes.

    Variables, after those of VectorLayout (editable is true here): outlineSize (PositiveInteger, 2:
    the outline around the content, and the content's inset), tabsLocation (TabsLocation, top),
    tabsCloseable (Boolean, true), textWhenEmpty (String, declared default "No opened tabs."),
    currentTabIndex (Integer, -1: the current tab among the visible children, -1 for none; saved with
    the widget's state under its own name).

    Ctrl+Tab goes to the next tab and Ctrl+Shift+Tab to the previous one, both wrapping around, unless
    the boolean attribute "enableSwitchingWithTab" (of the declaration that holds the layout, then of
    its class) is false. Without tabs, the empty-panel widget lent by emptyPanelWidgetMaker shows
    textWhenEmpty (nothing shows without the maker).

    Closing a tab is two-step: the tab's widget leaves widgets without notification, and
    widgetsChangedTrigger then rebuilds the tabs on the next update.

    Message thread only.
*/
class TabbedLayout : public VectorLayout
{
public:
    /** The depth of the tab bar, in pixels. */
    static constexpr int tabBarDepth = 24;

    TabbedLayout();
    ~TabbedLayout() override;

    //==============================================================================
    /** The JUCE tab component: it draws the tab bar only (the children's components belong to the
        layout, under it) and takes the mouse only over the bar. */
    class TabbedComponent : public juce::TabbedComponent
    {
    public:
        explicit TabbedComponent (TabbedLayout& owner);
        ~TabbedComponent() override;

        /** Adds a tab for the widget about to be shown (tab buttons are made for it); its focus
            rectangle is turned off first. */
        virtual void addTabForWidget (const juce::String& tabName, juce::Colour colour, Widget& widget, int insertIndex);

        /** The area of the tab bar: the strip of the bar's depth on the side of the tabs (none when hidden). */
        juce::Rectangle<int> getTabBarArea() const;

        bool hitTest (int x, int y) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override   {}
        void focusOfChildComponentChanged (FocusChangeType) override;
        void resized() override;
        void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
        juce::TabBarButton* createTabButton (const juce::String& tabName, int tabIndex) override;

        TabbedLayout& layout;

    private:
        Widget* widgetBeingAdded = nullptr;
    };

    //==============================================================================
    /** The menu of a right click on the tab bar outside the tabs, counted once (showPopupMenu releases
        it): none while the layout is not editable and the reveal keys are not held, else one of the
        look-and-feel's context-menu class for the layout, attached to it (none without a class). */
    virtual ObjectMenu* createContextMenu();

    /** Keeps button and fires closeTrigger: when it is delivered, the button's closeTab() runs (nothing
        when the button went meanwhile). */
    void closeTabLater (TabBarButton& button);
    /** Takes widget out of widgets without notification and fires widgetsChangedTrigger: the tabs
        follow on the next update. Nothing when widget is not in the list. */
    void closeWidgetLater (Widget& widget);
    /** Makes current the first visible child whose text form (caption) equals text. */
    void selectTabByCaption (const juce::String& text);
    /** Selects the tab of child (currentTabIndex); nothing when child has no tab. */
    void showChild (Widget& child) override;
    /** The content rectangle: the layout's area without the tab bar's strip, inset by outlineSize. */
    juce::Rectangle<int> getContentBounds() const;

    int getNumVisibleChildren() const;
    /** The index-th visible child, or null. */
    Widget* getVisibleChild (int index) const;
    /** The child shown now, or null. */
    Widget* getCurrentWidget();
    /** While the tabs exist only the current tab's content shows; any other child (the empty
        text) as usual. */
    bool showsChildComponent (const Widget& child) override;
    /** The tab component while initialized, else null. */
    TabbedComponent* getTabbedComponent() const noexcept    { return tabs.get(); }
    /** The tab bar while initialized, else null. */
    juce::TabbedButtonBar* getTabBar() const noexcept;
    /** The empty-text widget while initialized (when the maker was installed), else null. */
    Widget* getEmptyTextWidget() const noexcept             { return emptyText; }

    /** Whether the tab bar or the current child has the keyboard focus (the outline is brighter then). */
    bool isFocusInside();
    /** The accent (the look-and-feel's selection colour) made opaque over black, and half-way further
        to black unless focused. */
    static juce::Colour getOutlineColour (juce::Component& component, bool focused);

    //==============================================================================
    int getDropInsertionIndex (int x, int y) override;
    void paintDropIndicator (juce::Graphics& g, const SourceDetails& details) override;
    void widgetAdded (Widget& widget) override;
    void updateChildComponents() override;

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void childDefaultSizeChangedCallback (Widget& child) override;
    void writeVariable (zek::ObjectExporter& exporter, int index) const override;
    bool readVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    void computeDefaultSize (int& width, int& height) override;
    void initializeContent() override;
    void deinitializeContent() override;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void focusOfChildComponentChanged (FocusChangeType) override    { repaint(); }

    //==============================================================================
    zek::PositiveInteger outlineSize { 2 };
    TabsLocation tabsLocation;
    zek::Boolean tabsCloseable { true };
    zek::StringObject textWhenEmpty;
    zek::Integer currentTabIndex { -1 };

    /** Delivered on the next update: the pending tab button closes. */
    zek::AsyncTrigger closeTrigger;
    /** Delivered on the next update: widgets changed (the tabs are rebuilt). */
    zek::AsyncTrigger widgetsChangedTrigger;

private:
    std::unique_ptr<TabbedComponent> tabs;
    Widget* emptyText = nullptr;
    zek::WeakPointer<Widget> currentWidget;
    juce::Component::SafePointer<juce::Component> pendingClose;
    bool rebuildingTabs = false;
    bool muted = false;

    juce::TabbedButtonBar::Orientation getJuceOrientation() const;
    void applyCurrentTabIndex();
    void placeEmptyText();
};

/** The meta-class "TabbedLayout": base "VectorLayout". */
class TabbedLayoutClass : public zek::CppClassOf<TabbedLayout, TabbedLayoutClass>
{
public:
    TabbedLayoutClass();

    /** Its own variables, then a default of true for the inherited editable. */
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace flox
