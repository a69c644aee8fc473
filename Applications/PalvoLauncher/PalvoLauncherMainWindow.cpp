#include "PalvoLauncherMainWindow.h"

namespace launcher
{

PalvoLauncherMainWindow::PalvoLauncherMainWindow() = default;
PalvoLauncherMainWindow::~PalvoLauncherMainWindow() = default;

void PalvoLauncherMainWindow::afterJuceObjectCreated()
{
    MainWindow::afterJuceObjectCreated();
    setVisible (false);
}

void PalvoLauncherMainWindow::closeRequested()
{
    setVisible (false);
}

PalvoLauncherMainWindowClass::PalvoLauncherMainWindowClass()
    : CppClassOf ({ "MainWindow", false })
{
}

} // namespace launcher
