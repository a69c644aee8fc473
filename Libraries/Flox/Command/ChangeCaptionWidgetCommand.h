#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/Widget.h"

namespace flox
{

//==============================================================================
/**
    "Change Caption": asks for a new caption ("Enter a new caption", the current caption offered)
    and sets the widget's caption to the answer in a transaction of that name. A cancelled question,
    or a context that cannot ask, changes nothing. Message thread only.
*/
class ChangeCaptionWidgetCommand : public Command<Widget>
{
public:
    ChangeCaptionWidgetCommand() = default;
    explicit ChangeCaptionWidgetCommand (Widget* widget) : Command (widget) {}

    juce::String getCaption() override      { return "Change Caption"; }

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "ChangeCaptionWidgetCommand": base "Command(Widget)". */
class ChangeCaptionWidgetCommandClass : public zek::CppClassOf<ChangeCaptionWidgetCommand, ChangeCaptionWidgetCommandClass>
{
public:
    ChangeCaptionWidgetCommandClass() : CppClassOf ({ "Command(Widget)" }) {}
};

} // namespace flox
