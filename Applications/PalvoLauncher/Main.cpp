/*
 * Limits malloc's arenas before JUCE can start any thread, then hands JUCE's main the factory that
 * wraps the launcher program in an application.
 */
#include "PalvoLauncherProgram.h"

#include "Zek/Application/Application.h"

namespace
{
    juce::JUCEApplicationBase* makeLauncherApplication()
    {
        return zek::createApplication (std::make_unique<launcher::PalvoLauncherProgram>());
    }
}

int main (int argc, char* argv[])
{
    launcher::PalvoLauncherProgram::limitAllocationArenas();
    juce::JUCEApplicationBase::createInstance = &makeLauncherApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
