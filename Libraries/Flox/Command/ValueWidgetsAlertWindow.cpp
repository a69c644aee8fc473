/*
 * Runs a juce::AlertWindow around a vertical form of labelled value widgets. The constructor
 * creates the form and takes a reference, which the destructor gives back. Widgets are added
 * before runModal, which initializes and sizes the form, then lends its component to the window
 * for the length of the modal loop.
 */
#include "Flox/Command/ValueWidgetsAlertWindow.h"

#include "Flox/Core/StackLayout.h"
#include "Flox/Layout/LabeledDefaultValueWidget.h"
#include "Zek/Core/ModalLoopScope.h"

namespace flox
{

ValueWidgetsAlertWindow::ValueWidgetsAlertWindow (const juce::String& boxTitle, const juce::String& boxMessage)
    : title (boxTitle), message (boxMessage), form (new StackLayout (StackLayout::vertical, 10))
{
    form->addReference();
}

ValueWidgetsAlertWindow::~ValueWidgetsAlertWindow()
{
    // Covers a box that was filled but not run; after runModal this is a second deinitialize.
    form->deinitialize();
    form->releaseReference();
}

void ValueWidgetsAlertWindow::addLabeledValueWidget (zek::Object& object, const juce::String& labelText)
{
    form->addWidget (new LabeledDefaultValueWidget (&object, labelText, labelWidth), true);
}

bool ValueWidgetsAlertWindow::runModal (const juce::String& okText, const juce::String& cancelText)
{
    form->initialize();
    form->fitToDefaultSize();

    auto window = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::NoIcon, nullptr);

    if (auto* component = form->getComponent())
        window->addCustomComponent (component);

    window->addButton (okText, 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton (cancelText, 0, juce::KeyPress (juce::KeyPress::escapeKey));

    int result = 0;

    {
        const zek::ModalLoopScope modalLoop;
        result = window->runModalLoop();
    }

    // The form's component leaves the window before the window goes.
    form->deinitialize();
    window.reset();
    // OK returns 1 and Cancel 0, so a result above 0 means confirmed.
    return result > 0;
}

} // namespace flox
