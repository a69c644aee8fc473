/*
 * Adjusts the JUCE window after the base class has set it up: frame and stacking first, then size,
 * then desktop and transparency.
 */
#include "Flox/Window/SplashScreenWindow.h"

namespace flox
{

SplashScreenWindow::SplashScreenWindow (Widget* contentWidget)
    : Window (contentWidget)
{
    semiTransparent.setValue (true);
}

void SplashScreenWindow::afterJuceObjectCreated()
{
    Window::afterJuceObjectCreated();

    auto* window = getDocumentWindow();

    if (window == nullptr)
        return;

    window->setTitleBarHeight (0);
    window->setAlwaysOnTop (true);
    window->setVisible (true);
    window->setDropShadowEnabled (false);
    window->setUsingNativeTitleBar (true);

    if (auto* widget = content.get())
    {
        // Both start at 0 and are filled in by getDefaultSize; without content the window keeps
        // the size it has.
        int width = 0, height = 0;
        widget->layoutOptions.getDefaultSize (width, height);
        window->centreWithSize (width, height);
    }

    window->addToDesktop();
    window->setBackgroundColour (juce::Colour (0x00000000));
    window->setOpaque (false);
    // The false argument leaves the keyboard focus where it is.
    window->toFront (false);
}

SplashScreenWindow::~SplashScreenWindow()
{
    deinitialize();
}

SplashScreenWindowClass::SplashScreenWindowClass()
    : CppClassOf ({ "Window", false })
{
}

} // namespace flox
