#pragma once

#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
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
    machine's line whole. While the task's status is an error (it failed, or gave up waiting for an
    answer) its bar is red (failedBarColour), so that no failure looks like success. The layout is the description "TaskDefaultWidget.flox" of this folder,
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

    /** The row's height for a status message of one line; each further line adds twice its
        height, since the name above stretches with the message. */
    static constexpr int rowHeight = 60;

    /** The colour of the bar of a task whose status is an error. */
    static juce::Colour failedBarColour()       { return juce::Colour (0xffd32f2f); }

    /** The built content, then its title, its height and its bar's colour. */
    void initializeContent() override;
    /** The task's name or status changed: the title, or the height and the bar's colour, follow. */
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

    int widthOfLastHeight = -1;
};

/** The meta-class "TaskDefaultWidget": base "DesignedValueWidget(Task)", concrete; the attributes
    "floxSourceCode" and "floxSourceCodeOrigin"; the variable title (String, read-only). */
class TaskDefaultWidgetClass : public zek::CppClassOf<TaskDefaultWidget, TaskDefaultWidgetClass>
{
public:
    TaskDefaultWidgetClass();
};

} // namespace launcher
