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

    Every change of the list itself (a task added or removed, a selection changed) rebuilds all the
    rows while the widget is initialised; changes inside a task are its row's business. After each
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

    /** A change of the target list itself rebuilds the rows (deinitialise, initialise) while the
        widget is initialised; then the base's handling. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;

    /** The viewport layout that is the widget's parent, else its grandparent; null when neither is. */
    flox::ViewportLayout* findEnclosingViewport() const;

private:
    /** Scrolls the enclosing viewport to the last row; with mayDefer, a list not yet in the
        viewport's view is scrolled once from the message loop. */
    void scrollToNewestRow (bool mayDefer);
};

extern template class LauncherTasksBaseWidget<zek::OwnedVector<zek::Task>>;
extern template class LauncherTasksBaseWidget<zek::Selection<zek::Task>>;

} // namespace launcher
