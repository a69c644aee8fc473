#pragma once

#include "Zek/Core/ExecutionContext.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

namespace launcher
{

class PalvoLauncherMainWindow;

//==============================================================================
/**
    The console's icon in the system tray. A left click shows the main window (pressed: restored, in
    front, with focus; released: shown and restored); any other button opens the tray menu at the
    mouse:
    1 "Show Palvo Launcher" (shows it, in front with focus), then a separator;
    2 "Check for update" (a CheckForProgramUpdateCommand over the program's version, see
      getUpdateSource);
    3 "Reveal logs in explorer" (the logs folder opened by the desktop's opener), then a separator;
    4 "Clear Launcher Configuration" (asks, then deletes the "configs" folder of the program's data
      folder), then a separator;
    5 "Exit" (the application asked to quit).
    Dismissing the menu does nothing.

    On X11 the icon docks in the tray through XEmbed ("_NET_SYSTEM_TRAY_S<screen>"): setImage asks
    the tray to dock the icon's window while it is still unmapped, and hands the image to JUCE (which
    maps the window) only once the tray has taken it in; a tray that finds the window mapped sizes
    it 1 pixel wide, and a window manager may take a mapped window for its own. A tray that has not
    taken the icon in within the docking time-out (or no tray at all) leaves the icon unshown: the
    main window is told (PalvoLauncherMainWindow::trayRefusedIcon) and stays reachable. JUCE sets no
    tool tip there, so the text is kept (getTooltip) for the platforms that show it.

    Message thread only; the main window outlives its icon.
*/
class PalvoLauncherSystemTrayIconComponent : public juce::SystemTrayIconComponent,
                                             private juce::Timer
{
public:
    /** The menu's entries. */
    enum MenuItem
    {
        showItem = 1,
        checkForUpdateItem,
        revealLogsItem,
        clearConfigurationItem,
        exitItem
    };

    explicit PalvoLauncherSystemTrayIconComponent (PalvoLauncherMainWindow& window);
    ~PalvoLauncherSystemTrayIconComponent() override;

    PalvoLauncherMainWindow& getWindow() const noexcept     { return window; }

    /** Sets the icon's image; an invalid image becomes a transparent one, so the icon still docks.
        The first call asks the tray to dock the icon (see the class); the image shows once it has. */
    void setImage (const juce::Image& image);

    /** Where the icon is on its way into the tray. */
    enum class DockState
    {
        notAsked,   ///< no image set yet
        waiting,    ///< asked; the tray has not taken the icon in yet
        docked,     ///< in the tray, showing its image
        refused     ///< no tray took it in: never shown
    };

    DockState getDockState() const noexcept         { return dockState; }

    /** How the icon gets into a tray: the dock request (false: no tray to ask), whether the tray has
        taken the window in, and how long to wait for it. By default the X server's (flox::native)
        and 5000 ms; tests replace them while a scope lasts. */
    struct Docking
    {
        std::function<bool (void* windowHandle)> request;
        std::function<bool (void* windowHandle)> isDocked;
        int timeoutMs = 5000;
    };

    class ScopedDocking
    {
    public:
        explicit ScopedDocking (Docking docking);
        ~ScopedDocking();

        ScopedDocking (const ScopedDocking&) = delete;
        ScopedDocking& operator= (const ScopedDocking&) = delete;

    private:
        Docking previous;
    };

    /** A tray (or a window manager) asking the icon's window to close: an icon is not closed so. */
    void userTriedToCloseWindow() override {}

    /** Sets the tool tip (kept, and given to JUCE). */
    void setTooltip (const juce::String& text);
    juce::String getTooltip() const                         { return tooltip; }

    /** JUCE's drawing; after the first one, the size hints again (see restoreSizeHints). */
    void paint (juce::Graphics& g) override;
    /** A size below the icon's asks the tray again for the icon's size (see restoreSizeHints). */
    void resized() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    //==============================================================================
    /** The tray menu (see the class). */
    static juce::PopupMenu makeMenu();
    /** Does what the menu entry of that id does; 0 (dismissed) or an unknown id does nothing. */
    void perform (int menuItemId);

    /** "Check for update": the program's version checked against the update folders. */
    void checkForUpdate();
    /** "Reveal logs in explorer": the program's logs folder, opened by the desktop. */
    void revealLogs();
    /** "Clear Launcher Configuration": the question asked through context (the menu gives the
        current one: the console's, which shows a box), then on "Yes" the "configs" folder deleted. */
    void clearConfiguration (zek::ExecutionContext& context);

    /** The question "Clear Launcher Configuration" asks. */
    static juce::String getClearConfigurationQuestion();
    /** Deletes the "configs" folder of dataFolder with what it holds, only when it is a folder
        inside dataFolder (a link to elsewhere is removed as a link, never followed). True when
        something was deleted. */
    static bool deleteConfigurations (const juce::File& dataFolder);

    //==============================================================================
    /** Where "Check for update" looks: address (the download server's base address, ending with
        "/") and wildcard (the names of install files). The program's command line may replace
        them (--update-address, --update-wildcard). */
    struct UpdateSource
    {
        juce::String address;
        juce::String wildcard;
    };

    static UpdateSource getUpdateSource();
    static void setUpdateSource (const UpdateSource& source);
    /** The folders searched for a program: address + the lower-case name after its first "palvo "
        + "/beta" (only for a branch name with anything but digits and "."), then "/stable". */
    static juce::StringArray getUpdateFolders (const juce::String& address, const juce::String& programName,
                                               const juce::String& branchName);

    /** How the menu is shown and its choice made: by default synchronously at the mouse. Tests
        replace it. */
    using MenuChooser = std::function<int (const juce::PopupMenu&)>;
    void setMenuChooser (MenuChooser chooser)       { menuChooser = std::move (chooser); }

private:
    /** JUCE writes the icon window's size hints over with its current size when it first draws
        (and the tray, which sizes the icons it docks from those hints, may have made it 1 pixel
        wide by then): the icon's minimum size is written again, soon after. */
    void restoreSizeHints();

    /** Polls the tray until it has taken the icon in, or the docking time-out ends. */
    void timerCallback() override;
    /** No tray took the icon in: the main window is told, after the current callback. */
    void refuseDocking();

    PalvoLauncherMainWindow& window;
    juce::Image iconImage;
    DockState dockState = DockState::notAsked;
    juce::uint32 dockingAskedAt = 0;
    bool sizeHintsRestoredAfterFirstPaint = false;
    juce::String tooltip;
    MenuChooser menuChooser;

    JUCE_DECLARE_NON_COPYABLE (PalvoLauncherSystemTrayIconComponent)
};

} // namespace launcher
