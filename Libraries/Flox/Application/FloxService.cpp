/*
 * Runs the user interface of a program on JUCE's message thread. start() installs the look and
 * feel, makes the service the thread's current one, prepares the skin store and command manager,
 * then starts a timer whose ticks go through update(), which makes the main window on a later tick
 * rather than in start() itself. stop() undoes this in a fixed order: window contents, key
 * mappings, command manager, then shutdown() for the user objects, windows and image caches. The
 * user objects are a map with one entry per class name, holding such things as the skin choice and
 * the main window state, and are loaded and saved as the program's "Application" configuration.
 * The command manager doubles as the running flag, so its creation and release decide what
 * isRunning(), start() and stop() do.
 */
#include "Flox/Application/FloxService.h"

#include "Flox/Application/FloxApplicationCommandManager.h"
#include "Flox/Command/ApplicationCommandTarget.h"
#include "Flox/Command/ObjectClipboard.h"
#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Core/Widget.h"
#include "Flox/Core/WidgetState.h"
#include "Flox/Utilities/ScaledSkinImageCache.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"
#include "Flox/Window/MainWindowState.h"
#include "Zek/Application/Program.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/State.h"

#include <optional>

namespace flox
{

namespace
{
    /** The key of a user object of a class: the class name with a lower-case first letter. */
    juce::String userObjectKey (const juce::String& className)
    {
        // "MainWindowState" becomes "mainWindowState"; an empty name stays empty.
        return className.substring (0, 1).toLowerCase() + className.substring (1);
    }

    /** The stored size of a window state text that stands for "no size known". */
    constexpr const char* unknownSizeField = "256";
    // Width and height in one text, separated by a space, because it is pasted as two fields into
    // a window state text.
    constexpr const char* fallbackSize = "1440 900";
}

//==============================================================================
FloxService::FloxService()
    : Service ("userinterface"),
      focusHolder (juce::Component::getCurrentlyFocusedComponent())
{
    for (auto* variable : std::initializer_list<Object*> { &userObjects, &skinConfiguration, &mainWindow,
                                                           &popupWindows, &issues })
        variable->setParent (this);

    // The desktop is joined by start: a service that never starts (a headless program's) leaves the
    // desktop unmade, with nothing it would run or write.
}

FloxService::~FloxService()
{
    // Its overrides are gone once this destructor ends: a running service stops here.
    if (isRunning())
        stop (0);

    // Also covers a service that stop() was not called for above; stopping a stopped timer does
    // nothing.
    stopTimer();
    removeIssuesView();
    // stop() leaves the focus listener in place, so a service that is stopped and started again
    // stays registered once; it is taken off the desktop here.
    if (listeningToFocus)
        juce::Desktop::getInstance().removeFocusChangeListener (this);

    focusHolder = nullptr;

    // The default is taken back only if it is still this service's own, since another one may have
    // been installed meanwhile. This has to come before the reset below, or JUCE's default would
    // refer to a deleted object.
    if (lookAndFeel != nullptr && &juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    lookAndFeel.reset();
}

// Asks the calling thread first and then falls back to the first FloxService among the program's
// services, so it can also answer on a thread that has no current service. Null when neither finds
// one.
FloxService* FloxService::getCurrent()
{
    if (auto* service = dynamic_cast<FloxService*> (zek::Service::getCurrent()))
        return service;

    if (auto* program = zek::Program::getInstance())
        for (auto* service : program->getServices())
            if (auto* floxService = dynamic_cast<FloxService*> (service))
                return floxService;

    return nullptr;
}

bool FloxService::isInUserInterface()
{
    // Unlike getCurrent() there is no fallback to the program: on a thread whose current service
    // is no FloxService this is false even while one is running elsewhere.
    return dynamic_cast<FloxService*> (zek::Service::getCurrent()) != nullptr;
}

//==============================================================================
FloxLookAndFeel& FloxService::getLookAndFeel()
{
    // Made on first use and kept until the destructor, so the returned reference stays valid
    // across stop() and a new start().
    if (lookAndFeel == nullptr)
    {
        lookAndFeel.reset (createLookAndFeel());

        // A null from createLookAndFeel() ends in the plain look and feel, so the dereference
        // below is valid.
        if (lookAndFeel == nullptr)
            lookAndFeel = std::make_unique<FloxLookAndFeel>();
    }

    return *lookAndFeel;
}

// The caller takes ownership; getLookAndFeel() puts the result into its owning pointer.
FloxLookAndFeel* FloxService::createLookAndFeel()
{
    return new FloxLookAndFeel();
}

bool FloxService::start()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());

    // A second start() while running is refused before anything is touched.
    if (commandManager != nullptr)
        return false;

    juce::LookAndFeel::setDefaultLookAndFeel (&getLookAndFeel());

    if (! listeningToFocus)
    {
        // The focus may have moved since the constructor read it. Reading it again before
        // listening makes the first change compare against the real holder.
        focusHolder = juce::Component::getCurrentlyFocusedComponent();
        juce::Desktop::getInstance().addFocusChangeListener (this);
        listeningToFocus = true;
    }

    // The message thread is the service's thread from now on.
    if (! madeCurrent)
    {
        // The service that was current before is kept so that stop() can put it back. The
        // madeCurrent flag keeps a repeated pass from storing this service as its own predecessor.
        previousServiceOfThread = exchangeCurrentOfThread (this);
        madeCurrent = true;
    }

    if (issuesView == nullptr)
    {
        auto view = std::make_unique<zek::ToGroupIssueExecutionContextView> (issues);
        // The context takes over the view with the move below, so a plain pointer is kept for
        // removing it later. The context is remembered too, because another one may be current by
        // the time removeIssuesView() runs.
        issuesView = view.get();
        issuesViewContext = &zek::getCurrentExecutionContext();
        issuesViewContext->addView (std::move (view));
    }

    resourcesFolder = zek::Program::findResourceDirectory ("Skins").getParentDirectory();
    standardSkinsFolder = resourcesFolder.getChildFile ("Skins/standard");

    // A folder that was set on the store before start() is kept. The standard skins folder below
    // is therefore derived from the store's folder, which can differ from resourcesFolder.
    if (skinStore.getResourcesFolder() == juce::File())
        skinStore.setResourcesFolder (resourcesFolder);

    setStandardSkinsFolder (skinStore.getResourcesFolder().getChildFile ("Skins/standard"));

    commandManager = std::make_unique<FloxApplicationCommandManager>();
    // The function looks the manager up at each call instead of keeping its mappings, so it gives
    // null when there is no manager. It captures this, which is why stop() replaces it with an
    // empty one.
    Window::setKeyMappingsSource ([this]() -> juce::KeyListener*
    {
        return commandManager != nullptr ? commandManager->getKeyMappings() : nullptr;
    });

    // The timer starts only after a successful initialize(), so no update runs on a service that
    // failed to set itself up.
    if (! initialize())
        return false;

    startTimer (updatePeriodMs);
    return true;
}

// Takes the running parts down from the outside in: the contents are deinitialized while the
// command manager still exists, and the windows themselves go later, in shutdown().
void FloxService::stop (int /*timeOutMs*/)
{
    // Does nothing on a service that is not running, and nothing when called again from within its
    // own teardown, where the manager may still be set.
    if (commandManager == nullptr || stopping)
        return;

    // Goes back to its old value on leaving, so a later start() can be followed by another stop().
    const juce::ScopedValueSetter<bool> inStop (stopping, true);
    stopTimer();

    if (auto* content = getMainWindowContent())
        content->deinitialize();

    for (int i = 0; i < popupWindows.getNumElements(); ++i)
        if (auto* popup = popupWindows.getTypedElement (i))
            popup->deinitialize();

    // Cleared before the command manager is released, so no window asks this service for key
    // mappings from here on.
    Window::setKeyMappingsSource ({});
    removeIssuesView();
    ObjectClipboard::deleteInstance();
    // From this line isRunning() is false and getCommandForID() gives null, also for whatever
    // shutdown() sets off.
    commandManager.reset();
    shutdown();

    if (madeCurrent)
    {
        // Hands the thread back to the service that start() displaced, after shutdown() so that
        // the teardown still sees this service as the current one.
        exchangeCurrentOfThread (previousServiceOfThread);
        previousServiceOfThread = nullptr;
        madeCurrent = false;
    }
}

bool FloxService::isRunning() const
{
    return commandManager != nullptr;
}

juce::ApplicationCommandManager* FloxService::getCommandManager() const noexcept
{
    return commandManager.get();
}

void FloxService::removeIssuesView()
{
    // May be called repeatedly: both stop() and the destructor call it, and the second call finds
    // nothing to remove.
    if (issuesView == nullptr)
        return;

    issuesViewContext->removeView (issuesView);
    issuesView = nullptr;
    issuesViewContext = nullptr;
}

bool FloxService::initialize()
{
    if (! Service::initialize())
        return false;

    // The chosen skin (else "Default", which the choice then names), and every later choice.
    auto& choice = getSkinChoice();
    skinStore.loadInitialSkin (choice);
    skinStore.offerSkinChoices();
    // Drops an earlier attachment first, so that running initialize() again does not leave the
    // service attached to a choice it no longer tracks.
    stopFollowingSkinChoice();
    followedSkinChoice = &choice;
    // Attached after the initial skin is loaded, so changes made to the choice during loading do
    // not come back through objectChanged() and load a skin again.
    View::attach (choice);
    return true;
}

// Run by each timer tick. While a modal loop is open neither windows are made nor the base class's
// update is run, yet the result is true so the caller carries on as usual.
bool FloxService::update (bool fromServiceLoop)
{
    createMainWindows();

    if (insideModalLoop.getValue())
        return true;

    return Service::update (fromServiceLoop);
}

void FloxService::timerCallback()
{
    if (update (true))
        juce::Thread::yield();
}

void FloxService::shutdown()
{
    // The followed choice is one of the user objects, so the service must let go of it before they
    // are cleared on the next line.
    stopFollowingSkinChoice();
    userObjects.clear (true);
    // Windows are deinitialized before the two owners below release them.
    tearDownWindows();
    popupWindows.clear (true);
    mainWindow.set (nullptr, true);

    // With the windows gone nothing shows the skin's images any more: the caches let them go now,
    // while JUCE is still up, rather than at the process's very end.
    ScaledSkinImageCache::clear();
    SkinImageCache::clear();

    Service::shutdown();
}

void FloxService::tearDownWindows()
{
    // Deinitializing a window takes it out of the set; one that stays (its teardown refused) ends
    // the loop rather than spinning on it.
    for (;;)
    {
        // Read anew on each pass, because deinitialize() changes the set and would invalidate an
        // iterator kept across it.
        const auto& live = Window::getLiveWindows();

        if (live.empty())
            break;

        auto* window = *live.begin();
        window->deinitialize();

        // Only the pointer's value is looked up here; the window is not dereferenced after its
        // teardown.
        if (Window::getLiveWindows().count (window) != 0)
            break;
    }
}

//==============================================================================

Widget* FloxService::getMainWindowContent() const
{
    auto* window = mainWindow.get();
    // Null both without a main window and with one that has no content, so callers test a single
    // pointer.
    return window != nullptr ? window->content.get() : nullptr;
}

void FloxService::createMainWindows()
{
    // Once the main window exists the call ends here on every tick. As long as createMainWindow()
    // gives null, each later update outside a modal loop tries again.
    if (mainWindow.get() != nullptr || insideModalLoop.getValue())
        return;

    auto& context = zek::getCurrentExecutionContext();
    context.enterSection ("Create Main Windows");

    mainWindow.set (createMainWindow(), true);

    for (int i = 0; i < popupWindows.getNumElements(); ++i)
        if (auto* popup = popupWindows.getTypedElement (i))
            popup->initialize();

    context.leaveSection();
}

MainWindow* FloxService::createMainWindow()
{
    auto* cls = getClass();
    // The window class is read from an attribute of the service's own class, so a derived service
    // class can name its window there. Without a class or the attribute no main window is made.
    auto* windowClass = cls != nullptr ? cls->getClassAttribute ("mainWindowClass", nullptr) : nullptr;

    if (windowClass == nullptr)
        return nullptr;

    auto* object = windowClass->createObject (nullptr);

    if (auto* window = dynamic_cast<MainWindow*> (object))
        return window;

    // A class that makes something else is no main window class.
    if (object != nullptr)
        object->destroy();

    return nullptr;
}

// The service itself is considered before the user objects. Inheritance counts, so asking for a
// base class can return an object of a derived one; the first match in the map's order wins.
zek::Object* FloxService::findUserObject (zek::Class* cls)
{
    if (cls == nullptr)
        return nullptr;

    if (auto* own = getClass(); own != nullptr && own->inheritsFrom (cls))
        return this;

    for (auto& entry : userObjects.getEntries())
        if (entry.value != nullptr)
            if (auto* valueClass = entry.value->getClass(); valueClass != nullptr && valueClass->inheritsFrom (cls))
                return entry.value;

    return nullptr;
}

// Finds the entry for a class name or makes and stores it: "SkinChoice" is looked up under
// "skinChoice". The comparison is on the exact class name, so an entry of a derived class is
// replaced as well. make must not return null, since its result is dereferenced.
zek::Object& FloxService::getUserObjectOfClass (const juce::String& className, const std::function<zek::Object*()>& make)
{
    const auto key = userObjectKey (className);
    const zek::StringObject keyObject (key);
    auto* existing = userObjects.find (keyObject);

    // An entry of another class (a configuration from elsewhere) is replaced rather than handed out
    // as the wrong type.
    if (existing != nullptr && existing->getClassName() == className)
        return *existing;

    auto* created = make();
    userObjects.set (new zek::StringObject (key), created, true);
    return *created;
}

//==============================================================================
juce::String FloxService::getUniquePopupName (const juce::String& name) const
{
    if (findPopupWindow (name) == nullptr)
        return name;

    // Counting starts at 2, as the bare name stands for the first. With "Editor" and "Editor 2"
    // open, the next one becomes "Editor 3".
    for (int suffix = 2;; ++suffix)
    {
        const auto candidate = name + " " + juce::String (suffix);

        if (findPopupWindow (candidate) == nullptr)
            return candidate;
    }
}

// Compares the exact caption, case included, and returns the first match. The pointer stays owned
// by popupWindows.
PopupWindow* FloxService::findPopupWindow (const juce::String& name) const
{
    for (int i = 0; i < popupWindows.getNumElements(); ++i)
        if (auto* popup = popupWindows.getTypedElement (i))
            if (popup->caption.getValue() == name)
                return popup;

    return nullptr;
}

// Takes the content over whether or not a window results, so the caller must not use it after a
// null. A main window is required. With a window class given, that class must inherit from the
// popup window class; without one the look and feel makes the window.
PopupWindow* FloxService::createPopupWindow (const juce::String& name, Widget* content, zek::Class* windowClass)
{
    auto* main = mainWindow.get();
    PopupWindow* window = nullptr;

    if (main != nullptr)
    {
        if (windowClass != nullptr)
        {
            auto* popupClass = PopupWindowClass::getInstance();

            if (popupClass != nullptr && windowClass->inheritsFrom (popupClass))
            {
                auto* object = windowClass->createObject (nullptr);
                window = dynamic_cast<PopupWindow*> (object);

                if (window == nullptr && object != nullptr)
                    object->destroy();

                // The content is handed over only once the object has proved to be a popup window.
                // Until then a failure leaves it to the refusal below, which destroys it.
                if (window != nullptr)
                    window->content.set (content, true);
            }
        }
        else if (auto* lookAndFeel = FloxLookAndFeel::getInstance())
        {
            auto* made = lookAndFeel->createPopupWindow (content);
            window = dynamic_cast<PopupWindow*> (made);

            // Something that is no popup window is not kept (it took the content with it).
            if (window == nullptr && made != nullptr)
            {
                made->destroy();
                // Cleared because the content went with the destroyed object; the refusal below
                // would otherwise touch it again.
                content = nullptr;
            }
        }
    }

    if (window == nullptr)
    {
        // Refused: the content was handed over and goes with the refusal.
        if (content != nullptr && content->getParent() == nullptr)
            content->destroy();

        return nullptr;
    }

    // The name is settled before the window joins popupWindows, so the search for a free name
    // cannot meet the window itself.
    window->caption.setValue (getUniquePopupName (name));

    const auto& mainBounds = main->bounds;
    // A quarter of the main window's size in from its top left corner, in whole pixels: a main
    // window at 100, 50 of 800 x 600 puts the popup at 300, 200. The popup keeps its own size.
    const int x = mainBounds.position.x.getValue() + mainBounds.size.width.getValue() / 4;
    const int y = mainBounds.position.y.getValue() + mainBounds.size.height.getValue() / 4;
    window->setBounds (x, y, window->getBoundsWidth(), window->getBoundsHeight());

    window->initialize();
    popupWindows.append (window, true);
    return window;
}

//==============================================================================
ObjectCommand* FloxService::getCommandForID (juce::CommandID identifier) const
{
    if (commandManager == nullptr)
        return nullptr;

    // A target of another kind knows no ObjectCommand, so its commands give null here although the
    // manager can still run them.
    if (auto* target = dynamic_cast<ApplicationCommandTarget*> (commandManager->getFirstCommandTarget (identifier)))
        return target->getCommand (identifier);

    return nullptr;
}

void FloxService::refreshCommands()
{
    auto* program = zek::Program::getInstance();

    if (program == nullptr || program->isShuttingDown())
        return;

    // Both ends of the range are included. Identifiers without a target are passed over, so gaps
    // in the range do no harm.
    for (juce::CommandID identifier = firstCommandId; identifier <= lastCommandId; ++identifier)
        if (auto* command = getCommandForID (identifier))
            command->updateState();

    // Comes after the loop, so that listeners such as menus and buttons read the updated states.
    if (commandManager != nullptr)
        commandManager->commandStatusChanged();
}

//==============================================================================
std::set<juce::Component*> FloxService::findFocusContainmentChanges (juce::Component* previous, juce::Component* next)
{
    // Collects the components that contain the focus before or after the change, but not both.
    // With A and B both in panel P of window W, moving from A to B gives A and B; P and W drop
    // out. A null on one side gives the whole chain of the other.
    std::set<juce::Component*> changed;

    for (auto* c = previous; c != nullptr; c = c->getParentComponent())
        changed.insert (c);

    // erase() returns 0 when the component was not in the old chain, meaning it is newly entered;
    // a shared ancestor is removed by the same call.
    for (auto* c = next; c != nullptr; c = c->getParentComponent())
        if (changed.erase (c) == 0)
            changed.insert (c);

    return changed;
}

void FloxService::globalFocusChanged (juce::Component* focusedComponent)
{
    if (focusedComponent == focusHolder.get())
        return;

    // Limited to widgets that draw a focus rectangle and whose state really changed, which spares
    // shared ancestors a needless repaint.
    for (auto* c : findFocusContainmentChanges (focusHolder.get(), focusedComponent))
        if (auto* legacy = dynamic_cast<LegacyWidget*> (c); legacy != nullptr && legacy->paintRectangleWhenFocused.getValue())
            legacy->repaint();

    // Updated last, because the comparison above needs the old holder.
    focusHolder = focusedComponent;
}

//==============================================================================
void FloxService::saveMainWindowState()
{
    auto* window = mainWindow.get();

    if (window == nullptr)
        return;

    auto& state = getUserObject<MainWindowState>();

    if (auto* juceWindow = window->getDocumentWindow())
        state.windowState.setValue (juceWindow->getWindowStateAsString());

    // A content that is not initialized is skipped, which keeps the view state saved earlier
    // instead of overwriting it.
    if (auto* content = window->content.get(); content != nullptr && content->isInitialized())
        zek::StateObject::setState (state.mainViewState, exportWidgetState (*content), true);

    // Rebuilt from scratch in the order of JUCE's display list; restoreMainWindowState() compares
    // the areas by index.
    state.lastKnownMonitorsDisplayAreas.clear (true);

    for (auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        const auto area = display.userArea;
        state.lastKnownMonitorsDisplayAreas.append (new zek::PixelRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight()), true);
    }
}

namespace
{
    /** The stored window state with a stored size of 256 x 256 replaced by the fallback size. The
        size is the two fields before JUCE's frame sizes (" frame t l b r", written on Linux), else the
        last two. */
    juce::String rebuildWindowState (const juce::String& stored)
    {
        // "fs 10 20 256 256" has five fields and no frame, so the last two are the size and the
        // result is "fs 10 20 1440 900". In "10 20 256 256 frame 30 0 0 0" the size ends at index
        // 4 and the frame fields are copied behind the new size.
        juce::StringArray fields;
        fields.addTokens (stored, " ", {});
        fields.removeEmptyStrings();

        int sizeEnd = fields.indexOf ("frame");

        if (sizeEnd < 0)
            sizeEnd = fields.size();

        // Too short to hold a size: returned untouched, which also keeps the indexes below from
        // going negative.
        if (sizeEnd < 2)
            return stored;

        juce::String text;

        for (int i = 0; i < sizeEnd - 2; ++i)
            text << fields[i] << " ";

        // Both fields must match: "256 600" is a real size and stays as it is.
        if (fields[sizeEnd - 2] == unknownSizeField && fields[sizeEnd - 1] == unknownSizeField)
            text << fallbackSize;
        else
            text << fields[sizeEnd - 2] << " " << fields[sizeEnd - 1];

        for (int i = sizeEnd; i < fields.size(); ++i)
            text << " " << fields[i];

        return text;
    }
}

// Uses the stored window state only if the monitors are the same as when it was saved, so a window
// is not put where a screen no longer is. The result tells whether that succeeded; false still
// leaves the window with usable default bounds.
bool FloxService::restoreMainWindowState()
{
    auto* window = mainWindow.get();
    auto* juceWindow = window != nullptr ? window->getDocumentWindow() : nullptr;

    if (juceWindow == nullptr)
        return false;

    auto& state = getUserObject<MainWindowState>();
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    bool restored = false;

    if (state.windowState.getValue().isNotEmpty())
    {
        const auto& stored = state.lastKnownMonitorsDisplayAreas;

        if (displays.size() == stored.getNumElements())
        {
            bool same = true;

            for (int i = 0; i < displays.size() && same; ++i)
            {
                const auto* rectangle = stored.getTypedElement (i);
                const auto area = displays.getReference (i).userArea;
                // Position and size must all agree, so the same monitors arranged differently
                // count as a change.
                same = rectangle != nullptr
                    && rectangle->position.x.getValue() == area.getX() && rectangle->position.y.getValue() == area.getY()
                    && rectangle->size.width.getValue() == area.getWidth() && rectangle->size.height.getValue() == area.getHeight();
            }

            if (same)
                restored = juceWindow->restoreWindowStateFromString (rebuildWindowState (state.windowState.getValue()));
        }
        else
        {
            // The result is not taken into restored, so the default bounds below are applied as
            // well.
            juceWindow->restoreWindowStateFromString (juce::String ("fs 0 0 ") + fallbackSize);
        }
    }

    if (! restored)
    {
        // Set before going full screen, so that these are the bounds the window has on leaving it.
        // A 1920 x 1080 area gives 1536 x 864 at 192, 108.
        juceWindow->setBoundsRelative (0.1f, 0.1f, 0.8f, 0.8f);
        juceWindow->setFullScreen (true);
    }

    // The view state does not depend on the monitors and is loaded even when the window state was
    // not restored.
    if (auto* content = window->content.get(); content != nullptr && state.mainViewState.getState() != nullptr)
        loadWidgetStateFromState (*content, zek::getCurrentExecutionContext(), state.mainViewState.getState());

    return restored;
}

bool FloxService::loadUserObjects (zek::ExecutionContext& context)
{
    auto* program = zek::Program::getInstance();

    if (program == nullptr)
        return false;

    // Optional because only a FloxExecutionContext can be suppressed; held at function level so
    // that the suppression lasts until the loading is done.
    std::optional<FloxExecutionContext::SuppressionScope> quiet;

    if (auto* floxContext = dynamic_cast<FloxExecutionContext*> (&context))
        quiet.emplace (*floxContext);

    return program->loadConfiguration (context, "Application", userObjects);
}

bool FloxService::saveUserObjects()
{
    auto* program = zek::Program::getInstance();

    if (program == nullptr)
        return false;

    // Has to precede the saving, because it writes the current window state into the userObjects
    // that are saved next.
    saveMainWindowState();
    return program->saveConfiguration (getExecutionContext(), "Application", userObjects);
}

//==============================================================================
zek::Object* FloxService::duplicateObject (zek::Object* parent, zek::Object& source, zek::ExecutionContext& context)
{
    // A widget is cloned directly, without a parent; the parent and context arguments play no part
    // in this case.
    if (dynamic_cast<Widget*> (&source) != nullptr)
        return source.clone (nullptr);

    const auto state = zek::Object::exportState (source, false, true);

    if (state == nullptr)
        return nullptr;

    // Seeded with a fresh random number, so the copy does not share its identifiers with the
    // source and two copies of one source differ from each other.
    zek::StateUidRemapper remapper (getRandomGenerator().nextUint64());
    return zek::createObjectFromState (context, remapper.cloneWithNewUids (*state), false, parent);
}

//==============================================================================
FloxServiceClass::FloxServiceClass()
    : CppClassOf ({ "Service", true, {},
                    { ZEK_VARIABLE (FloxService, userObjects, "NamedObjectMap", false),
                      ZEK_VARIABLE (FloxService, skinConfiguration, "SkinConfiguration", false),
                      ZEK_VARIABLE (FloxService, mainWindow, "OwnedPointer(MainWindow)", false),
                      ZEK_VARIABLE (FloxService, popupWindows, "OwnedVector(PopupWindow)", false),
                      ZEK_VARIABLE (FloxService, issues, "GroupIssue", false) } })
{
}

//==============================================================================
SkinChoice& FloxService::getSkinChoice()
{
    auto& choice = getUserObject<SkinChoice>();
    SkinStore::getChosenSkinName (choice);
    return choice;
}

void FloxService::stopFollowingSkinChoice()
{
    if (followedSkinChoice != nullptr)
        View::detach (*followedSkinChoice);

    // Forgotten after detaching, which makes a repeated call harmless.
    followedSkinChoice = nullptr;
}

void FloxService::objectChanged (zek::Object& object, zek::Object& /*changedObject*/)
{
    // Reached through the attachment made in initialize(): each change of the followed choice
    // loads the skin it now names.
    if (dynamic_cast<SkinChoice*> (&object) != nullptr)
        skinStore.loadChosenSkin (getSkinChoice());
}

void FloxService::objectDeleted (zek::Object& object)
{
    // The object is already going away, so the pointer is only forgotten;
    // stopFollowingSkinChoice() would otherwise detach from a deleted object.
    if (&object == followedSkinChoice)
        followedSkinChoice = nullptr;
}

void FloxService::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    Service::variableChanged (variable, changedObject);

    // Only the service that counts as current applies its skin, so a change in another service's
    // configuration leaves the shown skin alone. The other branch acts when the modal flag falls,
    // not when it rises.
    if (&variable == &skinConfiguration && getCurrent() == this)
        SkinStore::applySkin (skinConfiguration);
    else if (&variable == &insideModalLoop && ! insideModalLoop.getValue())
        repaintDesktopWindows();
}

void FloxService::repaintDesktopWindows()
{
    // A dialog or a file chooser just closed: where it stood, the windows below are painted again
    // now. Left to the X server's exposure alone, its picture stayed there until the mouse passed.
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->isVisible())
            window->repaint();
}

} // namespace flox
