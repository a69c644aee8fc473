/*
 * Puts the console's icon into the system tray and turns clicks on it into window and menu
 * actions. setImage stores the image, makes the window and asks for docking; a timer then polls
 * until the tray has the icon or time runs out, and the outcome is either the image handed to JUCE
 * or a refusal reported to the main window. Mouse presses show the window or run the menu, whose
 * chosen id goes through perform to the update check, the logs or the configuration delete. The
 * update source and the docking functions are process-wide, shared by every icon.
 */
#include "PalvoLauncherSystemTrayIconComponent.h"

#include "PalvoLauncherMainWindow.h"

#include "Flox/Application/native/XServer.h"
#include "Flox/Command/CheckForProgramUpdateCommand.h"
#include "Flox/Utilities/HyperlinkButton.h"
#include "Zek/Application/Program.h"

#include <utility>

namespace launcher
{

namespace
{
    /** The download server's base address; the program's command line may give another. */
    constexpr const char* defaultUpdateAddress = "https://downloads.palvo.example/";
    /** The install files of the program on this platform. */
   #if JUCE_WINDOWS
    constexpr const char* updateFileEnd = "*.exe";
   #else
    constexpr const char* updateFileEnd = "*.zip";
   #endif

    PalvoLauncherSystemTrayIconComponent::UpdateSource& updateSource()
    {
        // Made on first use and kept for the rest of the process. The empty wildcard means "derive
        // it from the program's name", which getUpdateSource does.
        static PalvoLauncherSystemTrayIconComponent::UpdateSource source { defaultUpdateAddress, {} };
        return source;
    }

    constexpr int trayIconSize = 22;
    /** How often the tray is looked at while the icon waits to be taken in. */
    constexpr int dockPollMs = 20;

    PalvoLauncherSystemTrayIconComponent::Docking& docking()
    {
        // No time-out is given here, so Docking's own default of 5000 ms applies; at one look
        // every 20 ms that is up to about 250 polls.
        static PalvoLauncherSystemTrayIconComponent::Docking current { [] (void* handle) { return flox::native::requestTrayDock (handle); },
                                                                        [] (void* handle) { return flox::native::isEmbeddedWindow (handle); } };
        return current;
    }
}

PalvoLauncherSystemTrayIconComponent::PalvoLauncherSystemTrayIconComponent (PalvoLauncherMainWindow& mainWindow)
    : window (mainWindow)
{
    // The size trays ask for at least; a tray gives the icon its own once docked.
    setSize (trayIconSize, trayIconSize);
}

PalvoLauncherSystemTrayIconComponent::~PalvoLauncherSystemTrayIconComponent() = default;

void PalvoLauncherSystemTrayIconComponent::setImage (const juce::Image& image)
{
    // An invalid image would leave the icon undocked, and the window out of reach.
    iconImage = image.isValid() ? image : juce::Image (juce::Image::ARGB, trayIconSize, trayIconSize, true);

    // The window is made unmapped (the component is not visible yet). The size hints must be there
    // when the tray reads them, as it docks the icon: a tray that finds none makes it 1 pixel wide.
    if (! isOnDesktop())
        addToDesktop (0);

    flox::native::setMinimumWindowSize (getWindowHandle(), trayIconSize, trayIconSize);

    // Only notAsked goes on to ask, so an icon asks the tray once in its life and a refusal is
    // final. The image was stored above, before this switch, so a call made while waiting still
    // decides what the timer shows.
    switch (dockState)
    {
        case DockState::docked:     setIconImage (iconImage, iconImage); return;
        case DockState::waiting:    return;     // shown with the new image once docked
        case DockState::refused:    return;
        case DockState::notAsked:   break;
    }

    auto& current = docking();

    // An empty request function counts as having no tray. The refusal is then immediate, without
    // starting the timer.
    if (! current.request || ! current.request (getWindowHandle()))
    {
        refuseDocking();
        return;
    }

    dockState = DockState::waiting;
    // The wait is counted from here, after the tray was asked, so the time-out does not include
    // the request itself.
    dockingAskedAt = juce::Time::getMillisecondCounter();
    startTimer (dockPollMs);
}

void PalvoLauncherSystemTrayIconComponent::timerCallback()
{
    auto& current = docking();

    // Docking is looked at before the time-out, so an icon taken in by the last poll still counts
    // as docked. With an empty isDocked function the wait simply runs to its end.
    if (current.isDocked && current.isDocked (getWindowHandle()))
    {
        stopTimer();
        dockState = DockState::docked;
        // JUCE asks the tray again (a tray ignores an icon it holds) and maps the window, which the
        // tray has already shown at the size it chose from the hints.
        setIconImage (iconImage, iconImage);
        return;
    }

    // The unsigned subtraction stays right when the millisecond counter wraps: asked at 4294967290
    // and now at 10 gives 16. The jmax keeps a negative time-out from turning into a huge unsigned
    // one; it becomes 0, which gives up at the first poll that finds the icon undocked.
    if (juce::Time::getMillisecondCounter() - dockingAskedAt >= (juce::uint32) juce::jmax (0, current.timeoutMs))
    {
        // Stopped before refusing, or the next tick would report the refusal again.
        stopTimer();
        refuseDocking();
    }
}

void PalvoLauncherSystemTrayIconComponent::refuseDocking()
{
    // Set at once, although the window hears of it later, so that a setImage call in between does
    // not ask the tray again.
    dockState = DockState::refused;
    juce::Component::SafePointer<PalvoLauncherSystemTrayIconComponent> icon (this);

    // After the current callback: the window deletes its icon.
    juce::MessageManager::callAsync ([icon]
    {
        // The icon may be gone by the time the message runs; the safe pointer is null then and
        // nothing is told.
        if (icon != nullptr)
            icon->getWindow().trayRefusedIcon();
    });
}

// Swaps the replacement in and keeps what was there. setImage and timerCallback fetch docking()
// anew on each call, so icons that already exist are affected too.
PalvoLauncherSystemTrayIconComponent::ScopedDocking::ScopedDocking (Docking replacement)
    : previous (std::exchange (docking(), std::move (replacement)))
{
}

// Puts back what the constructor found, so nested scopes must end in the reverse order of their
// making.
PalvoLauncherSystemTrayIconComponent::ScopedDocking::~ScopedDocking()
{
    docking() = std::move (previous);
}

void PalvoLauncherSystemTrayIconComponent::paint (juce::Graphics& g)
{
    SystemTrayIconComponent::paint (g);

    if (! sizeHintsRestoredAfterFirstPaint)
    {
        // Limits this to the first drawing; later ones leave the hints alone.
        sizeHintsRestoredAfterFirstPaint = true;
        restoreSizeHints();
    }
}

void PalvoLauncherSystemTrayIconComponent::resized()
{
    // A tray that shrinks the icon to 1 by 22 gets the hints again, while 22 by 22 or more is
    // accepted. Before the window exists there are no hints to write, as during the constructor's
    // setSize.
    if (isOnDesktop() && (getWidth() < trayIconSize || getHeight() < trayIconSize))
        restoreSizeHints();
}

void PalvoLauncherSystemTrayIconComponent::restoreSizeHints()
{
    // After JUCE's own writing, which happens in the same round as the drawing.
    juce::Component::SafePointer<PalvoLauncherSystemTrayIconComponent> icon (this);

    juce::MessageManager::callAsync ([icon]
    {
        // Checked when the message runs: by then the icon may be deleted or off the desktop, and
        // would have no window to write to.
        if (icon != nullptr && icon->isOnDesktop())
            flox::native::setMinimumWindowSize (icon->getWindowHandle(), trayIconSize, trayIconSize);
    });
}

void PalvoLauncherSystemTrayIconComponent::setTooltip (const juce::String& text)
{
    tooltip = text;
    setIconTooltip (text);
}

//==============================================================================
void PalvoLauncherSystemTrayIconComponent::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isLeftButtonDown())
    {
        window.showWindow (true);
        return;
    }

    auto menu = makeMenu();
    int chosen = 0;

    // A chooser set by setMenuChooser replaces the popup entirely. Otherwise the menu is shown
    // against a one-pixel area at the mouse, and this call waits for the choice; 0 means
    // dismissed, which perform ignores.
    if (menuChooser)
        chosen = menuChooser (menu);
    else
        chosen = menu.showMenu (juce::PopupMenu::Options().withTargetScreenArea (
                                    juce::Rectangle<int> (event.getScreenX(), event.getScreenY(), 1, 1)));

    perform (chosen);
}

void PalvoLauncherSystemTrayIconComponent::mouseUp (const juce::MouseEvent& event)
{
    // JUCE still reports the released button in the modifiers of a mouse-up, so this is true for
    // the end of a left click and false after the button that opened the menu.
    if (event.mods.isLeftButtonDown())
        window.showWindow (false);
}

//==============================================================================
juce::PopupMenu PalvoLauncherSystemTrayIconComponent::makeMenu()
{
    juce::PopupMenu menu;
    menu.addItem (showItem, "Show Palvo Launcher");
    menu.addSeparator();
    menu.addItem (checkForUpdateItem, "Check for update");
    menu.addItem (revealLogsItem, "Reveal logs in explorer");
    menu.addSeparator();
    menu.addItem (clearConfigurationItem, "Clear Launcher Configuration");
    menu.addSeparator();
    menu.addItem (exitItem, "Exit");
    return menu;
}

void PalvoLauncherSystemTrayIconComponent::perform (int menuItemId)
{
    switch (menuItemId)
    {
        case showItem:                  window.showWindow (true); break;
        case checkForUpdateItem:        checkForUpdate(); break;
        case revealLogsItem:            revealLogs(); break;
        case clearConfigurationItem:    clearConfiguration (zek::getCurrentExecutionContext()); break;
        case exitItem:                  PalvoLauncherMainWindow::requestQuit(); break;
        default:                        break;
    }
}

//==============================================================================
PalvoLauncherSystemTrayIconComponent::UpdateSource PalvoLauncherSystemTrayIconComponent::getUpdateSource()
{
    // A copy: the name filled in below is not stored, so an empty wildcard is worked out again at
    // every call. For a program named "Palvo Launcher" it becomes "Palvo Launcher*.zip", or
    // "*.exe" on Windows; without a program just the ending is left.
    auto source = updateSource();

    if (source.wildcard.isEmpty())
    {
        auto* program = zek::Program::getInstance();
        source.wildcard = (program != nullptr ? program->softwareVersion.programName.get() : juce::String()) + updateFileEnd;
    }

    return source;
}

void PalvoLauncherSystemTrayIconComponent::setUpdateSource (const UpdateSource& source)
{
    updateSource() = source;
}

juce::StringArray PalvoLauncherSystemTrayIconComponent::getUpdateFolders (const juce::String& address, const juce::String& programName,
                                                                          const juce::String& branchName)
{
    const auto lowerName = programName.toLowerCase();
    const auto prefix = juce::String ("palvo ");
    // "Palvo Launcher" gives "launcher". The contains test is needed because fromFirstOccurrenceOf
    // returns an empty string when the prefix is absent; such a name is used whole. No slash is
    // added here, so address must end with one.
    const auto folder = address + (lowerName.contains (prefix) ? lowerName.fromFirstOccurrenceOf (prefix, false, false) : lowerName);

    juce::StringArray folders;

    // Branch "9.1" gets the stable folder alone; "9.1-dev" gets beta and then stable. An empty
    // branch name passes containsOnly and counts as stable.
    if (! branchName.containsOnly ("0123456789."))
        folders.add (folder + "/beta");

    folders.add (folder + "/stable");
    return folders;
}

void PalvoLauncherSystemTrayIconComponent::checkForUpdate()
{
    auto* program = zek::Program::getInstance();

    if (program == nullptr)
        return;

    auto& version = program->softwareVersion;
    const auto source = getUpdateSource();

    flox::CheckForProgramUpdateCommand command (&version);
    command.wildcard.setValue (source.wildcard);
    command.urls.setStrings (getUpdateFolders (source.address, version.programName.get(), version.branchName.get()), false);
    command.executeInDefaultContext();
}

void PalvoLauncherSystemTrayIconComponent::revealLogs()
{
    if (auto* program = zek::Program::getInstance())
        flox::HyperlinkButton::openAddress (program->getLogsDirectory().getFullPathName());
}

//==============================================================================
juce::String PalvoLauncherSystemTrayIconComponent::getClearConfigurationQuestion()
{
    return "Do you realy want to delete Palvo Launcher Configuration\"Palvo Launcher reboot will be needed to apply changes.";
}

void PalvoLauncherSystemTrayIconComponent::clearConfiguration (zek::ExecutionContext& context)
{
    auto* program = zek::Program::getInstance();

    if (program == nullptr)
        return;

    // The question comes before anything is touched; an answer that is not a yes leaves the folder
    // as it is.
    if (! context.askQuestion (getClearConfigurationQuestion(), "Yes", "No", true))
        return;

    deleteConfigurations (program->getDataDirectory());
}

bool PalvoLauncherSystemTrayIconComponent::deleteConfigurations (const juce::File& dataFolder)
{
    // An unset or missing data folder ends here, before a path to delete is built from it.
    if (dataFolder == juce::File() || ! dataFolder.isDirectory())
        return false;

    const auto configs = dataFolder.getChildFile ("configs");

    // A link is removed as a link: what it points to, wherever it is, is left alone.
    if (configs.isSymbolicLink())
        return configs.deleteFile();

    // Has to follow the link test, since isDirectory is also true for a link to a folder. A plain
    // file named "configs" is left in place and gives false.
    if (! configs.isDirectory() || ! configs.getLinkedTarget().isAChildOf (dataFolder.getLinkedTarget()))
        return false;

    // The false means links inside the folder are not followed: they are removed themselves and
    // their targets stay.
    return configs.deleteRecursively (false);
}

} // namespace launcher
