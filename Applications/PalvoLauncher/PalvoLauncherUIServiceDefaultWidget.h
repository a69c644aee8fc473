#pragma once

#include "Flox/Editor/WeakPointerContextualEditor.h"
#include "Flox/Layout/TabbedLayout.h"
#include "Flox/Layout/ViewportLayout.h"
#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Launcher/UI/LauncherTasksSelectionWidget.h"
#include "PalvoLauncherUIService.h"

#include <unordered_set>

namespace launcher
{

//==============================================================================
/**
    The console widget: the main window's content, over the console service. Its layout is the
    description "PalvoLauncherUIServiceDefaultWidget.flox" of this folder, compiled in as the class
    attribute "floxSourceCode": the toolbar across the top, the launchers table on the left and the
    tabs "All Tasks", "Remote Control", "Local Settings" and "Local Tasks" on the right.

    Once its content is built it wires it:
    - the "Remote Control" tab (the contextual editor) edits the launcher whose row was selected
      last in the clients table (the table's lastSelectedRowTarget);
    - selecting a launcher captions that tab with the launcher's host name and brings it forward;
      clearing the selection captions it "No client selected !" and leaves the current tab alone;
    - every task new to the console's allTasks brings "All Tasks" forward (a task that leaves the
      list, finished long ago or one too many, does not: the operator's tab stays);
    - the commands started from the table put their tasks into the console's uiTasks.

    The widgets it wires are held through weak pointers, found by identifier in the content (at most
    20 levels deep); they are empty while the content is not built or when a part of it is missing.
    Message thread only.
*/
class PalvoLauncherUIServiceDefaultWidget : public flox::DesignedValueWidget<PalvoLauncherUIService>
{
public:
    PalvoLauncherUIServiceDefaultWidget();
    ~PalvoLauncherUIServiceDefaultWidget() override;

    /** The identifiers the wiring looks for in the content. */
    static constexpr const char* tabsIdentifier = "tabs";
    static constexpr const char* allTasksIdentifier = "allTasks";
    static constexpr const char* contextualEditorIdentifier = "contextualEditor";
    static constexpr const char* allTasksViewportIdentifier = "allTaskViewportLayout";
    static constexpr const char* clientsTableEditorIdentifier = "launcherClientsTableEditor";
    /** The "Remote Control" tab's caption while no launcher is selected. */
    static constexpr const char* noClientCaption = "No client selected !";

    //==============================================================================
    /** The designed content, then its wiring (see the class). */
    void initializeContent() override;
    /** The selection no longer followed, then the base's. */
    void deinitializeContent() override;
    /** While initialized: a change of the selected launcher captions and shows the "Remote Control"
        tab; a change of the console's allTasks that brings a task it did not hold shows "All
        Tasks". Then the base's handling. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;

    //==============================================================================
    /** The parts found in the content (null when missing or not built). */
    flox::WeakPointerContextualEditor* getContextualEditor()    { return contextualEditor.get(); }
    flox::TabbedLayout* getTabs()                               { return tabs.get(); }
    flox::ViewportLayout* getAllTasksViewport()                 { return allTasksViewport.get(); }
    LauncherTasksSelectionWidget* getAllTasksWidget()          { return allTasksWidget.get(); }
    /** The clients table's lastSelectedRowTarget. */
    zek::ObjectWeakPointer* getSelectedLauncher()               { return selectedLauncher.get(); }

private:
    zek::WeakPointer<flox::WeakPointerContextualEditor> contextualEditor;
    zek::WeakPointer<zek::ObjectWeakPointer> selectedLauncher;
    zek::WeakPointer<flox::TabbedLayout> tabs;
    zek::WeakPointer<flox::ViewportLayout> allTasksViewport;
    zek::WeakPointer<LauncherTasksSelectionWidget> allTasksWidget;

    // The tasks allTasks held at its last change.
    std::unordered_set<const zek::Object*> knownTasks;

    void wireContent();
    /** Whether allTasks holds a task it did not hold at its last change; remembers what it holds. */
    bool takeNewTasks (const PalvoLauncherUIService& service);
    void showSelectedLauncher();
    void forgetSelectedLauncher();
};

/** The meta-class "PalvoLauncherUIServiceDefaultWidget": base "DesignedValueWidget(PalvoLauncherUIService)";
    the attributes "floxSourceCode" and "floxSourceCodeOrigin"; no variables of its own. */
class PalvoLauncherUIServiceDefaultWidgetClass
    : public zek::CppClassOf<PalvoLauncherUIServiceDefaultWidget, PalvoLauncherUIServiceDefaultWidgetClass>
{
public:
    PalvoLauncherUIServiceDefaultWidgetClass();
};

} // namespace launcher
