#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace launcher
{

/** Starts arguments[0] with the arguments as a process of its own session that inherits nothing of
    the launcher beyond the standard streams (no sockets, no files), with every signal at its default
    disposition and none blocked. searchPath looks a bare program name up in PATH. Returns an empty
    text and the process id on success, else the system's message. The caller collects the process. */
juce::String spawnDetachedProcess (const std::vector<std::string>& arguments, bool searchPath, int& processId);

} // namespace launcher
