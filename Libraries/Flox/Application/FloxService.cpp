#include "Flox/Application/FloxService.h"

#include "Flox/Application/FloxApplicationCommandManager.h"
#include "Flox/Command/ApplicationCommandTarget.h"
#include "Flox/Command/ObjectCommand.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Core/Widget.h"
#include "Flox/Core/WidgetState.h"
#include "Zek/Application/Program.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/State.h"

#include <unordered_set>

namespace flox
{

namespace
{
    /** The key of a user object of a class: the class name with a lower-case first letter. */
    juce::String userObjectKey (const juce::String& className)
    {
        return className.substring (0, 1).toLowerCase() + className.substring (1);
    }

    /** A window's content widget: the widget its "content" variable holds, or null. */
    Widget* getWindowContent (const Widget* window)
    {
        if (window == nullptr)
            return nullptr;

        if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (window->findVariable ("content")))
            return dynamic_cast<Widget*> (pointer->get());

        return nullptr;
    }

    /** Gives a window its content widget through its "content" variable; false when it has none. */
    bool setWindowContent (Widget& window, Widget* content)
    {
        if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (window.findVariable ("content")))
        {
            pointer->set (content, true);
            return true;
        }

        return false;
    }

    juce::ResizableWindow* getJuceWindow (Widget* window)
    {
        if (window == nullptr || ! window->isInitialized() || ! window->hasComponent())
            return nullptr;

        return dynamic_cast<juce::ResizableWindow*> (window->getComponent());
    }

    bool derivesFrom (zek::Class* cls, const juce::String& baseName)
    {
        auto* base = zek::findClass (baseName);
        return cls != nullptr && base != nullptr && cls->inheritsFrom (base);
    }
}

//==============================================================================
FloxService::FloxService()
    : Service ("userinterface"),
      focusHolder (juce::Component::getCurrentlyFocusedComponent())
{
    for (auto* variable : std::initializer_list<Object*> { &userObjects, &skinConfiguration, &mainWindow,
                                                           &popupWindows, &issues })
        variable->setParent (this);

    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FloxService::~FloxService()
{
    // Its overrides are gone once this destructor ends: a running service stops here.
    if (isRunning())
        stop (0);

    stopTimer();
    removeIssuesView();
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    focusHolder = nullptr;

    if (lookAndFeel != nullptr && &juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    lookAndFeel.reset();
}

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
    return dynamic_cast<FloxService*> (zek::Service::getCurrent()) != nullptr;
}

//==============================================================================
FloxLookAndFeel& FloxService::getLookAndFeel()
{
    if (lookAndFeel == nullptr)
    {
        lookAndFeel.reset (createLookAndFeel());

        if (lookAndFeel == nullptr)
            lookAndFeel = std::make_unique<FloxLookAndFeel>();
    }

    return *lookAndFeel;
}

FloxLookAndFeel* FloxService::createLookAndFeel()
{
    return new FloxLookAndFeel();
}

bool FloxService::start()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());

    if (commandManager != nullptr)
        return false;

    juce::LookAndFeel::setDefaultLookAndFeel (&getLookAndFeel());

    // The message thread is the service's thread from now on.
    if (! madeCurrent)
    {
        previousServiceOfThread = exchangeCurrentOfThread (this);
        madeCurrent = true;
    }

    if (issuesView == nullptr)
    {
        auto view = std::make_unique<zek::ToGroupIssueExecutionContextView> (issues);
        issuesView = view.get();
        issuesViewContext = &zek::getCurrentExecutionContext();
        issuesViewContext->addView (std::move (view));
    }

    resourcesFolder = zek::Program::findResourceDirectory ("Skins").getParentDirectory();
    standardSkinsFolder = resourcesFolder.getChildFile ("Skins/standard");

    commandManager = std::make_unique<FloxApplicationCommandManager>();

    if (! initialize())
        return false;

    startTimer (updatePeriodMs);
    return true;
}

void FloxService::stop (int /*timeOutMs*/)
{
    if (commandManager == nullptr || stopping)
        return;

    const juce::ScopedValueSetter<bool> inStop (stopping, true);
    stopTimer();

    if (auto* content = getMainWindowContent())
        content->deinitialize();

    for (int i = 0; i < popupWindows.getNumElements(); ++i)
        if (auto* popup = dynamic_cast<Widget*> (popupWindows.getElement (i)))
            popup->deinitialize();

    removeIssuesView();
    commandManager.reset();
    shutdown();

    if (madeCurrent)
    {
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

    // The skins of the service are loaded here, and the skin choice followed from here on.
    return true;
}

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
    userObjects.clear (true);
    tearDownWindows();
    popupWindows.clear (true);
    mainWindow.set (nullptr, true);
    Service::shutdown();
}

void FloxService::tearDownWindows()
{
    // Every window this service holds is taken down; a window that another owner keeps stays its own.
    std::vector<Widget*> windows;

    if (auto* main = getMainWindow())
        windows.push_back (main);

    for (int i = 0; i < popupWindows.getNumElements(); ++i)
        if (auto* popup = dynamic_cast<Widget*> (popupWindows.getElement (i)))
            windows.push_back (popup);

    for (auto* window : windows)
        window->deinitialize();
}

//==============================================================================
Widget* FloxService::getMainWindow() const
{
    return dynamic_cast<Widget*> (mainWindow.get());
}

Widget* FloxService::getMainWindowContent() const
{
    return getWindowContent (getMainWindow());
}

void FloxService::createMainWindows()
{
    if (mainWindow.isSet() || insideModalLoop.getValue())
        return;

    auto& context = zek::getCurrentExecutionContext();
    context.enterSection ("Create Main Windows");

    if (auto* window = createMainWindow())
        mainWindow.set (window, true);

    if (mainWindow.isSet())
        for (int i = 0; i < popupWindows.getNumElements(); ++i)
            if (auto* popup = dynamic_cast<Widget*> (popupWindows.getElement (i)))
                popup->initialize();

    context.leaveSection();
}

Widget* FloxService::createMainWindow()
{
    auto* cls = getClass();

    if (cls == nullptr)
        return nullptr;

    auto* windowClass = cls->getClassAttribute ("mainWindowClass", nullptr);

    if (windowClass == nullptr)
        return nullptr;

    return createWidget (windowClass, nullptr);
}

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

    for (int suffix = 2;; ++suffix)
    {
        const auto candidate = name + " " + juce::String (suffix);

        if (findPopupWindow (candidate) == nullptr)
            return candidate;
    }
}

Widget* FloxService::findPopupWindow (const juce::String& name) const
{
    for (int i = 0; i < popupWindows.getNumElements(); ++i)
        if (auto* popup = dynamic_cast<Widget*> (popupWindows.getElement (i)))
            if (popup->caption.getValue() == name)
                return popup;

    return nullptr;
}

Widget* FloxService::createPopupWindow (const juce::String& name, Widget* content, zek::Class* windowClass)
{
    auto* main = getMainWindow();
    Widget* window = nullptr;

    if (main != nullptr)
    {
        if (windowClass == nullptr && FloxLookAndFeel::getInstance() != nullptr)
            windowClass = zek::findClass ("PopupWindow");

        if (derivesFrom (windowClass, "PopupWindow"))
            window = createWidget (windowClass, nullptr);
    }

    if (window == nullptr || ! setWindowContent (*window, content))
    {
        // Refused: the content was handed over and goes with the refusal.
        if (window != nullptr)
            window->destroy();

        if (content != nullptr && content->getParent() == nullptr)
            content->destroy();

        return nullptr;
    }

    window->caption.setValue (getUniquePopupName (name));

    const auto& mainBounds = main->bounds;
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

    if (auto* target = dynamic_cast<ApplicationCommandTarget*> (commandManager->getFirstCommandTarget (identifier)))
        return target->getCommand (identifier);

    return nullptr;
}

void FloxService::refreshCommands()
{
    auto* program = zek::Program::getInstance();

    if (program == nullptr || program->isShuttingDown())
        return;

    for (juce::CommandID identifier = firstCommandId; identifier <= lastCommandId; ++identifier)
        if (auto* command = getCommandForID (identifier))
            command->refresh();

    if (commandManager != nullptr)
        commandManager->commandStatusChanged();
}

//==============================================================================
void FloxService::globalFocusChanged (juce::Component* focusedComponent)
{
    if (focusedComponent == focusHolder.get())
        return;

    std::unordered_set<juce::Component*> changed;

    for (auto* c = focusHolder.get(); c != nullptr; c = c->getParentComponent())
        changed.insert (c);

    for (auto* c = focusedComponent; c != nullptr; c = c->getParentComponent())
        if (changed.erase (c) == 0)
            changed.insert (c);

    for (auto* c : changed)
        if (auto* legacy = dynamic_cast<LegacyWidget*> (c); legacy != nullptr && legacy->paintRectangleWhenFocused.getValue())
            legacy->repaint();

    focusHolder = focusedComponent;
}

//==============================================================================
zek::Object* FloxService::duplicateObject (zek::Object* parent, zek::Object& source, zek::ExecutionContext& context)
{
    if (dynamic_cast<Widget*> (&source) != nullptr)
        return source.clone (nullptr);

    const auto state = zek::Object::exportState (source, false, true);

    if (state == nullptr)
        return nullptr;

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

} // namespace flox
