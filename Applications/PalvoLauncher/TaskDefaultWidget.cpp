/*
 * Presents one task as a row whose title, bar and height follow the task. Changes of the target
 * arrive in objectChanged, which picks the update methods concerned; a change of width arrives in
 * resized and measures the message again. The title and the bar's value are variables of this
 * widget, whereas height and colour are written straight into the built content. The update
 * methods compare with what is already set before writing, so they can be called repeatedly
 * without causing needless changes.
 */
#include "TaskDefaultWidget.h"

#include "TaskDefaultWidget.flox.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/ValueWidget/StringDefaultWidget.h"
#include "Launcher/ProgramLauncher.h"
#include "Zek/Atomic/Real.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace launcher
{

TaskDefaultWidget::TaskDefaultWidget()
{
    title.setParent (this);
    barProgression.setParent (this);
}

TaskDefaultWidget::~TaskDefaultWidget() = default;

// Climbs from the task's parent upwards and takes the host name of the nearest ProgramLauncher; a
// task with none above it gives an empty name.
juce::String TaskDefaultWidget::findMachineName (zek::Task& task)
{
    for (auto* owner = task.getParent(); owner != nullptr; owner = owner->getParent())
        if (auto* launcher = dynamic_cast<ProgramLauncher*> (owner))
            return launcher->hostName.get();

    return {};
}

void TaskDefaultWidget::initializeContent()
{
    // The title and the bar's value need no content, so they are ready before the base builds it;
    // height and colour look up widgets inside the row and have to wait until after.
    updateTitle();
    updateBarProgression();
    DesignedValueWidget::initializeContent();
    updateHeight();
    updateBarColour();
}

void TaskDefaultWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (auto* task = getTypedTarget(); task != nullptr && &viewed == task)
    {
        if (&changedObject == &task->name)
            updateTitle();
        else if (&changedObject == &task->status.message || &changedObject == &task->status)
            updateHeight();

        // A change of the message alone also checks the colour, but leaves the bar's value as it
        // is; a change of the state does both without measuring the height.
        if (&changedObject == &task->status || &changedObject == &task->status.state || &changedObject == &task->status.message)
            updateBarColour();

        if (&changedObject == &task->progression || &changedObject == &task->status || &changedObject == &task->status.state)
            updateBarProgression();
    }

    DesignedValueWidget::objectChanged (viewed, changedObject);
}

// A task "Copy" under a launcher with host name "HOST" reads "HOST: Copy"; without a machine name
// the task's name stands alone, and without a task the title is empty.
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

    // The message's label shows as many lines as its height holds: each line past the first,
    // its own or one that a long line wraps into at the label's width, makes the row taller.
    const auto text = task->status.message.get().trimEnd();
    // Fallback count for a row without a message label; lineHeight then stays 0, so the row keeps
    // its base height whatever the count.
    auto lines = juce::StringArray::fromLines (text).size();
    int lineHeight = 0;
    // Noted before the height is set, so that a resize which changes just the height does not
    // start another measurement from resized.
    widthOfLastHeight = getWidth();

    if (auto* message = dynamic_cast<flox::StringDefaultWidget*> (row->findChildByIdentifier ("message", true, 10)))
        if (auto* label = message->getContentComponent())
        {
            lineHeight = (int) std::ceil (label->getFont().getHeight());
            // The label's left and right borders are taken off because the text wraps within what
            // remains.
            lines = countShownLines (text, label->getFont(), label->getWidth() - label->getBorderSize().getLeftAndRight());
        }

    // The name above stretches with the message and takes half of what the row grows: the row
    // grows by twice the added lines, so that the message's label holds them all.
    const auto height = (double) (rowHeight + 2 * std::max (0, lines - 1) * lineHeight);
    // With 3 lines of 15 pixels the height is rowHeight + 2 * 2 * 15, or rowHeight + 60. An empty
    // message counts 0 lines, and the clamp keeps the row from shrinking below rowHeight. The
    // option is written when it holds no Real, another height or is disabled.
    auto* current = dynamic_cast<zek::Real*> (row->layoutOptions.minHeight.getValue());

    if (current == nullptr || current->getValue() != height || ! row->layoutOptions.minHeight.isEnabled())
        row->layoutOptions.setFixedHeight (height);
}

void TaskDefaultWidget::updateBarColour()
{
    auto* task = getTypedTarget();
    auto* row = getContent();
    auto* bar = row != nullptr ? dynamic_cast<juce::Component*> (row->findChildByIdentifier ("progression", true, 10)) : nullptr;

    if (task == nullptr || bar == nullptr)
        return;

    constexpr int colourId = flox::FloxLookAndFeel::selectionColourId;

    if (task->status.isError())
    {
        // findColour alone could return a colour inherited from the look and feel, so the bar is
        // also asked whether it has a colour of its own.
        if (! bar->isColourSpecified (colourId) || bar->findColour (colourId) != failedBarColour())
        {
            bar->setColour (colourId, failedBarColour());
            bar->repaint();
        }
    }
    else if (bar->isColourSpecified (colourId))
    {
        // Without its own colour the bar falls back to the look and feel's, which is how a task
        // that leaves the error state loses the failure colour.
        bar->removeColour (colourId);
        bar->repaint();
    }
}

void TaskDefaultWidget::updateBarProgression()
{
    auto* task = getTypedTarget();
    // A failed task shows 1.0 whatever its progression, so one that stopped at 0.4 has its whole
    // bar in the failure colour; once the error is gone the real progression returns.
    const double shown = task == nullptr ? 0.0 : (task->status.isError() ? 1.0 : (double) task->progression.getValue());

    if ((double) barProgression.getValue() != shown)
        barProgression.setValue (shown);
}

void TaskDefaultWidget::resized()
{
    DesignedValueWidget::resized();

    // Wrapping depends on the width alone, so a changed height needs no new count.
    if (isInitialized() && getWidth() != widthOfLastHeight)
        updateHeight();
}

int TaskDefaultWidget::countShownLines (const juce::String& text, const juce::Font& font, int width)
{
    const auto ownLines = juce::StringArray::fromLines (text).size();

    // Before the first layout the label may have no width to wrap in, so just the text's own line
    // breaks count.
    if (width <= 0 || text.isEmpty())
        return ownLines;

    // Laid out as a label lays out a text of several lines: wrapped at word boundaries.
    juce::GlyphArrangement arrangement;
    arrangement.addJustifiedText (font, text, 0.0f, 0.0f, (float) width, juce::Justification::left);
    // Glyphs on one shown line share a baseline, so the distinct baselines give the number of
    // lines. Two own lines of which the first wraps once give 3 baselines.
    std::set<float> baselines;

    for (int i = 0; i < arrangement.getNumGlyphs(); ++i)
        baselines.insert (arrangement.getGlyph (i).getBaselineY());

    // The result never drops below the text's own lines, even where a blank line adds no baseline.
    return std::max (ownLines, (int) baselines.size());
}

//==============================================================================
TaskDefaultWidgetClass::TaskDefaultWidgetClass()
    : CppClassOf ({ "DesignedValueWidget(Task)", false,
                    { { "floxSourceCode", TaskDefaultWidgetFloxSource },
                      { "floxSourceCodeOrigin", "\"Applications/PalvoLauncher/TaskDefaultWidget.flox\"" } },
                    { ZEK_VARIABLE (TaskDefaultWidget, title, "String", true),
                      ZEK_VARIABLE (TaskDefaultWidget, barProgression, "Percentage", true) } })
{
}

} // namespace launcher
