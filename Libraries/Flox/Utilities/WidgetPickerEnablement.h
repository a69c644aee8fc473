#pragma once

#include "Flox/Utilities/WidgetPickerCallback.h"
#include "Zek/Atomic/Boolean.h"

#include <memory>

namespace flox
{

class WidgetPickerMouseListener;
class WidgetPickerKeyListener;

//==============================================================================
/**
    Whether the user is picking a widget on screen. Set to true, it asks its callback whether picking
    may start (else it goes back to false at once) and starts picking in the window it belongs to:
    the enablement's parent when that is a window, else the nearest window among the parent's
    ancestors (a widget whose JUCE component is a document window). While picking, the widget under
    the pointer carries an overlay; a release over it picks it, Escape or a middle press cancels (see
    WidgetPickerCallback). Set to false, it stops picking.

    Nothing happens without a callback, for a class default instance, or while the enablement is
    being copied or loaded into. The callback usually sets the enablement to false when a widget is
    picked or the picking is cancelled.

    Message thread only.
*/
class WidgetPickerEnablement : public zek::Boolean
{
public:
    /** The enablement owns the callback (null: none). */
    explicit WidgetPickerEnablement (std::unique_ptr<WidgetPickerCallback> callback = {});
    /** Stops picking. */
    ~WidgetPickerEnablement() override;

    /** Replaces the callback, deleting the previous one; picking with the previous one stops first
        and the enablement goes back to false without signalling. */
    void setCallback (std::unique_ptr<WidgetPickerCallback> newCallback);
    WidgetPickerCallback* getCallback() const noexcept  { return callback.get(); }
    bool hasPickerCallback() const noexcept             { return callback != nullptr; }

    /** Whether picking runs in a window now. */
    bool isPicking() const noexcept                     { return mouseListener != nullptr; }
    /** The component that carries the overlay while picking, else null. */
    juce::Component* getHighlightedComponent() const;

    /** Starts or stops picking (see the class comment). */
    void onChanged() override;

private:
    std::unique_ptr<WidgetPickerCallback> callback;

    // The picking record: the callback in use, the listeners on the window, and the window.
    WidgetPickerCallback* pickingCallback = nullptr;
    std::unique_ptr<WidgetPickerMouseListener> mouseListener;
    std::unique_ptr<WidgetPickerKeyListener> keyListener;
    juce::Component::SafePointer<juce::Component> pickingWindow;

    juce::DocumentWindow* findPickingWindow() const;
    void startPicking (WidgetPickerCallback& pickerCallback);
    void stopPicking();
};

/** The meta-class "WidgetPickerEnablement": a single Boolean value; created without a callback. */
class WidgetPickerEnablementClass : public zek::CppClassOf<WidgetPickerEnablement, WidgetPickerEnablementClass>
{
public:
    WidgetPickerEnablementClass() : CppClassOf ({ "Boolean" }) {}
};

} // namespace flox
