/*
 * Turns a command-line text into an argument list.
 */
#include "Launcher/native/EngineProcess.h"

namespace launcher
{

juce::StringArray splitCommandLineArguments (const juce::String& arguments)
{
    juce::StringArray tokens;
    tokens.addTokens (arguments, " \t\r\n", "\"");

    juce::StringArray result;

    // Repeated spaces give empty tokens, dropped here; a quoted "" survives as an empty argument.
    for (auto& token : tokens)
        if (token.isNotEmpty())
            result.add (token.unquoted());

    return result;
}

} // namespace launcher
