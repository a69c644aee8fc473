#include "Launcher/UI/LauncherTasksBaseWidget.h"

#include "Flox/Layout/ViewportLayout.h"

#include <algorithm>
#include <utility>

namespace launcher
{

template <class Tasks>
LauncherTasksBaseWidget<Tasks>::LauncherTasksBaseWidget()
{
    this->widget.orientation.setValue (flox::StackLayout::vertical, zek::Notify::no);
}

template <class Tasks>
LauncherTasksBaseWidget<Tasks>::~LauncherTasksBaseWidget() = default;

template <class Tasks>
void LauncherTasksBaseWidget<Tasks>::fillStack (Tasks& tasks)
{
    // The list may change while rows are made (a row's widget never changes it, but stay safe):
    // take the tasks first.
    std::vector<zek::Object*> taskObjects;

    if constexpr (std::is_base_of_v<zek::ObjectOwnedVector, Tasks>)
        taskObjects = tasks.getElements();
    else
        taskObjects = tasks.getObjects();

    for (auto* task : taskObjects)
        if (task != nullptr)
            this->addToStack (flox::createDefaultValueWidget (task, this));
}

template <class Tasks>
void LauncherTasksBaseWidget<Tasks>::initializeContent()
{
    this->widget.orientation.setValue (flox::StackLayout::vertical);
    flox::StackBasedValueWidget<Tasks>::initializeContent();
    this->widget.setBoundsFromRectangle (this->getLocalBounds());
    scrollToNewestRow (true);
}

template <class Tasks>
void LauncherTasksBaseWidget<Tasks>::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    auto* tasks = this->getTypedTarget();

    if (tasks != nullptr && &changedObject == tasks && this->isInitialized())
        scheduleRowsUpdate();

    flox::StackBasedValueWidget<Tasks>::objectChanged (viewed, changedObject);
}

template <class Tasks>
void LauncherTasksBaseWidget<Tasks>::scheduleRowsUpdate()
{
    // A launcher's thousands of tasks arrive one notification each: they are shown together, once
    // the message loop comes back, not with a rebuild of every row per task.
    if (rowsUpdatePending)
        return;

    rowsUpdatePending = true;
    juce::Component::SafePointer<juce::Component> self (this);
    juce::MessageManager::callAsync ([self]
    {
        if (auto* list = dynamic_cast<LauncherTasksBaseWidget*> (self.getComponent()))
            list->updateRowsNow();
    });
}

template <class Tasks>
void LauncherTasksBaseWidget<Tasks>::updateRowsNow()
{
    if (! std::exchange (rowsUpdatePending, false) || ! this->isInitialized())
        return;

    auto* tasks = this->getTypedTarget();
    std::vector<zek::Object*> taskObjects;

    if (tasks != nullptr)
    {
        if constexpr (std::is_base_of_v<zek::ObjectOwnedVector, Tasks>)
            taskObjects = tasks->getElements();
        else
            taskObjects = tasks->getObjects();

        taskObjects.erase (std::remove (taskObjects.begin(), taskObjects.end(), nullptr), taskObjects.end());
    }

    // Tasks only appended (the usual change): the rows there stay and the new ones follow them.
    const auto numRows = (size_t) this->widget.getNumWidgets();
    bool appendedOnly = tasks != nullptr && numRows <= taskObjects.size();

    for (size_t i = 0; appendedOnly && i < numRows; ++i)
    {
        auto* row = dynamic_cast<flox::ObjectValueWidget*> (this->widget.getWidget ((int) i));
        appendedOnly = row != nullptr && row->getTarget() == taskObjects[i];
    }

    if (! appendedOnly)
    {
        this->deinitialize();
        this->initialize();
        return;
    }

    if (numRows == taskObjects.size())
        return;

    // Into the list silently, then one change: the stack places its components once, not once per
    // row (each placing looks through all the rows).
    for (size_t i = numRows; i < taskObjects.size(); ++i)
        if (auto* row = flox::createDefaultValueWidget (taskObjects[i], this))
            this->widget.widgets.append (row, false);

    this->widget.widgets.changed();
    this->widget.setBoundsFromRectangle (this->getLocalBounds());
    scrollToNewestRow (true);
}

template <class Tasks>
flox::ViewportLayout* LauncherTasksBaseWidget<Tasks>::findEnclosingViewport() const
{
    auto* parent = this->findParentWidget();

    if (auto* viewport = dynamic_cast<flox::ViewportLayout*> (parent))
        return viewport;

    if (parent != nullptr)
        return dynamic_cast<flox::ViewportLayout*> (parent->findParentWidget());

    return nullptr;
}

template <class Tasks>
void LauncherTasksBaseWidget<Tasks>::scrollToNewestRow (bool mayDefer)
{
    auto* viewport = findEnclosingViewport();

    if (viewport == nullptr || this->widget.getNumWidgets() == 0)
        return;

    // Built while the viewport itself is being shown, the list is not in its view yet: scroll once
    // the viewport has placed it, from the message loop.
    auto* holder = viewport->getContentHolder();
    auto* juceViewport = viewport->getViewport();

    if (holder == nullptr || juceViewport == nullptr || juceViewport->getViewedComponent() != holder
         || ! holder->isParentOf (this))
    {
        if (mayDefer)
        {
            juce::Component::SafePointer<juce::Component> self (this);
            juce::MessageManager::callAsync ([self]
            {
                if (auto* list = dynamic_cast<LauncherTasksBaseWidget*> (self.getComponent()); list != nullptr && list->isInitialized())
                    list->scrollToNewestRow (false);
            });
        }

        return;
    }

    // The rows changed this widget's default size, which its parents hear of only when the trigger
    // is delivered: the viewport would scroll within the old size. Lay the way up to it out now.
    flox::Widget* child = this;

    for (auto* parent = child->findParentWidget(); parent != nullptr; parent = parent->findParentWidget())
    {
        parent->childDefaultSizeChangedCallback (*child);

        if (parent == viewport)
            break;

        child = parent;
    }

    if (auto* newest = this->widget.getWidget (this->widget.getNumWidgets() - 1))
        viewport->ensureWidgetVisible (*newest);
}

template class LauncherTasksBaseWidget<zek::OwnedVector<zek::Task>>;
template class LauncherTasksBaseWidget<zek::Selection<zek::Task>>;

} // namespace launcher
