/*
 * Serves both the cut and the copy entry with one class: the cut flag picks the caption, the text
 * of the execution section and the mode handed to the clipboard. The test made in updateState is
 * repeated in execute, which does not rely on enabled.
 */
#include "Flox/Command/CutOrCopySelectionCommand.h"

#include "Flox/Command/ObjectClipboard.h"
#include "Zek/Core/ExecutionContext.h"

namespace flox
{

CutOrCopySelectionCommand::CutOrCopySelectionCommand()
{
    cut.setParent (this);
}

CutOrCopySelectionCommand::CutOrCopySelectionCommand (zek::ObjectSelection* initialTarget, bool shouldCut)
    : Command (initialTarget)
{
    cut.setParent (this);
    // Notify::no because this sets the starting value and is not a change to report.
    cut.setValue (shouldCut, zek::Notify::no);
}

juce::String CutOrCopySelectionCommand::getCaption()
{
    return cut.getValue() ? "Cut" : "Copy";
}

void CutOrCopySelectionCommand::updateState()
{
    auto* selection = getTypedTarget();
    enabled.setValue (selection != nullptr && ! selection->isEmpty(), zek::Notify::yes);
}

void CutOrCopySelectionCommand::execute (zek::ExecutionContext& context)
{
    auto* selection = getTypedTarget();
    // Opened before the test below, so a missing target still gives a section, "Copy <Empty
    // selection>", while the clipboard stays as it was.
    const zek::ScopedExecutionSection section (context, getCaption() + " "
                                                   + (selection != nullptr ? selection->getDescription()
                                                                           : juce::String ("<Empty selection>")));

    if (selection != nullptr && ! selection->isEmpty())
        ObjectClipboard::getInstance().setSelection (*selection, cut.getValue());
}

CutOrCopySelectionCommandClass::CutOrCopySelectionCommandClass()
    : CppClassOf ({ "Command(ObjectSelection)", false, {},
                    { ZEK_VARIABLE (CutOrCopySelectionCommand, cut, "Boolean", false) } })
{
}

} // namespace flox
