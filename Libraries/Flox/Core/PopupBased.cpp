#include "Flox/Core/PopupBased.h"

#include "Flox/Core/Widget.h"

#include <utility>

namespace flox
{

namespace
{
    /** The object whose popup is shown; message thread only. */
    PopupBased* currentlyOpenPopup = nullptr;

    /** The component named "menu" that component is or lies in, if any: JUCE's menu windows and the
        library's always-open menus carry that name. */
    bool isInMenuComponent (juce::Component* component)
    {
        for (auto* c = component; c != nullptr; c = c->getParentComponent())
            if (c->getName() == "menu")
                return true;

        return false;
    }

    /** The widget behind component or its nearest ancestor component that has one. */
    Widget* findWidgetAtOrAbove (juce::Component* component)
    {
        for (auto* c = component; c != nullptr; c = c->getParentComponent())
            if (auto* widget = Widget::findFromComponent (c))
                return widget;

        return nullptr;
    }

    /** Builds content to be shown as a popup: initialized, kept above its siblings (and made visible
        first when showFirst is set), at its default size. Null when it cannot be built: a content that
        cannot be built is not shown, and stays with whoever holds it. */
    juce::Component* buildPopupBasedContent (Widget& content, bool showFirst)
    {
        content.initialize();
        auto* component = content.getComponent();

        if (! content.isInitialized() || component == nullptr)
            return nullptr;

        component->setAlwaysOnTop (true);

        if (showFirst)
            component->setVisible (true);

        int width = 0, height = 0;
        content.layoutOptions.getDefaultSize (width, height);
        content.setBounds (0, 0, width, height);
        return component;
    }
}

PopupBased::PopupBased (bool closeOnMouseExitValue, bool closeOnInsideClickValue)
    : closeOnMouseExit (closeOnMouseExitValue),
      closeOnInsideClick (closeOnInsideClickValue),
      listener (std::make_unique<PopupBasedMouseListener> (*this))
{
}

PopupBased::~PopupBased()
{
    if (isPopupOpen())
        closePopup();

    // Closing leaves nothing behind; this only makes sure of it.
    juce::Desktop::getInstance().removeGlobalMouseListener (listener.get());
    listener.reset();

    if (auto* remaining = std::exchange (content, nullptr))
        remaining->releaseReference();
}

//==============================================================================
void PopupBased::showPopupOnDesktop (Widget* newContent, int x, int y)
{
    JUCE_ASSERT_MESSAGE_THREAD
    closeOpenPopup();

    if (newContent == nullptr)
        return;

    auto* component = buildPopupBasedContent (*newContent, false);

    if (component == nullptr)
        return;

    if (! component->isOnDesktop())
    {
        if (auto* parent = component->getParentComponent())
            parent->removeChildComponent (component);

        // Temporary only: no title bar, no taskbar entry.
        component->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    }

    placeContent (*newContent, { x, y }, true);
    component->toFront (true);
    becomeOpenPopup (*newContent);
}

void PopupBased::showPopupInside (Widget* newContent, juce::Component* parent, int x, int y)
{
    JUCE_ASSERT_MESSAGE_THREAD
    closeOpenPopup();

    if (newContent == nullptr || parent == nullptr)
        return;

    auto* component = buildPopupBasedContent (*newContent, true);

    if (component == nullptr)
        return;

    if (component->isOnDesktop())
        component->removeFromDesktop();

    auto* topLevel = parent->getTopLevelComponent();
    topLevel->addChildComponent (component);
    component->setVisible (true);

    placeContent (*newContent, juce::Point<int> (x, y) - topLevel->getScreenPosition(), false);
    component->toFront (true);
    becomeOpenPopup (*newContent);
}

void PopupBased::placeContent (Widget& widget, juce::Point<int> position, bool keepInsideDisplay)
{
    auto* component = widget.getComponent();
    const auto width = component->getWidth();
    const auto height = component->getHeight();

    if (keepInsideDisplay)
    {
        if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (position))
        {
            const auto area = display->userArea;

            // Only the bottom and right sides are corrected: a popup asked for left of or above
            // the area stays where it was asked for.
            if (position.y + height > area.getBottom())
                position.y = area.getBottom() - height;

            if (position.x + width > area.getRight())
                position.x = area.getRight() - width;
        }
    }

    // The cell moves with the component, so that placing the widget again (a new fixed width, say)
    // leaves the component where it is.
    widget.setBounds (position.x - widget.getComponentOffsetX(), position.y - widget.getComponentOffsetY(),
                      widget.getBoundsWidth(), widget.getBoundsHeight());
    widget.applyLayoutOptions (false);
}

void PopupBased::becomeOpenPopup (Widget& newContent)
{
    if (content != &newContent)
    {
        newContent.addReference();

        if (auto* previous = std::exchange (content, &newContent))
            previous->releaseReference();
    }

    currentlyOpenPopup = this;
    juce::Desktop::getInstance().addGlobalMouseListener (listener.get());
}

void PopupBased::closePopup()
{
    JUCE_ASSERT_MESSAGE_THREAD
    juce::Desktop::getInstance().removeGlobalMouseListener (listener.get());
    const auto wasShown = content != nullptr;

    if (auto* shown = std::exchange (content, nullptr))
    {
        if (auto* component = shown->getComponent())
        {
            if (component->isOnDesktop())
                component->removeFromDesktop();
            else if (auto* parent = component->getParentComponent())
                parent->removeChildComponent (component);
        }

        shown->releaseReference();
    }

    // Only this object's own popup: closing a popup that is not shown must not forget another one.
    if (currentlyOpenPopup == this)
        currentlyOpenPopup = nullptr;

    // From the destructor this reaches only the base's empty hook.
    if (wasShown)
        popupClosed();
}

void PopupBased::closeOpenPopup()
{
    if (auto* open = currentlyOpenPopup)
        open->closePopup();
}

PopupBased* PopupBased::getOpenPopup() noexcept
{
    return currentlyOpenPopup;
}

//==============================================================================
bool PopupBased::isInsidePopup (juce::Component* component) const
{
    if (component == nullptr)
        return false;

    if (content != nullptr)
        if (auto* popupComponent = content->getComponent())
            if (component == popupComponent || popupComponent->isParentOf (component))
                return true;

    return isInMenuComponent (component);
}

void PopupBased::mouseEnteredComponent (juce::Component* component)
{
    if (! closeOnMouseExit.getValue())
        return;

    auto* widget = findWidgetAtOrAbove (component);

    if (widget == nullptr)
        return;

    // Popup contents belong to the widget that opens them: over that widget, or anywhere below it
    // (the popup itself), the popup stays.
    for (auto* w = widget; w != nullptr; w = w->findParentWidget())
        if (auto* popupOwner = dynamic_cast<PopupBased*> (w); popupOwner != nullptr && popupOwner->holdsPopupContent())
            return;

    closePopup();
}

void PopupBased::mousePressedOnComponent (juce::Component* component)
{
    if (content == nullptr || ! isInsidePopup (component))
        closePopup();
}

void PopupBased::mouseReleasedOnComponent (juce::Component* component)
{
    if (content == nullptr)
    {
        closePopup();
        return;
    }

    if (closeOnInsideClick.getValue() && isInsidePopup (component))
        closePopup();
}

//==============================================================================
void PopupBasedMouseListener::mouseEnter (const juce::MouseEvent& event)
{
    owner.mouseEnteredComponent (event.eventComponent);
}

void PopupBasedMouseListener::mouseDown (const juce::MouseEvent& event)
{
    owner.mousePressedOnComponent (event.eventComponent);
}

void PopupBasedMouseListener::mouseUp (const juce::MouseEvent& event)
{
    owner.mouseReleasedOnComponent (event.eventComponent);
}

} // namespace flox
