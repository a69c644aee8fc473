/*
 * Turns changes of a Boolean into the start and end of a picking session on a window. onChanged
 * decides, startPicking attaches a mouse and a key listener, and stopPicking detaches them and
 * reports the end. The listeners hold references to the callback, so a session has to end before
 * its callback is deleted. The callback can change the enablement from within its calls, so the
 * session's members are checked or cleared around them.
 */
#include "Flox/Utilities/WidgetPickerEnablement.h"

#include "Flox/Core/Widget.h"
#include "Flox/Utilities/WidgetPickerKeyListener.h"
#include "Flox/Utilities/WidgetPickerMouseListener.h"

namespace flox
{

WidgetPickerEnablement::WidgetPickerEnablement (std::unique_ptr<WidgetPickerCallback> pickerCallback)
    : callback (std::move (pickerCallback))
{
}

WidgetPickerEnablement::~WidgetPickerEnablement()
{
    // callback is still alive here, so pickingEnded can be called; the members are destroyed only
    // after this body.
    stopPicking();
}

void WidgetPickerEnablement::setCallback (std::unique_ptr<WidgetPickerCallback> newCallback)
{
    // The callback in use is about to be deleted: the picking must not outlive it.
    if (pickingCallback != nullptr && pickingCallback == callback.get())
    {
        stopPicking();
        setValue (false, zek::Notify::no);
    }

    callback = std::move (newCallback);
}

juce::Component* WidgetPickerEnablement::getHighlightedComponent() const
{
    return mouseListener != nullptr ? mouseListener->getHighlightedComponent() : nullptr;
}

void WidgetPickerEnablement::onChanged()
{
    if (callback == nullptr || hasFlag (defaultInstance) || hasFlag (loading))
        return;

    if (! getValue())
    {
        stopPicking();
        return;
    }

    if (callback->canStartPicking())
    {
        startPicking (*callback);
        return;
    }

    // Refused: back to false, marked so that the change starts nothing.
    setFlag (loading);
    setValue (false);
    setFlag (loading, false);
}

juce::DocumentWindow* WidgetPickerEnablement::findPickingWindow() const
{
    for (auto* object = getParent(); object != nullptr; object = object->getParent())
        if (auto* widget = dynamic_cast<Widget*> (object))
            if (auto* window = dynamic_cast<juce::DocumentWindow*> (widget->getComponent()))
                return window;

    return nullptr;
}

void WidgetPickerEnablement::startPicking (WidgetPickerCallback& pickerCallback)
{
    // Ends a running session first, so that its listeners leave their window before the members
    // are overwritten.
    stopPicking();

    auto* window = findPickingWindow();

    // Without a window no listener is made, so isPicking() stays false.
    if (window == nullptr)
        return;

    pickingWindow = window;
    pickingCallback = &pickerCallback;
    mouseListener = std::make_unique<WidgetPickerMouseListener> (pickerCallback);
    window->addMouseListener (mouseListener.get(), true);

    // The widget under the pointer is highlighted at once, without waiting for a movement.
    const auto mouse = juce::Desktop::getMousePosition().toFloat();
    const auto inWindow = window->getLocalPoint (nullptr, mouse);

    if (window->getLocalBounds().toFloat().contains (inWindow))
    {
        if (auto* under = window->getComponentAt (inWindow.roundToInt()))
        {
            const auto now = juce::Time::getCurrentTime();
            const auto position = under->getLocalPoint (nullptr, mouse);
            // A made-up move with no clicks and no drag, in the coordinates of the component under
            // the pointer, as a real one would arrive.
            const juce::MouseEvent move (juce::Desktop::getInstance().getMainMouseSource(), position,
                                         juce::ModifierKeys::getCurrentModifiers(), 1.0f,
                                         juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                         juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                                         under, under, now, position, now, 0, false);
            mouseListener->mouseMove (move);
        }
    }

    // The callback may have stopped the picking from its calls.
    if (mouseListener == nullptr || pickingWindow == nullptr)
        return;

    // Made last, so that a session stopped during the first move leaves no key listener on the
    // window.
    keyListener = std::make_unique<WidgetPickerKeyListener> (pickerCallback);
    window->addKeyListener (keyListener.get());
}

void WidgetPickerEnablement::stopPicking()
{
    // A nested call from pickingEnded finds mouseListener empty and returns here, so the end is
    // reported once per session.
    if (mouseListener == nullptr || pickingCallback == nullptr)
        return;

    // Taken out of the record first: the callback's pickingEnded may change the enablement again.
    auto mouse = std::move (mouseListener);
    auto keys = std::move (keyListener);
    auto* endingCallback = std::exchange (pickingCallback, nullptr);
    auto* window = pickingWindow.getComponent();
    pickingWindow = nullptr;

    // The overlay refers to the callback too, and has to be gone by the time pickingEnded is
    // called.
    mouse->removeOverlay();

    // The window may have been deleted meanwhile, and keys is null when the session ended during
    // the first move.
    if (window != nullptr)
    {
        window->removeMouseListener (mouse.get());

        if (keys != nullptr)
            window->removeKeyListener (keys.get());
    }

    endingCallback->pickingEnded();
}

} // namespace flox
