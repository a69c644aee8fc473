/*
 * Turns the process's arguments, read as UTF-8, into one runTool call and its result into the exit
 * code; the object model is set up before the program exists and torn down only after the
 * program's scope has closed.
 */
#include "LauncherTool.h"

#include "Launcher/LauncherLibrary.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"

#include <iostream>

int main (int argc, char* argv[])
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::CharPointer_UTF8 (argv[i]));

    zek::initializeObjectModel().addLibrary (std::make_unique<launcher::LauncherLibrary>());
    int result = 0;

    {
        zek::Program program ("PalvoLauncherTool");
        result = launcher::tool::runTool (program, arguments, std::cout);
    }

    if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
    {
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("Launcher");
    }

    zek::shutdownObjectModel();
    return result;
}
