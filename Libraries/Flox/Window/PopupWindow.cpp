#include "Flox/Window/PopupWindow.h"

namespace flox
{

PopupWindow::PopupWindow (Widget* contentWidget)
    : Window (contentWidget)
{
}

PopupWindow::~PopupWindow()
{
    deinitialize();
}

int PopupWindow::getRequiredButtons()
{
    return juce::DocumentWindow::closeButton;
}

void PopupWindow::afterJuceObjectCreated()
{
    // The frame is set before the content is installed: the window is sized around it.
    if (auto* window = getDocumentWindow())
    {
        window->setOpaque (true);
        window->setTitleBarHeight (titleBarHeight);
        window->setDropShadowEnabled (false);
        window->addToDesktop();
    }

    Window::afterJuceObjectCreated();
}

PopupWindowClass::PopupWindowClass()
    : CppClassOf ({ "Window", false,
                    { { "presets", "{\n      tabs = 'TabbedLayout void,\n      window = 'FixedLayout void,\n      }\n" } } })
{
}

} // namespace flox
