/*
 * Connects the widgets of a designed content once it is built, then moves the operator between
 * tabs as things happen. Building the content leads to wireContent, which finds the parts by
 * identifier, stores them in weak pointers and attaches this widget as a view of the table's
 * selected row target. From then on objectChanged drives everything: a changed selection goes to
 * showSelectedLauncher, a changed task list to takeNewTasks. The attachment has to be undone
 * before the content goes, so rewiring, taking the content down and destruction each pass through
 * forgetSelectedLauncher.
 */
#include "PalvoLauncherUIServiceDefaultWidget.h"

#include "Launcher/LauncherClient.h"
#include "Launcher/UI/LauncherClientsTable.h"
#include "Launcher/UI/LauncherClientsTableEditor.h"

#include "PalvoLauncherUIServiceDefaultWidget.flox.h"

namespace launcher
{

namespace
{
    /** How deep the content is searched for the widgets the console widget wires. */
    constexpr int consoleWidgetSearchDepth = 20;
}

//==============================================================================
PalvoLauncherUIServiceDefaultWidget::PalvoLauncherUIServiceDefaultWidget()
{
    for (auto* pointer : std::initializer_list<zek::Object*> { &contextualEditor, &selectedLauncher, &tabs,
                                                                &allTasksViewport, &allTasksWidget })
        pointer->setParent (this);
}

PalvoLauncherUIServiceDefaultWidget::~PalvoLauncherUIServiceDefaultWidget()
{
    // Covers a widget destroyed while its content is still built: the members are still alive in
    // this body, and the base's destructor can no longer reach this class's overrides.
    forgetSelectedLauncher();
}

//==============================================================================
void PalvoLauncherUIServiceDefaultWidget::initializeContent()
{
    // The base goes first because wireContent searches what getContent() returns.
    DesignedValueWidget::initializeContent();

    // The caption comes with the description, unless one was given.
    if (caption.get().isEmpty())
        if (auto* cls = getClass())
            if (const auto description = cls->getAttribute ("floxSourceCode"))
                if (const auto text = description->findVariableValue ("caption"); text != nullptr && text->getType() == zek::State::Type::string)
                    caption.setValue (text->getString(), zek::Notify::no);

    wireContent();
}

void PalvoLauncherUIServiceDefaultWidget::deinitializeContent()
{
    // Detached before the base takes the content down, since the watched object is a member of the
    // table inside that content.
    forgetSelectedLauncher();
    DesignedValueWidget::deinitializeContent();
}

// Ends the view on the selected row target. The pointer is the sole record of what was attached,
// so it is emptied after the detach; a second call finds null and detaches nothing.
void PalvoLauncherUIServiceDefaultWidget::forgetSelectedLauncher()
{
    if (auto* selected = selectedLauncher.get())
        zek::View::detach (*selected);

    selectedLauncher.set (nullptr, false);
}

void PalvoLauncherUIServiceDefaultWidget::wireContent()
{
    // A repeated wiring would otherwise overwrite the pointer and leave the earlier table's target
    // attached.
    forgetSelectedLauncher();
    auto* root = getContent();

    const auto find = [root] (const char* identifier) -> flox::Widget*
    {
        if (root == nullptr)
            return nullptr;

        // The root is compared by itself, so a content whose top widget carries the identifier is
        // found too.
        if (root->identifier.get() == identifier)
            return root;

        return root->findChildByIdentifier (identifier, true, consoleWidgetSearchDepth);
    };

    // A null or wrongly typed result casts to null, so a part missing from the description leaves
    // its pointer empty and the rest is still wired.
    tabs.set (dynamic_cast<flox::TabbedLayout*> (find (tabsIdentifier)), false);

    // Tasks already listed at wiring become the baseline; the returned flag is ignored so that
    // they bring no tab forward.
    knownTasks.clear();

    if (auto* service = getTypedTarget())
        takeNewTasks (*service);

    allTasksWidget.set (dynamic_cast<LauncherTasksSelectionWidget*> (find (allTasksIdentifier)), false);
    contextualEditor.set (dynamic_cast<flox::WeakPointerContextualEditor*> (find (contextualEditorIdentifier)), false);
    allTasksViewport.set (dynamic_cast<flox::ViewportLayout*> (find (allTasksViewportIdentifier)), false);

    auto* tableEditor = dynamic_cast<LauncherClientsTableEditor*> (find (clientsTableEditorIdentifier));
    auto* table = tableEditor != nullptr ? dynamic_cast<LauncherClientsTable*> (tableEditor->getTable()) : nullptr;

    // The pointers set so far stay valid without a table: new tasks still bring their tab forward,
    // and just the selection is not followed.
    if (table == nullptr)
        return;

    selectedLauncher.set (&table->lastSelectedRowTarget, false);

    // The editor is given the weak pointer itself, not the launcher in it, so the target stays the
    // same object while the selection changes.
    if (auto* editor = contextualEditor.get())
        editor->setTarget (&table->lastSelectedRowTarget, true);

    // This must be the same object selectedLauncher holds: objectChanged recognizes it by address,
    // and forgetSelectedLauncher detaches through that pointer.
    zek::View::attach (table->lastSelectedRowTarget, false);

    if (auto* service = getTypedTarget())
        table->taskList.set (&service->uiTasks, true);
}

//==============================================================================
void PalvoLauncherUIServiceDefaultWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (isInitialized())
    {
        // takeNewTasks sits in the condition, ahead of the lookups of the viewport and the tabs,
        // so the remembered tasks are updated even when either is missing.
        if (auto* selected = selectedLauncher.get(); selected != nullptr && &viewed == selected)
            showSelectedLauncher();
        else if (auto* service = getTypedTarget(); service != nullptr && &changedObject == &service->allTasks
                                                    && takeNewTasks (*service))
            if (auto* viewport = allTasksViewport.get())
                if (auto* tabbed = tabs.get())
                    tabbed->showChild (*viewport);
    }

    DesignedValueWidget::objectChanged (viewed, changedObject);
}

// Compares by address and replaces the whole remembered set. With A and B known, a list of B and C
// returns true and leaves B and C known; a following list of C alone returns false. A task that
// leaves and comes back counts as new again.
bool PalvoLauncherUIServiceDefaultWidget::takeNewTasks (const PalvoLauncherUIService& service)
{
    std::unordered_set<const zek::Object*> tasks;
    bool anyNew = false;

    for (auto* task : service.allTasks.getObjects())
    {
        tasks.insert (task);
        anyNew = anyNew || knownTasks.count (task) == 0;
    }

    knownTasks = std::move (tasks);
    return anyNew;
}

void PalvoLauncherUIServiceDefaultWidget::showSelectedLauncher()
{
    auto* selected = selectedLauncher.get();
    auto* editor = contextualEditor.get();

    if (selected == nullptr || editor == nullptr)
        return;

    // An empty selection and a target that is not a LauncherClient both give null here, and so the
    // caption for no client.
    auto* client = dynamic_cast<LauncherClient*> (selected->get());
    editor->caption.setValue (client != nullptr ? client->identifier.get() : juce::String (noClientCaption));

    auto* tabbed = tabs.get();

    // Fired after the caption is set, so whoever reacts to it reads the new one.
    if (tabbed != nullptr)
        tabbed->widgetsChangedTrigger.trig();

    if (client != nullptr && tabbed != nullptr)
        tabbed->showChild (*editor);
}

//==============================================================================
PalvoLauncherUIServiceDefaultWidgetClass::PalvoLauncherUIServiceDefaultWidgetClass()
    : CppClassOf ({ "DesignedValueWidget(PalvoLauncherUIService)", false,
                    { { "floxSourceCode", PalvoLauncherUIServiceDefaultWidgetFloxSource },
                      { "floxSourceCodeOrigin", "\"Applications/PalvoLauncher/PalvoLauncherUIServiceDefaultWidget.flox\"" } } })
{
}

} // namespace launcher
