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
    // The frame is set before the content is installed, so that the window is sized around it; the
    // window goes on the desktop once it has that size.
    if (auto* window = getDocumentWindow())
    {
        window->setOpaque (true);
        window->setTitleBarHeight (titleBarHeight);
        window->setDropShadowEnabled (false);
    }

    Window::afterJuceObjectCreated();

    if (auto* window = getDocumentWindow())
        window->addToDesktop();
}

PopupWindowClass::PopupWindowClass()
    : CppClassOf ({ "Window", false,
                    { { "presets", "{\n      tabs = 'TabbedLayout void,\n      window = 'FixedLayout void,\n      }\n" } } })
{
}

} // namespace flox
