#include "Zek/Core/StandardOutputExecutionContextView.h"

#include "Zek/Core/DebugOutput.h"

#include <iostream>

namespace zek
{

StandardOutputExecutionContextView::StandardOutputExecutionContextView()
    : output (std::cout)
{
}

StandardOutputExecutionContextView::StandardOutputExecutionContextView (std::ostream& o)
    : output (o)
{
}

StandardOutputExecutionContextView::~StandardOutputExecutionContextView()
{
    if (unfinishedDebugLine.isNotEmpty())
        writeToDebugOutput (unfinishedDebugLine);
}

void StandardOutputExecutionContextView::write (const juce::String& text)
{
    // The debug output is line-based and shared by every thread: it gets one message per finished
    // line, never the fragments (indentation, a late section time) that make up a line here.
    // Written to std::cout in a terminal where the debug output is that terminal too, each line
    // would show twice: the debug copy is left out then.
    if (&output == &std::cout && debugOutputRepeatsStandardOutput())
    {
        output << text.toRawUTF8();
        return;
    }

    unfinishedDebugLine << text;

    for (int end = unfinishedDebugLine.indexOf ("\r\n"); end >= 0; end = unfinishedDebugLine.indexOf ("\r\n"))
    {
        writeToDebugOutput (unfinishedDebugLine.substring (0, end));
        unfinishedDebugLine = unfinishedDebugLine.substring (end + 2);
    }

    output << text.toRawUTF8();
}

void StandardOutputExecutionContextView::flush()
{
    output.flush();
}

} // namespace zek
