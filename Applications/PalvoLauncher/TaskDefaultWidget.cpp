#include "TaskDefaultWidget.h"

#include "TaskDefaultWidget.flox.h"

#include "Flox/ValueWidget/StringDefaultWidget.h"
#include "Launcher/ProgramLauncher.h"
#include "Zek/Atomic/Real.h"

#include <algorithm>
#include <cmath>

namespace launcher
{

TaskDefaultWidget::TaskDefaultWidget()
{
    title.setParent (this);
}

TaskDefaultWidget::~TaskDefaultWidget() = default;

juce::String TaskDefaultWidget::findMachineName (zek::Task& task)
{
    for (auto* owner = task.getParent(); owner != nullptr; owner = owner->getParent())
        if (auto* launcher = dynamic_cast<ProgramLauncher*> (owner))
            return launcher->hostName.get();

    return {};
}

void TaskDefaultWidget::initializeContent()
{
    updateTitle();
    DesignedValueWidget::initializeContent();
    updateHeight();
}

void TaskDefaultWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (auto* task = getTypedTarget(); task != nullptr && &viewed == task)
    {
        if (&changedObject == &task->name)
            updateTitle();
        else if (&changedObject == &task->status.message || &changedObject == &task->status)
            updateHeight();
    }

    DesignedValueWidget::objectChanged (viewed, changedObject);
}

void TaskDefaultWidget::updateTitle()
{
    auto* task = getTypedTarget();
    auto text = task != nullptr ? task->name.get() : juce::String();
    const auto machine = task != nullptr ? findMachineName (*task) : juce::String();

    if (machine.isNotEmpty())
        text = machine + ": " + text;

    if (title.get() != text)
        title.setValue (text);
}

void TaskDefaultWidget::updateHeight()
{
    auto* task = getTypedTarget();
    auto* row = getContent();

    if (task == nullptr || row == nullptr)
        return;

    // The message's label shows as many lines as its height holds: each line past the first
    // makes the row taller by the height of a line in the label's font.
    const auto lines = juce::StringArray::fromLines (task->status.message.get().trimEnd()).size();
    int lineHeight = 0;

    if (auto* message = dynamic_cast<flox::StringDefaultWidget*> (row->findChildByIdentifier ("message", true, 10)))
        if (auto* label = message->getContentComponent())
            lineHeight = (int) std::ceil (label->getFont().getHeight());

    const auto height = (double) (rowHeight + std::max (0, lines - 1) * lineHeight);
    auto* current = dynamic_cast<zek::Real*> (row->layoutOptions.minHeight.getValue());

    if (current == nullptr || current->getValue() != height || ! row->layoutOptions.minHeight.isEnabled())
        row->layoutOptions.setFixedHeight (height);
}

//==============================================================================
TaskDefaultWidgetClass::TaskDefaultWidgetClass()
    : CppClassOf ({ "DesignedValueWidget(Task)", false,
                    { { "floxSourceCode", TaskDefaultWidgetFloxSource },
                      { "floxSourceCodeOrigin", "\"Applications/PalvoLauncher/TaskDefaultWidget.flox\"" } },
                    { ZEK_VARIABLE (TaskDefaultWidget, title, "String", true) } })
{
}

} // namespace launcher
