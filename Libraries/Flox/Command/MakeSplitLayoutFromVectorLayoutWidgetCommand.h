#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/Widget.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

//==============================================================================
/**
    "New <orientation> group": splits the vector layout that holds its target widget. The nearest
    vector layout V above the widget lets the widget go; a new split layout of the command's
    orientation takes V's place in V's holder (an owned pointer, or an owned vector at V's index with
    a unique name), with V first and, second, a new tabbed layout holding the widget (on V's tab side
    when V is a tabbed layout).

    Nothing without a target, without a vector layout above it, when the widget cannot leave what
    holds it, or when V's holder is neither an owned pointer nor an owned vector: nothing is moved
    then. No transaction.

    Variables, after those of ObjectCommand: orientation (Orientation, vertical). Message thread only.
*/
class MakeSplitLayoutFromVectorLayoutWidgetCommand : public Command<Widget>
{
public:
    MakeSplitLayoutFromVectorLayoutWidgetCommand();
    MakeSplitLayoutFromVectorLayoutWidgetCommand (Widget* widget, int orientationValue);
    ~MakeSplitLayoutFromVectorLayoutWidgetCommand() override;

    /** "New " + the element name of orientation + " group". */
    juce::String getCaption() override;

    zek::Orientation orientation;

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "MakeSplitLayoutFromVectorLayoutWidgetCommand": base "Command(Widget)", variable
    orientation. */
class MakeSplitLayoutFromVectorLayoutWidgetCommandClass
    : public zek::CppClassOf<MakeSplitLayoutFromVectorLayoutWidgetCommand, MakeSplitLayoutFromVectorLayoutWidgetCommandClass>
{
public:
    MakeSplitLayoutFromVectorLayoutWidgetCommandClass();
};

} // namespace flox
