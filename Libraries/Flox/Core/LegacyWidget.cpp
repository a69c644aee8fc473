/*
 * Builds and tears down a widget that is its own JUCE component, and keeps the component tree in
 * step with the widgets. Two flags carry the life cycle: busyFlag while content is being built or
 * torn down, initializedFlag while it exists; initialize() and deinitialize() test both before
 * doing any work. A child is initialized before its component joins this one, and a legacy child
 * is deinitialized before its component is taken out. Painting depends on the same state and marks
 * a widget that is not initialized.
 */
#include "Flox/Core/LegacyWidget.h"

#include <algorithm>

namespace flox
{

LegacyWidget::LegacyWidget()
{
    paintRectangleWhenFocused.setParent (this);
    // The qualified call sets only the component's own flag; the class's setVisible would go
    // through the widget's visibility instead.
    juce::Component::setVisible (true);
}

LegacyWidget::~LegacyWidget() = default;

//==============================================================================
void LegacyWidget::initialize()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (hasFlag (busyFlag) || hasFlag (initializedFlag))
        return;

    // Content code that leads back to initialize() or deinitialize() stops at the guard above.
    // isInitialized() stays false until initializeContent() has returned.
    setFlag (busyFlag);
    initializeContent();
    setFlag (busyFlag, false);
    setFlag (initializedFlag);

    applyLayoutOptions (true);
    applyVisibilityToComponent();
}

void LegacyWidget::deinitialize()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (hasFlag (busyFlag) || ! hasFlag (initializedFlag))
        return;

    // initializedFlag is cleared only after the teardown, so deinitializeContent() still sees an
    // initialized widget.
    setFlag (busyFlag);
    deinitializeContent();
    setFlag (busyFlag, false);
    setFlag (initializedFlag, false);
}

//==============================================================================
void LegacyWidget::addChildWidget (Widget& child)
{
    if (child.getParent() == nullptr)
        child.setParentAndVariables (this);

    // An active child under a widget that is not active goes back to activationRequested. This
    // precedes initialize(), which ends by applying the visibility to the component.
    if (child.visibility.getValue() == zek::ActivationState::active
         && visibility.getValue() != zek::ActivationState::active)
        child.visibility.setValue (zek::ActivationState::activationRequested);

    child.initialize();

    // Asked for after initialize(), because a NewWidget has no component before that.
    if (auto* component = child.getComponent())
        addChildComponent (component);
}

void LegacyWidget::removeChildWidget (Widget& child)
{
    auto* component = child.getComponent();

    if (component != nullptr && component->getParentComponent() == this)
        removeChildComponent (component);
    else
        child.deinitialize();
}

// Hides the JUCE method of the same name rather than overriding it: a call through a
// juce::Component pointer skips the deinitialization.
void LegacyWidget::removeChildComponent (juce::Component* child)
{
    if (auto* widget = dynamic_cast<LegacyWidget*> (child))
        widget->deinitialize();

    juce::Component::removeChildComponent (child);
}

void LegacyWidget::removeAllChildWidgets()
{
    // Counts down because a removal shifts the children behind it: taking out index 2 leaves 0 and
    // 1 where they were.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* widget = dynamic_cast<LegacyWidget*> (getChildComponent (i)))
            removeChildComponent (widget);
}

void LegacyWidget::deleteAllChildComponents()
{
    while (getNumChildComponents() > 0)
    {
        // Ownership passes to the pointer, which deletes the child at the end of each pass, after
        // it has left the list. Every child must therefore come from new; a member object would be
        // deleted twice.
        std::unique_ptr<juce::Component> child (getChildComponent (getNumChildComponents() - 1));

        if (auto* widget = dynamic_cast<LegacyWidget*> (child.get()))
            widget->deinitialize();

        juce::Component::removeChildComponent (child.get());
    }
}

//==============================================================================
void LegacyWidget::getChildWidgets (std::vector<Widget*>& list)
{
    Widget::getChildWidgets (list);

    // The search keeps a widget that is both a variable and a child component from being listed
    // twice.
    for (auto* child : getChildren())
        if (auto* widget = findFromComponent (child))
            if (std::find (list.begin(), list.end(), widget) == list.end())
                list.push_back (widget);
}

void LegacyWidget::destroy()
{
    // Needed first, since the parent is reached as a plain juce::Component, whose removal does not
    // deinitialize.
    deinitialize();

    if (auto* parentComponent = getParentComponent())
        parentComponent->removeChildComponent (this);

    Widget::destroy();
}

void LegacyWidget::detachVariablesFromSpace()
{
    deinitialize();

    if (auto* parentComponent = getParentComponent())
        parentComponent->removeChildComponent (this);

    Widget::detachVariablesFromSpace();
}

void LegacyWidget::setVisible (bool shouldBeShown)
{
    Widget::setVisible (shouldBeShown);
}

//==============================================================================
void LegacyWidget::paint (juce::Graphics& g)
{
    if (auto* painter = background.get())
        painter->paint (g);
}

int LegacyWidget::getFocusOutlineThickness (int width, int height) noexcept
{
    // 51 x 51 gives 2, while 200 x 50 gives 1, because 50 does not exceed the limit.
    return width > 50 && height > 50 ? 2 : 1;
}

void LegacyWidget::paintOverChildren (juce::Graphics& g)
{
    if (! isInitialized())
    {
        g.fillAll (juce::Colours::red.withAlpha (0.2f));
        g.setColour (juce::Colours::black);
        g.drawText ("Not initialized", getLocalBounds(), juce::Justification::centred, true);
    }

    // The colour id is tested before findColour() because JUCE answers an unknown id with an
    // assertion and black; a translucent green stands in then.
    if (paintRectangleWhenFocused.getValue() && hasKeyboardFocus (true))
    {
        // The component's own colour wins, as for any JUCE colour id; the look-and-feel answers otherwise.
        const auto colour = isColourSpecified (focusOutlineColourId) || getLookAndFeel().isColourSpecified (focusOutlineColourId)
                              ? findColour (focusOutlineColourId)
                              : juce::Colour::fromFloatRGBA (171.0f / 255.0f, 218.0f / 255.0f, 77.0f / 255.0f, 0.4f);
        g.setColour (colour);
        g.drawRect (getLocalBounds(), getFocusOutlineThickness (getWidth(), getHeight()));
    }
}

//==============================================================================
LegacyWidgetClass::LegacyWidgetClass()
    : CppClassOf ({ "Widget", true, {},
                    { ZEK_VARIABLE (LegacyWidget, paintRectangleWhenFocused, "Boolean", false) } })
{
}

} // namespace flox
