#include "Flox/Window/MainWindow.h"

namespace flox
{

namespace
{
    /** Brings the live windows other than a main window to front once the modal component it is
        attached to is done. It keeps the main window's JUCE window by a safe pointer: a main window
        closed meanwhile leaves nothing to do. */
    class BringPopupWindowsToFrontCallback : public juce::ModalComponentManager::Callback
    {
    public:
        explicit BringPopupWindowsToFrontCallback (MainWindow& window)
            : mainWindowComponent (window.getComponent())
        {
        }

        void modalStateFinished (int) override
        {
            if (mainWindowComponent == nullptr)
                return;

            if (auto* mainWindow = dynamic_cast<MainWindow*> (Widget::findFromComponent (mainWindowComponent.getComponent())))
                mainWindow->bringOtherWindowsToFront();
        }

    private:
        juce::Component::SafePointer<juce::Component> mainWindowComponent;
    };
}

MainWindow::MainWindow()
{
    appearsOnTaskbar.setValue (true);
}

MainWindow::~MainWindow()
{
    deinitialize();
}

int MainWindow::getRequiredButtons()
{
    return juce::DocumentWindow::allButtons;
}

void MainWindow::activated (bool isActive)
{
    if (! isActive)
        return;

    auto& modalManager = *juce::ModalComponentManager::getInstance();

    if (modalManager.getNumModalComponents() > 0)
    {
        if (auto* modal = modalManager.getModalComponent (0))
            modalManager.attachCallback (modal, new BringPopupWindowsToFrontCallback (*this));

        return;
    }

    bringOtherWindowsToFront();
}

void MainWindow::bringOtherWindowsToFront()
{
    // Copied: bringing a window to front may run code that opens or closes windows.
    const auto windows = getLiveWindows();

    for (auto* window : windows)
        if (window != this && getLiveWindows().count (window) != 0)
            if (auto* documentWindow = window->getDocumentWindow())
                documentWindow->toFront (false);
}

void MainWindow::afterJuceObjectCreated()
{
    Window::afterJuceObjectCreated();

    if (auto* window = getDocumentWindow())
        window->setWantsKeyboardFocus (false);
}

void MainWindow::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    Window::variableChanged (variable, changedObject);

    if (&variable == &visibility && visibility.getValue() != zek::ActivationState::inactive)
        activated (true);
}

MainWindowClass::MainWindowClass()
    : CppClassOf ({ "Window", false })
{
}

} // namespace flox
