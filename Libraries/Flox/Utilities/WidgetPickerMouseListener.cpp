/*
 * Follows the pointer across a window and keeps an overlay on the component of the picked widget.
 * Moves update picked and highlighted, and a release is checked against what the moves left in
 * picked. Since the overlay takes the mouse itself, its events are traced back to the component it
 * covers, and a search below it finds the nested components that it hides.
 */
#include "Flox/Utilities/WidgetPickerMouseListener.h"

#include "Flox/Utilities/WidgetPickerOverlay.h"

namespace flox
{

namespace
{
    /** The component an event designates: the one under the overlay when the event is the overlay's. */
    juce::Component* pickerComponentUnderEvent (const juce::MouseEvent& event)
    {
        auto* component = event.eventComponent;

        if (dynamic_cast<WidgetPickerOverlay*> (component) != nullptr)
            return component->getParentComponent();

        return component;
    }

    /** The deepest child of parent (not an overlay) under point, in parent's coordinates; null when none. */
    juce::Component* deepestPickerChildAt (juce::Component& parent, juce::Point<int> point)
    {
        // Runs from the frontmost child back. Overlays are passed over because one covers its
        // whole parent and would be hit first.
        for (int i = parent.getNumChildComponents(); --i >= 0;)
        {
            auto* child = parent.getChildComponent (i);

            if (dynamic_cast<WidgetPickerOverlay*> (child) != nullptr || ! child->isVisible())
                continue;

            if (auto* hit = child->getComponentAt (child->getLocalPoint (&parent, point)))
                return hit;
        }

        return nullptr;
    }
}

WidgetPickerMouseListener::WidgetPickerMouseListener (WidgetPickerCallback& pickerCallback)
    : callback (pickerCallback),
      pressBeforeStart (juce::Desktop::getInstance().getNumDraggingMouseSources() > 0)
{
    callback.pickingStarted();
}

WidgetPickerMouseListener::~WidgetPickerMouseListener()
{
    removeOverlay();
}

void WidgetPickerMouseListener::mouseMove (const juce::MouseEvent& event)
{
    auto* component = pickerComponentUnderEvent (event);
    auto* widget = Widget::findFromComponent (component);

    // The event leads to the covered component, whose children the overlay hides from the mouse:
    // over a label inside a covered panel it gives the panel, and the search moves on to the
    // label.
    if (component != nullptr && component == highlighted.getComponent())
    {
        const auto point = component->getLocalPoint (event.eventComponent, event.getPosition());

        if (auto* deeper = deepestPickerChildAt (*component, point); deeper != nullptr && deeper != component)
        {
            widget = Widget::findFromComponent (deeper);
            component = deeper;
        }
    }

    // Where no widget is found, the last choice and its overlay stay.
    if (widget == nullptr)
        return;

    picked.set (callback.getPickedWidget (widget), false);
    auto* pickedWidget = picked.get();

    if (pickedWidget == nullptr)
    {
        removeOverlay();
        return;
    }

    if (pickedWidget != widget)
        component = pickedWidget->getComponent();

    if (component == highlighted.getComponent())
        return;

    removeOverlay();

    // A picked widget without a component gets no overlay, but the callback still hears of it.
    if (component != nullptr)
        placeOverlay (*component);

    callback.widgetHovered (pickedWidget);
}

void WidgetPickerMouseListener::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isMiddleButtonDown())
        callback.pickingCancelled();
}

void WidgetPickerMouseListener::mouseDrag (const juce::MouseEvent& event)
{
    // A press that began elsewhere, on a picker button for instance, keeps sending its drags to
    // that component, and these are ignored.
    if (dynamic_cast<WidgetPickerOverlay*> (event.eventComponent) == nullptr)
        return;

    if (auto* widget = Widget::findFromComponent (event.eventComponent->getParentComponent()))
        callback.mouseDragged (widget, event);
}

void WidgetPickerMouseListener::mouseUp (const juce::MouseEvent& event)
{
    // The release of the press that started the picking (on a picker button) picks nothing.
    if (std::exchange (pressBeforeStart, false))
        return;

    auto* pickedWidget = picked.get();

    // JUCE sends a release to the component that took the press, so this compares the pressed
    // widget with the picked one.
    if (pickedWidget != nullptr && Widget::findFromComponent (pickerComponentUnderEvent (event)) == pickedWidget)
        callback.widgetPicked (pickedWidget, event);
}

void WidgetPickerMouseListener::placeOverlay (juce::Component& component)
{
    (new WidgetPickerOverlay (callback))->attachTo (component);
    highlighted = &component;
}

void WidgetPickerMouseListener::removeOverlay()
{
    if (auto* component = highlighted.getComponent())
    {
        // attachTo brought the overlay to the front, so it is sought as the last child: beside
        // three other children it has index 3 of 4.
        const int last = component->getNumChildComponents() - 1;

        if (last >= 0)
            if (auto* overlay = dynamic_cast<WidgetPickerOverlay*> (component->getChildComponent (last)))
                delete overlay;
    }

    highlighted = nullptr;
}

} // namespace flox
