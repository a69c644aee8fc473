#include "Zek/Core/TextExecutionContextView.h"

namespace zek
{

TextExecutionContextView::TextExecutionContextView()
    : lineCounts (1, 0)
{
}

double TextExecutionContextView::getMillisecondCounter() const
{
    return juce::Time::getMillisecondCounterHiRes();
}

void TextExecutionContextView::enterSection (const juce::String& name)
{
    sectionNames.push_back (name);
    writeLine (name);
    ++depth;
    lineCounts.push_back (0);
    startTimes.push_back (getMillisecondCounter());
}

void TextExecutionContextView::leaveSection()
{
    // A leave without its enter is the caller's mistake; the stacks stay as they are.
    jassert (! startTimes.empty());

    if (startTimes.empty())
        return;

    --depth;
    const auto elapsed = juce::String (getMillisecondCounter() - startTimes.back());
    const auto name = sectionNames.back();

    if (lineCounts.back() == 0)
    {
        write (" (" + elapsed + " ms)");
        flush();
    }
    else
    {
        // Indented at the enclosing level (depth is already one less); the enclosing section has
        // counted this section's own line, so it too ends with a "Done" line.
        writeLine (name.isNotEmpty() ? "Done " + name + " (" + elapsed + " ms)"
                                     : "Done (" + elapsed + " ms)");
    }

    sectionNames.pop_back();
    startTimes.pop_back();
    lineCounts.pop_back();
}

void TextExecutionContextView::asked (const juce::String& question, const juce::String& answer, bool canceled)
{
    writeLine ("Asked: " + question + " => " + (canceled ? juce::String ("Canceled") : answer));
}

void TextExecutionContextView::warning (const juce::String& text)       { writeLine ("Warning: " + text); }
void TextExecutionContextView::error (const juce::String& text)         { writeLine ("Error: " + text); }
void TextExecutionContextView::information (const juce::String& text)   { writeLine ("Information: " + text); }

void TextExecutionContextView::writeLine (const juce::String& text)
{
    closeLine();
    ++lineCounts.back();

    for (juce::int64 i = 0; i < depth; ++i)
        write ("  ");

    write (text.replace ("\n", "\r\n"));
    flush();
    lineOpen = true;
}

void TextExecutionContextView::closeLine()
{
    if (lineOpen)
    {
        write ("\r\n");
        lineOpen = false;
    }
}

} // namespace zek
