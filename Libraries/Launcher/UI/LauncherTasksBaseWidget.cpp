#include "Launcher/UI/LauncherTasksBaseWidget.h"

#include "Flox/Layout/ViewportLayout.h"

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
    scrollToNewestRow();
}

template <class Tasks>
void LauncherTasksBaseWidget<Tasks>::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    auto* tasks = this->getTypedTarget();

    if (tasks != nullptr && &changedObject == tasks && this->isInitialized())
    {
        this->deinitialize();
        this->initialize();
    }

    flox::StackBasedValueWidget<Tasks>::objectChanged (viewed, changedObject);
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
void LauncherTasksBaseWidget<Tasks>::scrollToNewestRow()
{
    auto* viewport = findEnclosingViewport();

    if (viewport == nullptr || this->widget.getNumWidgets() == 0)
        return;

    if (auto* newest = this->widget.getWidget (this->widget.getNumWidgets() - 1))
        viewport->ensureWidgetVisible (*newest);
}

template class LauncherTasksBaseWidget<zek::OwnedVector<zek::Task>>;
template class LauncherTasksBaseWidget<zek::Selection<zek::Task>>;

} // namespace launcher
