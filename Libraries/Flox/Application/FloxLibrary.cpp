/*
 * Registers the classes and sub-libraries of the UI library and connects its hooks to the current
 * UI service. Code that needs the service calls through a hook; the constructor fills the hooks
 * with the small functions below, and each of these looks up FloxService::getCurrent() when it is
 * called. No pointer to the service is kept here, and each function has an answer for the case
 * that there is none. The destructor undoes the work in stages: first the hooks, then the
 * sub-libraries, at last the classes. A change to the constructor therefore needs its counterpart
 * in the destructor.
 */
#include "Flox/Application/FloxLibrary.h"

#include "Flox/Application/FloxApplicationCommandManager.h"
#include "Flox/Application/FloxService.h"
#include "Flox/Command/ApplicationCommandTarget.h"
#include "Flox/Command/CommandServiceHooks.h"
#include "Flox/Command/FloxCommandLibrary.h"
#include "Flox/Core/Alignment.h"
#include "Flox/Core/BooleanValueWidget.h"
#include "Flox/Core/ColorValueWidget.h"
#include "Flox/Core/CompositeWidget.h"
#include "Flox/Core/DesignedWidgetEntry.h"
#include "Flox/Core/Direction.h"
#include "Flox/Core/FloxExecutionContext.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/FontChoice.h"
#include "Flox/Core/LayoutOptions.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Core/NewWidget.h"
#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/PercentageValueWidget.h"
#include "Flox/Core/SizeDependency.h"
#include "Flox/Core/SkinConfiguration.h"
#include "Flox/Core/TriggerValueWidget.h"
#include "Flox/Core/UICoordinatesUnit.h"
#include "Flox/Core/ValueWidgetClassGenerator.h"
#include "Flox/Core/Widget.h"
#include "Flox/Core/WidgetBackground.h"
#include "Flox/Editor/FloxEditorLibrary.h"
#include "Flox/Editor/SkinServiceHooks.h"
#include "Flox/Layout/FloxLayoutLibrary.h"
#include "Flox/Menu/FloxMenuLibrary.h"
#include "Flox/Menu/Toolbar.h"
#include "Flox/Static/FloxStaticLibrary.h"
#include "Flox/Table/FloxTableLibrary.h"
#include "Flox/Utilities/FloxUtilitiesLibrary.h"
#include "Flox/ValueWidget/FloxValueWidgetLibrary.h"
#include "Flox/Window/FloxWindowLibrary.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards (the generator goes between
        TriggerValueWidget and ObjectValueWidget). One line per class, in its place. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<WidgetClass>                           ("Widget"),
        zek::registerClass<NewWidgetClass>                        ("NewWidget"),
        zek::registerClass<LegacyWidgetClass>                     ("LegacyWidget"),
        zek::registerClass<ObjectValueWidgetClass>                ("ObjectValueWidget"),
        zek::registerGenerator<ValueWidgetClassGenerator>         ("ValueWidget"),
        zek::registerClass<TriggerValueWidgetClass>               ("TriggerValueWidget"),
        zek::registerClass<BooleanValueWidgetClass>               ("BooleanValueWidget"),
        zek::registerClass<PercentageValueWidgetClass>            ("PercentageValueWidget"),
        zek::registerClass<ColorValueWidgetClass>                 ("ColorValueWidget"),
        zek::registerClass<CompositeWidgetClass>                  ("CompositeWidget"),
        zek::registerClass<DirectionClass>                        ("Direction"),
        zek::registerClass<SizeDependencyClass>                   ("SizeDependency"),
        zek::registerClass<AlignmentClass>                        ("Alignment"),
        zek::registerClass<UICoordinatesUnitClass>                ("UICoordinatesUnit"),
        zek::registerClass<LayoutOptionsClass>                    ("LayoutOptions"),
        zek::registerClass<WidgetBackgroundClass>                 ("WidgetBackground"),
        zek::registerClass<FontChoiceClass>                       ("FontChoice"),
        zek::registerClass<SkinConfigurationClass>                ("SkinConfiguration"),
        zek::registerClass<FloxExecutionContextClass>             ("FloxExecutionContext"),
        zek::registerClass<FloxServiceClass>                      ("FloxService"),
    };

    /** The names of the sub-libraries, in the order they are added. */
    const char* const subLibraryNames[] = { "Utilities", "Window", "Command", "Menu", "Table",
                                            "ValueWidget", "Editor", "Layout", "Static" };

    /** The look-and-feel's user objects: those of the current UI service. */
    zek::Object* findCurrentServiceUserObject (const juce::String& className, const std::function<zek::Object*()>& make)
    {
        // The service gives a reference, so the result is null only when there is no service. In
        // that case make is not called either, and no object comes into being.
        if (auto* service = FloxService::getCurrent())
            return &service->getUserObjectOfClass (className, make);

        return nullptr;
    }

    /** The toolbar's command lookup: the current UI service's command of that number. */
    ObjectCommand* findCurrentServiceCommand (int commandId)
    {
        if (auto* service = FloxService::getCurrent())
            return service->getCommandForID (commandId);

        return nullptr;
    }

    /** After a command ran: the current UI service's application commands bring their states up to date. */
    bool refreshCurrentServiceCommands()
    {
        auto* service = FloxService::getCurrent();

        if (service != nullptr)
            service->refreshCommands();

        // True means that a service was there to take the call; it says nothing about whether a
        // command's state changed. The selection and move functions below answer in the same way.
        return service != nullptr;
    }

    // The creation, deletion and drag-and-drop commands reach the current UI service's hooks.
    bool selectObjectInService (zek::Object* source, zek::Object* object)
    {
        // A source that is not an ObjectCommand turns into null in the cast below. The selection
        // is still passed on, just without a command.
        auto* service = FloxService::getCurrent();

        if (service != nullptr)
            service->selectObject (dynamic_cast<ObjectCommand*> (source), object, false);

        return service != nullptr;
    }

    // Works as selectObjectInService does, but for a whole selection, which goes on by reference:
    // the service works on the caller's own object, not on a copy.
    bool selectObjectsInService (zek::Object* source, zek::ObjectSelection& selection)
    {
        auto* service = FloxService::getCurrent();

        if (service != nullptr)
            service->selectObjects (dynamic_cast<ObjectCommand*> (source), selection, false);

        return service != nullptr;
    }

    // The widget has no name because it is not used: the service gets null for its first and last
    // arguments, and only the object and the vector are passed on.
    bool announceMoveInService (Widget*, zek::Object& object, zek::Object& vector)
    {
        auto* service = FloxService::getCurrent();

        if (service != nullptr)
            service->objectWillMove (nullptr, object, vector, nullptr);

        return service != nullptr;
    }

    // The hook and the service take the same three arguments in opposite order: context, source,
    // parent here, and parent, source, context there. Without a service nothing is duplicated and
    // the result is null.
    zek::Object* duplicateObjectInService (zek::ExecutionContext& context, zek::Object& source, zek::Object* parent)
    {
        if (auto* service = FloxService::getCurrent())
            return service->duplicateObject (parent, source, context);

        return nullptr;
    }

    // Asks the service whether the objects may be deleted; the deletion itself is not done here.
    // The last parameter has no name and is left as the caller gave it, so nothing is reported
    // through it.
    bool prepareDestructionInService (ObjectCommand* command, const std::vector<zek::Object*>& objects, std::vector<zek::Object*>&)
    {
        auto* service = FloxService::getCurrent();

        // Here true means consent, unlike in the functions above, where it means that a service
        // was reached. With no service there is nobody to object, so the deletion may go on; false
        // would block it.
        if (service == nullptr)
            return true;

        zek::ObjectSelection selection;
        // The service takes the objects in two forms, a selection and a set. The set holds each
        // pointer once: for the objects a, b, a the loop below runs three times, but the set ends
        // with two entries.
        std::set<zek::Object*> objectsToDelete;

        for (auto* object : objects)
        {
            selection.add (object, false);
            objectsToDelete.insert (object);
        }

        return service->acceptDeletion (command, selection, objectsToDelete);
    }

    // Both conditions are needed: a service without a main window gives false. The order matters
    // too, as the service is asked for its window only after the null test.
    bool canOpenWindowInService()
    {
        auto* service = FloxService::getCurrent();
        return service != nullptr && service->getMainWindow() != nullptr;
    }

    // The caller must not count on content after a null result, since it may have been destroyed
    // here.
    Widget* openWindowInService (const juce::String& title, Widget* content)
    {
        if (auto* service = FloxService::getCurrent())
            return service->createPopupWindow (title, content, nullptr);

        // With no service no window will take the content, so it is destroyed here if nobody else
        // holds it. A content with a parent, or with a reference count of 1 or more, belongs to
        // someone and is left alone; destroying it would leave that holder with a dangling
        // pointer.
        if (content != nullptr && content->getParent() == nullptr && content->getReferenceCount() == 0)
            content->destroy();

        return nullptr;
    }

    /** The menus' application-command entries: the current UI service's command manager. */
    juce::ApplicationCommandManager* findCurrentServiceCommandManager()
    {
        auto* service = FloxService::getCurrent();
        return service != nullptr ? service->getCommandManager() : nullptr;
    }

    // The skin editor reaches the current UI service's skin store.
    SkinConfiguration* currentServiceSkinConfiguration()
    {
        // The result points at a member of the service, not at a copy, so changes made through it
        // reach the service. It must not be kept beyond the service's life; fetch it again for
        // each use.
        auto* service = FloxService::getCurrent();
        return service != nullptr ? &service->skinConfiguration : nullptr;
    }

    // Gives the service's own list under the same terms as the skin configuration above: null
    // without a service, and valid no longer than the service.
    zek::ObjectSelection* currentServiceDesignedWidgetList()
    {
        auto* service = FloxService::getCurrent();
        return service != nullptr ? &service->designedWidgets : nullptr;
    }

    // These four pass on the service's own answer, so false can mean two things: there is no
    // service, or the service itself said no. The null test must stay on the left of &&, as it
    // keeps the call from running on a null pointer.
    bool loadSkinInService (const juce::String& name)      { auto* s = FloxService::getCurrent(); return s != nullptr && s->loadSkin (name); }
    bool saveSkinInService (const juce::String& name)      { auto* s = FloxService::getCurrent(); return s != nullptr && s->saveSkin (name); }
    bool eraseSkinInService (const juce::String& name)     { auto* s = FloxService::getCurrent(); return s != nullptr && s->eraseSkin (name); }
    bool canEraseSkinInService (const juce::String& name)  { auto* s = FloxService::getCurrent(); return s != nullptr && s->canEraseSkin (name); }
}

// Can run before any service exists, because installing a hook only stores a function and none of
// them is called here.
FloxLibrary::FloxLibrary()
{
    addRegistrations (registrations);

    // The sub-libraries are removed by name in the destructor, so one added here also needs its
    // name in subLibraryNames, at the same position; otherwise the removal order no longer mirrors
    // this one.
    addLibrary (std::make_unique<FloxUtilitiesLibrary>());
    addLibrary (std::make_unique<FloxWindowLibrary>());
    addLibrary (std::make_unique<FloxCommandLibrary>());
    addLibrary (std::make_unique<FloxMenuLibrary>());
    addLibrary (std::make_unique<FloxTableLibrary>());
    addLibrary (std::make_unique<FloxValueWidgetLibrary>());
    addLibrary (std::make_unique<FloxEditorLibrary>());
    addLibrary (std::make_unique<FloxLayoutLibrary>());
    addLibrary (std::make_unique<FloxStaticLibrary>());
    FloxLookAndFeel::setUserObjectFinder (&findCurrentServiceUserObject);
    Toolbar::currentServiceCommand.install (&findCurrentServiceCommand);
    refreshApplicationCommandStates.install (&refreshCurrentServiceCommands);
    // Uses the static function of the command manager directly, so command targets that ask
    // through this hook and the manager's own fallback find the same main window target.
    ApplicationCommandTarget::mainWindowCommandTarget.install (&FloxApplicationCommandManager::getMainWindowTarget);
    selectObjectHook.install (&selectObjectInService);
    selectObjectsHook.install (&selectObjectsInService);
    objectMovingHook.install (&announceMoveInService);
    duplicateObjectHook.install (&duplicateObjectInService);
    prepareObjectsDestructionHook.install (&prepareDestructionInService);
    menuApplicationCommandManager.install (&findCurrentServiceCommandManager);
    canOpenWindowHook.install (&canOpenWindowInService);
    openWindowHook.install (&openWindowInService);
    SkinServiceHooks::configuration.install (&currentServiceSkinConfiguration);
    SkinServiceHooks::loadSkin.install (&loadSkinInService);
    SkinServiceHooks::saveSkin.install (&saveSkinInService);
    SkinServiceHooks::eraseSkin.install (&eraseSkinInService);
    SkinServiceHooks::canEraseSkin.install (&canEraseSkinInService);
    currentServiceDesignedWidgets.install (&currentServiceDesignedWidgetList);
}

// The hooks are emptied before any library or class goes, so that they no longer lead into this
// library while it is being taken apart. Each remove names the same function that the constructor
// installed; a hook added there needs its line here.
FloxLibrary::~FloxLibrary()
{
    currentServiceDesignedWidgets.remove (&currentServiceDesignedWidgetList);
    openWindowHook.remove (&openWindowInService);
    canOpenWindowHook.remove (&canOpenWindowInService);
    SkinServiceHooks::canEraseSkin.remove (&canEraseSkinInService);
    SkinServiceHooks::eraseSkin.remove (&eraseSkinInService);
    SkinServiceHooks::saveSkin.remove (&saveSkinInService);
    SkinServiceHooks::loadSkin.remove (&loadSkinInService);
    SkinServiceHooks::configuration.remove (&currentServiceSkinConfiguration);
    menuApplicationCommandManager.remove (&findCurrentServiceCommandManager);
    prepareObjectsDestructionHook.remove (&prepareDestructionInService);
    duplicateObjectHook.remove (&duplicateObjectInService);
    objectMovingHook.remove (&announceMoveInService);
    selectObjectsHook.remove (&selectObjectsInService);
    selectObjectHook.remove (&selectObjectInService);
    ApplicationCommandTarget::mainWindowCommandTarget.remove (&FloxApplicationCommandManager::getMainWindowTarget);
    refreshApplicationCommandStates.remove (&refreshCurrentServiceCommands);
    Toolbar::currentServiceCommand.remove (&findCurrentServiceCommand);
    // The finder has a plain setter instead of an install and remove pair, so null is what takes
    // it out.
    FloxLookAndFeel::setUserObjectFinder (nullptr);

    // Walks the names from last to first. With nine names, i starts at 9, the test lowers it to 8
    // and "Static" goes first; "Utilities" goes last at index 0. Comparing before the decrement
    // matters because i is unsigned: a test for i >= 0 would never end the loop.
    for (auto i = std::size (subLibraryNames); i-- > 0;)
        removeLibrary (subLibraryNames[i]);

    // Must be the same table that the constructor added. It comes last, as the mirror of being
    // added first, so the library's own classes are still registered while the sub-libraries are
    // removed.
    removeRegistrations (registrations);
}

} // namespace flox
