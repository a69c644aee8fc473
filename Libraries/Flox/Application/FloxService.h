#pragma once

#include "Flox/Application/SkinStore.h"
#include "Flox/Core/FloxExecutionContext.h"
#include "Flox/Core/SkinConfiguration.h"
#include "Flox/Window/MainWindow.h"
#include "Flox/Window/PopupWindow.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/View.h"
#include "Zek/Network/GroupIssue.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/ToGroupIssueExecutionContextView.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <set>

namespace zek
{
class Transaction;
}

namespace flox
{

class FloxApplicationCommandManager;
class FloxLookAndFeel;
class ObjectCommand;
class Widget;

//==============================================================================
/**
    The base UI service: it has no thread of its own. It is started, updated by a JUCE timer every
    20 ms and stopped on the JUCE message thread, which is its service thread while it runs. It owns
    what the whole user interface shares: the user objects (per-user settings, the skin choice and the
    main window's state among them), the skin configuration, the main window and the popup windows,
    the issues reported while it runs, a selection of widgets, the application command manager and
    the default look-and-feel. A program derives its own UI service from it.

    Its variables, after those of Service: userObjects (NamedObjectMap), skinConfiguration
    (SkinConfiguration), mainWindow (OwnedPointer(MainWindow)), popupWindows (OwnedVector(PopupWindow)),
    issues (GroupIssue).

    Life: built -> start (look-and-feel, issues view, folders, command manager, initialize, timer) ->
    update every 20 ms (the main window is made on the first update outside a modal loop) -> stop
    (timer, windows, issues view, command manager, shutdown), all on the calling thread.
*/
class FloxService : public zek::Service,
                    public zek::View,
                    public juce::FocusChangeListener,
                    public juce::Timer
{
public:
    /** The first and last JUCE command identifiers used by the commands of the library. */
    static constexpr juce::CommandID firstCommandId = 4096, lastCommandId = 5095;
    /** The period of the update timer. */
    static constexpr int updatePeriodMs = 20;

    /** A service named "userinterface"; from its first start on it listens to the desktop's focus
        changes (the desktop is not made before). */
    FloxService();
    /** Stops a service still running, then lets go of the focus listener and the look-and-feel. */
    ~FloxService() override;

    zek::NamedObjectMap userObjects;
    SkinConfiguration skinConfiguration;
    zek::OwnedPointer<MainWindow> mainWindow;
    zek::OwnedVector<PopupWindow> popupWindows;
    zek::GroupIssue issues;
    /** The designed widgets made while this service is the current one (class default instances
        included), in creation order; a deleted widget drops out by itself. A reload of a designed
        class rebuilds the ones listed here. */
    zek::ObjectSelection designedWidgets;

    /** The calling thread's service when it is a UI service; else the program's first service that is
        one; else null. */
    static FloxService* getCurrent();
    /** True when the calling thread's service is a UI service. */
    static bool isInUserInterface();

    //==============================================================================
    /** Makes the look-and-feel (once) the default one, makes the calling thread the service's, adds
        the issues view, finds the folders, makes the command manager, then initialize; false when that
        fails (the timer is then not started). */
    bool start() override;
    /** Stops the timer, tears the windows down, removes the issues view, deletes the object clipboard
        and the command manager, then shutdown. Synchronous; the time-out is not used. */
    void stop (int timeOutMs) override;
    /** True between start's creation of the command manager and stop. */
    bool isRunning() const override;
    /** One tick by hand, as the timer runs it (update (true)). */
    using zek::Service::update;

    zek::ObjectSpaceScope* getObjectSpaceScope (zek::MessageOrigin*) override     { return this; }
    zek::ExecutionContext& getExecutionContext() noexcept override                { return floxExecutionContext; }
    zek::History* getHistory() override                                           { return nullptr; }
    /** The service's name. */
    juce::String toString() const override                                        { return getServiceName(); }

    //==============================================================================
    // Hooks: the library's commands call them; a program overrides those it needs.

    /** A new look-and-feel for the service (kept and made the default one by start). */
    virtual FloxLookAndFeel* createLookAndFeel();
    /** A copy of source: a widget is cloned; any other object is exported, given fresh uids and
        created again under parent, reporting to context. */
    virtual zek::Object* duplicateObject (zek::Object* parent, zek::Object& source, zek::ExecutionContext& context);
    /** A command has created or chosen one object. */
    virtual void selectObject (ObjectCommand* /*command*/, zek::Object* /*object*/, bool /*flag*/) {}
    /** A command leaves a group of objects selected. */
    virtual void selectObjects (ObjectCommand* /*command*/, zek::ObjectSelection& /*selection*/, bool /*flag*/) {}
    /** Asked before a converted object replaces the held one; false cancels the conversion. */
    virtual bool acceptConvertedObject (ObjectCommand* /*command*/, zek::Object* /*previous*/, zek::Object* /*converted*/,
                                        zek::ExecutionContext& /*context*/)     { return true; }
    /** A moved object is about to be inserted into its destination. */
    virtual void objectWillMove (ObjectCommand* /*command*/, zek::Object& /*object*/, zek::Object& /*destination*/,
                                 zek::Transaction* /*transaction*/) {}
    /** Asked before objects are deleted; false cancels the deletion. */
    virtual bool acceptDeletion (ObjectCommand* /*command*/, zek::ObjectSelection& /*selection*/,
                                 const std::set<zek::Object*>& /*objectsToDelete*/)     { return true; }
    virtual void extensionHook() {}
    /** A new instance (no parent) of the class named by the class attribute "mainWindowClass" of the
        service's class, or null when it names none or the class makes no main window. */
    virtual MainWindow* createMainWindow();
    /** The service itself when its class derives from cls; else the first user object whose class
        does; else null. */
    virtual zek::Object* findUserObject (zek::Class* cls);

    //==============================================================================
    /** The main window's content widget, or null. */
    Widget* getMainWindowContent() const;
    /** The main window, or null. */
    MainWindow* getMainWindow() const noexcept      { return mainWindow.get(); }
    /** The folder that holds the installation's "Skins" folder. */
    juce::File getResourcesFolder() const                   { return resourcesFolder; }
    /** The resources folder's "Skins/standard": where skin images are found. */
    juce::File getStandardSkinsFolder() const               { return standardSkinsFolder; }

    /** Builds the main window when there is none and no modal loop runs. */
    void createMainWindows();
    /** A popup window for content (taken over), captioned with a unique form of name, a quarter of the
        main window's size from its corner, initialized and appended to popupWindows. windowClass (must
        derive from PopupWindow), or the look-and-feel's choice when null. Nothing without a main
        window, with a class that is no popup window or without the library's look-and-feel (content is
        then destroyed). Returns the window, or null. */
    PopupWindow* createPopupWindow (const juce::String& name, Widget* content, zek::Class* windowClass);
    /** The popup window whose caption is name exactly, or null. */
    PopupWindow* findPopupWindow (const juce::String& name) const;
    /** name when no popup window has it as caption; else the first of name + " 2", " 3", ... free. */
    juce::String getUniquePopupName (const juce::String& name) const;

    /** The command bound to a JUCE command identifier: asked of the command manager's first target for
        it when that is the library's command target; null otherwise or without a command manager. */
    ObjectCommand* getCommandForID (juce::CommandID identifier) const;
    /** While a program runs and is not shutting down: refreshes the commands of 4096 to 5095, then tells
        the command manager that command states changed. */
    void refreshCommands();
    /** The command manager (null outside start and stop). */
    juce::ApplicationCommandManager* getCommandManager() const noexcept;

    /** Stores the main window's JUCE state, its content's State and the displays' user areas in the
        user object mainWindowState. Nothing without a main window. */
    void saveMainWindowState();
    /** Puts the main window back as mainWindowState describes it: its stored window state when the
        displays are those it was saved on (a stored size of 256 x 256 becomes 1440 x 900), else 80 %
        of its parent area, full screen; then its content from the stored State. True when the stored
        window state was restored. */
    bool restoreMainWindowState();
    /** Loads userObjects from the configuration "Application", reporting to context (its message boxes
        suppressed meanwhile when it is the library's context). */
    bool loadUserObjects (zek::ExecutionContext& context);
    /** saveMainWindowState, then saves userObjects as the configuration "Application". */
    bool saveUserObjects();

    /** The user object of class T, under its class name with a lower-case first letter; made (and
        stored, with a change) when missing. */
    template <class T>
    T& getUserObject()
    {
        auto& object = getUserObjectOfClass (zek::getTypeClassName (typeid (T)), [] { return (zek::Object*) new T(); });
        return dynamic_cast<T&> (object);
    }

    /** The user object named after className (lower-case first letter), made by make when missing or
        of another class. */
    zek::Object& getUserObjectOfClass (const juce::String& className, const std::function<zek::Object*()>& make);

    //==============================================================================
    // Skins: the skin choice is followed from initialize to shutdown, and every change of the skin
    // configuration is handed to the look-and-feel while this is the current UI service.

    /** The user object skinChoice; an empty choice becomes "Default" (with a change) when read. */
    SkinChoice& getSkinChoice();
    /** Appends the names of the installation's skins, then the user's. */
    void listSkins (juce::StringArray& names) const             { skinStore.listSkins (names); }
    /** False for "Default"; else whether the user's "Skins" folder holds the skin. */
    bool isUserSkin (const juce::String& name) const            { return skinStore.isUserSkin (name); }
    /** Loads, saves (in a section "Save Skin") or erases (in a section "Erase Skin", after asking)
        a skin, reporting to the current execution context; "Default" is neither saved nor erased. */
    bool loadSkin (const juce::String& name)                    { return skinStore.loadSkin (name); }
    bool saveSkin (const juce::String& name)                    { return skinStore.saveSkin (name); }
    bool eraseSkin (const juce::String& name)                   { return skinStore.eraseSkin (name); }
    /** False for "Default"; else whether the skin's file exists where it would be erased. */
    bool canEraseSkin (const juce::String& name) const          { return skinStore.canEraseSkin (name); }
    /** The skins' folders: start sets the resources folder unless one was set before, and the
        user's folder is the program's data directory "Skins" unless set. */
    SkinStore& getSkinStore() noexcept                          { return skinStore; }

    /** A new skin choice loads its skin. */
    void objectChanged (zek::Object& object, zek::Object& changedObject) override;
    void objectDeleted (zek::Object& object) override;
    /** A change of the skin configuration is applied to the look-and-feel and the desktop while
        this is the current UI service. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** Asks every visible top-level window to paint itself again (as a modal loop ends, when the
        dialog it showed has gone). Message thread only. */
    static void repaintDesktopWindows();

    /** The look-and-feel (made on first need). */
    FloxLookAndFeel& getLookAndFeel();
    /** The components whose containing of the keyboard focus changes when it moves from previous to
        next (either may be null): the ancestors (themselves included) of exactly one of the two. */
    static std::set<juce::Component*> findFocusContainmentChanges (juce::Component* previous, juce::Component* next);

    /** The selected widgets. */
    zek::Selection<Widget>& getSelection() noexcept         { return selection; }

protected:
    bool initialize() override;
    /** createMainWindows; then, outside modal loops, the base update. */
    bool update (bool fromServiceLoop) override;
    /** Clears userObjects, tears down every live window, clears popupWindows and mainWindow, then the
        base shutdown. */
    void shutdown() override;

    void timerCallback() override;
    /** Repaints the legacy widgets that paint a focus outline and whose containing of the focus
        changed. */
    void globalFocusChanged (juce::Component* focusedComponent) override;

private:
    zek::Selection<Widget> selection;
    FloxExecutionContext floxExecutionContext;
    // Owned by the context it was added to.
    zek::ToGroupIssueExecutionContextView* issuesView = nullptr;
    zek::ExecutionContext* issuesViewContext = nullptr;
    juce::File resourcesFolder, standardSkinsFolder;
    SkinStore skinStore { skinConfiguration };
    SkinChoice* followedSkinChoice = nullptr;
    std::unique_ptr<FloxApplicationCommandManager> commandManager;
    std::unique_ptr<FloxLookAndFeel> lookAndFeel;
    juce::WeakReference<juce::Component> focusHolder;
    zek::ServiceInterface* previousServiceOfThread = nullptr;
    bool madeCurrent = false;
    bool listeningToFocus = false;     // from the first start on
    bool stopping = false;

    void removeIssuesView();
    void tearDownWindows();
    void stopFollowingSkinChoice();

    JUCE_DECLARE_NON_COPYABLE (FloxService)
};

/** The meta-class "FloxService": abstract; a UI service is made by its program. */
class FloxServiceClass : public zek::CppClassOf<FloxService, FloxServiceClass>
{
public:
    FloxServiceClass();
};

} // namespace flox
