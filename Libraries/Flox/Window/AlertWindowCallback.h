#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

class Widget;

//==============================================================================
/**
    Receives the answer of an alert window shown without waiting (AlertWindowBuilder's show forms
    with a callback). It keeps the form shown in the alert window alive until it is destroyed, which
    the modal component manager does once the window was dismissed.
*/
class AlertWindowCallback : public juce::ModalComponentManager::Callback
{
public:
    AlertWindowCallback();
    /** Lets go of the form. */
    ~AlertWindowCallback() override;

    /** Holds widget (counted), letting go of the one held before; null holds nothing. */
    void setRootWidget (Widget* widget);
    Widget* getRootWidget() const noexcept      { return rootWidget; }

    /** resultReceived with the button's return value, then the form is torn down. */
    void modalStateFinished (int returnValue) override;

    /** The return value of the button that dismissed the window (1: confirmed, 0: cancelled). Nothing
        here: derived callbacks act on it. */
    virtual void resultReceived (int /*returnValue*/) {}

private:
    Widget* rootWidget = nullptr;

    JUCE_DECLARE_NON_COPYABLE (AlertWindowCallback)
};

} // namespace flox
