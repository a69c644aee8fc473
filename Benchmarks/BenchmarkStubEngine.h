#pragma once

// The engine the launcher benchmarks start and restart: a shell script that only sleeps, as the current
// version of an install folder.

#include "Launcher/ProgramLauncher.h"
#include "Zek/Core/ExecutionContext.h"

#include <juce_core/juce_core.h>

namespace zek::benchmarks
{

/** Lays out folder as an install with one stable version whose current engine is a stub named name
    that sleeps for a minute; returns the stub's file. */
inline juce::File makeStubEngineInstall (const juce::File& folder, const juce::String& name)
{
    folder.getChildFile ("stable").createDirectory();
    folder.getChildFile ("stable/Palvo-9.1-9.1.8.abcdef.zip").replaceWithText ({});
    const auto stub = folder.getChildFile ("current").getChildFile (name);
    stub.getParentDirectory().createDirectory();
    stub.replaceWithText ("#!/bin/sh\nsleep 60\n", false, false, "\n");
    stub.setExecutePermission (true);
    return stub;
}

/** Points the launcher's settings at that install and makes its version current, restarted when the
    engine ends. */
inline void makeStubEngineCurrent (::launcher::ProgramLauncher& programLauncher, const juce::File& folder, const juce::String& name)
{
    ExecutionContext context;
    programLauncher.settings.folder.setFile (folder);
    programLauncher.settings.executableName.set (name);
    programLauncher.settings.autoRestartCurrentVersion.setValue (true);
    programLauncher.update (context);
    programLauncher.currentVersion.set (programLauncher.availableVersions.getFirstVersion(), true);
}

} // namespace zek::benchmarks
