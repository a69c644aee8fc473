#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/Widget.h"

namespace flox
{

//==============================================================================
/** "Fit to default size": sets the widget's size to its computed default size, in a transaction of
    that name on its bounds. Message thread only. */
class FitToDefaultSizeWidgetCommand : public Command<Widget>
{
public:
    FitToDefaultSizeWidgetCommand() = default;
    explicit FitToDefaultSizeWidgetCommand (Widget* widget) : Command (widget) {}

    juce::String getCaption() override      { return "Fit to default size"; }

protected:
    void execute (zek::ExecutionContext& context) override;
};

/** The meta-class "FitToDefaultSizeWidgetCommand": base "Command(Widget)". */
class FitToDefaultSizeWidgetCommandClass : public zek::CppClassOf<FitToDefaultSizeWidgetCommand, FitToDefaultSizeWidgetCommandClass>
{
public:
    FitToDefaultSizeWidgetCommandClass() : CppClassOf ({ "Command(Widget)" }) {}
};

} // namespace flox
