#pragma once

#include "Flox/Core/StackBasedValueWidget.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Network/Task.h"

namespace flox { class ViewportLayout; }

namespace launcher
{

//==============================================================================
/**
    A vertical list of task rows over a list of tasks (Tasks: an owned vector or a selection of
    tasks): one default value widget per task, in the list's order (for a task, its TaskDefaultWidget
    row), under each other in a stack of margin 2 that takes no drops.

    The changes of the list itself (tasks added or removed, a selection changed) are taken together
    from the message loop while the widget is initialised: appended tasks get rows of their own, any
    other change rebuilds all the rows; changes inside a task are its row's business. After each
    build the enclosing viewport (the widget's parent, else its grandparent) is scrolled so that the
    last row, the newest task, is visible (from the message loop when the list is built while the
    viewport is being shown). Without a target of the right kind the list is the single
    label "<bad target>". The widget never changes the list. Message thread only.
*/
template <class Tasks>
class LauncherTasksBaseWidget : public flox::StackBasedValueWidget<Tasks>
{
public:
    LauncherTasksBaseWidget();
    ~LauncherTasksBaseWidget() override;

    /** One default value widget per task of tasks, appended in order. */
    void fillStack (Tasks& tasks) override;

    /** A vertical stack that takes no drops, filled (or "<bad target>"), fitted to the widget, then
        the newest row scrolled into view. */
    void initializeContent() override;

    /** A change of the target list itself, while the widget is initialised, brings the rows up to
        date from the message loop (updateRowsNow), once for all the changes made meanwhile; then
        the base's handling. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    /** Brings the rows up to date when a change of the list is pending: tasks appended get rows
        of their own after the others (which stay), any other change rebuilds them all
        (deinitialise, initialise); then the newest row is scrolled into view. */
    void updateRowsNow();

    /** The viewport layout that is the widget's parent, else its grandparent; null when neither is. */
    flox::ViewportLayout* findEnclosingViewport() const;

private:
    /** Scrolls the enclosing viewport to the last row; with mayDefer, a list not yet in the
        viewport's view is scrolled once from the message loop. */
    void scrollToNewestRow (bool mayDefer);
    /** Asks the message loop for updateRowsNow, unless it was asked already. */
    void scheduleRowsUpdate();

    bool rowsUpdatePending = false;
};

extern template class LauncherTasksBaseWidget<zek::OwnedVector<zek::Task>>;
extern template class LauncherTasksBaseWidget<zek::Selection<zek::Task>>;

} // namespace launcher
