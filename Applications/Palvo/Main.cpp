/*
 * Reads the command line into options and lets JUCE start the engine program with them. The
 * options sit in a file-level variable because JUCE's factory pointer takes a function without
 * arguments, so they must be filled in before JUCE's main runs and calls it.
 */
#include "PalvoEngineProgram.h"

#include "Zek/Application/Application.h"

#include <iostream>

namespace
{
    palvo::PalvoEngineProgram::Options programOptions;

    juce::JUCEApplicationBase* makeEngineApplication()
    {
        return zek::createApplication (std::make_unique<palvo::PalvoEngineProgram> (programOptions));
    }
}

int main (int argc, char* argv[])
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    // A command line that cannot be run ends here, before the program writes anything.
    juce::String error;

    if (! palvo::PalvoEngineProgram::parseCommandLine (arguments, programOptions, error))
    {
        std::cerr << palvo::PalvoEngineProgram::programName << ": " << error << "\n"
                  << "usage: Palvo [project] [--address IPv4] [--port 1-65535]" << std::endl;
        // Distinct from the 0 and 1 that the program's stop returns.
        return 2;
    }

    juce::JUCEApplicationBase::createInstance = &makeEngineApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
