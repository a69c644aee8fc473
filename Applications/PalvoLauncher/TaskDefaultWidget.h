#pragma once

#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/Task.h"

namespace launcher
{

//==============================================================================
/**
    The row of one task in the console's task lists, and the default widget of every task: a
    60-pixel band tinted light grey whose whole width is the task's progression bar, with the
    task's status icon, its name in bold (after its machine's name) and its status message drawn
    over the bar; the band grows for every further line of the message, counting the lines that
    a long one wraps into at the row's width, so that a failure over several machines shows every
    machine's line whole. While the task's status is an error (it failed, was refused, or gave up
    waiting for an answer) its bar is red (failedBarColour) and full, whatever progression the task
    reached (a launcher's task that failed at its start, mirrored, stays at 0): no failure looks like
    success, nor like a task still to come. The bar shows barProgression, which follows the task;
    the task itself is never changed. The layout is the description "TaskDefaultWidget.flox" of this folder,
    compiled in as the class attribute "floxSourceCode"; the row follows the task's changes
    through the widgets it binds. Message thread only.
*/
class TaskDefaultWidget : public flox::DesignedValueWidget<zek::Task>
{
public:
    TaskDefaultWidget();
    ~TaskDefaultWidget() override;

    /** The row's name line: the task's name after the name of the machine whose launcher runs it
        ("alpha: Write received ..."), or the name alone for a task of the console itself. */
    zek::StringObject title;
    /** What the bar shows: the task's progression, or 1 while its status is an error. */
    zek::Percentage barProgression;

    /** The row's height for a status message of one line; each further line adds twice its
        height, since the name above stretches with the message. */
    static constexpr int rowHeight = 60;

    /** The colour of the bar of a task whose status is an error. */
    static juce::Colour failedBarColour()       { return juce::Colour (0xffd32f2f); }

    /** The built content, then its title, its height and its bar's colour. */
    void initializeContent() override;
    /** The task's name, progression or status changed: the title, or the height, the bar and its
        colour, follow. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    /** The base layout, then the height again when the width changed: lines wrap at the width. */
    void resized() override;

    /** The lines that text takes in font when its lines wrap at width, as a label of several lines
        draws it: at least its own lines; those alone for a width of 0 or less. */
    static int countShownLines (const juce::String& text, const juce::Font& font, int width);

    /** The host name of the launcher that holds task (its nearest ProgramLauncher owner), or empty. */
    static juce::String findMachineName (zek::Task& task);

private:
    void updateTitle();
    void updateHeight();
    void updateBarColour();
    void updateBarProgression();

    int widthOfLastHeight = -1;
};

/** The meta-class "TaskDefaultWidget": base "DesignedValueWidget(Task)", concrete; the attributes
    "floxSourceCode" and "floxSourceCodeOrigin"; the variables title (String, read-only) and
    barProgression (Percentage, read-only). */
class TaskDefaultWidgetClass : public zek::CppClassOf<TaskDefaultWidget, TaskDefaultWidgetClass>
{
public:
    TaskDefaultWidgetClass();
};

} // namespace launcher
