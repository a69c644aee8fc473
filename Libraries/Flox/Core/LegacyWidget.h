#pragma once

#include "Flox/Core/Widget.h"
#include "Zek/Atomic/Boolean.h"

namespace flox
{

//==============================================================================
/**
    A widget that is itself its JUCE component: layouts, value widgets, buttons and labels are of
    this kind. Its content (child widgets, JUCE children) is built by initializeContent() and torn
    down by deinitializeContent(), each run at most once per initialization; a request to
    initialize or deinitialize made while one of them runs is ignored.

    Adds the variable paintRectangleWhenFocused (Boolean, false): when set, an outline in the
    look-and-feel's selection colour is drawn while the component or one of its children has the
    keyboard focus.

    The names that Widget and juce::Component share mean the widget's: setBounds, setSize and
    setVisible change the variables (which then place and show the component), getWidth, getHeight
    and getLocalBounds read the component, and getName is the object's name (the component's name is
    the caption). Message thread only.
*/
class LegacyWidget : public Widget,
                     public juce::Component
{
public:
    /** The component starts visible; the visibility variable decides once the widget is initialized. */
    LegacyWidget();
    ~LegacyWidget() override;

    //==============================================================================
    /** Builds the child widgets and components; nothing here. */
    virtual void initializeContent() {}
    /** Tears down what initializeContent() built; nothing here. */
    virtual void deinitializeContent() {}

    //==============================================================================
    /** Makes child this widget's child object when it has no owner yet, lets it wait for this widget
        to be shown (when this one is not active and the child is), initializes it, and adds its
        component in front of the others without changing the component's visibility. */
    void addChildWidget (Widget& child);
    /** Removes the child's component when it is one of this component's children (see
        removeChildComponent); otherwise only deinitializes the child. */
    void removeChildWidget (Widget& child);
    /** Deinitializes a legacy widget first, then removes the component from the children. */
    void removeChildComponent (juce::Component* child);
    /** Removes every child component that is a legacy widget; other children stay. */
    void removeAllChildWidgets();
    /** Takes the last child component, deinitializes it when it is a legacy widget and deletes it,
        until none is left: for widgets whose content is plain JUCE components they own. */
    void deleteAllChildComponents();

    //==============================================================================
    bool isInitialized() const override             { return hasFlag (initializedFlag); }
    void initialize() override;
    void deinitialize() override;
    bool hasComponent() const override              { return true; }
    juce::Component* getComponent() override        { return this; }
    const juce::Component* getComponentConst() const override   { return this; }
    using Widget::getComponent;

    /** Also the widgets behind the child components that are not variables of this widget. */
    void getChildWidgets (std::vector<Widget*>& list) override;

    /** Deinitializes, leaves the parent component, then goes as any object does. */
    void destroy() override;
    /** Deinitializes and leaves the parent component before the variables leave the space. */
    void detachVariablesFromSpace() override;

    /** The widget's visibility (see Widget::setVisible), also when JUCE code shows or hides it. */
    void setVisible (bool shouldBeShown) override;
    using Widget::setBounds;
    using Widget::setSize;
    using Widget::getName;
    using juce::Component::getWidth;
    using juce::Component::getHeight;
    using juce::Component::getLocalBounds;
    using juce::Component::isVisible;

    /** The background, when there is one. */
    void paint (juce::Graphics& g) override;
    /** "Not initialized" over a reddish fill before initialization; the focus outline when asked for. */
    void paintOverChildren (juce::Graphics& g) override;

    /** The thickness of the focus outline of a component of that size: 2 pixels when both
        dimensions exceed 50, else 1. */
    static int getFocusOutlineThickness (int width, int height) noexcept;

    /** The look-and-feel colour of the focus outline (the skin's selection colour). */
    static constexpr int focusOutlineColourId = 0x1664001;

    zek::Boolean paintRectangleWhenFocused;
};

/** The meta-class "LegacyWidget": abstract, base "Widget". */
class LegacyWidgetClass : public zek::CppClassOf<LegacyWidget, LegacyWidgetClass>
{
public:
    LegacyWidgetClass();
};

} // namespace flox
