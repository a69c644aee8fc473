#pragma once

#include "Zek/Application/Program.h"

#include <ostream>

namespace launcher::tool
{

/** The usage text of the tool, one command a line. */
juce::String getUsage();

/**
    Runs one command of the operators' command-line client (see getUsage):

    - list [--address IP] [--port N] [--seconds S]: listens for launchers' presence records for S
      seconds (3 by default) on the UDP port (777 by default) of the address (0.0.0.0 by default)
      and prints one line per launcher heard: its host name, the address to connect to (the
      record's source address and port) and its software version.
    - show HOST:PORT: connects, waits for the mirror of the launcher's space and prints the launcher
      and application states and the mirrored ProgramLauncher as State text.
    - one command per remote call (install, start, stop, uninstall, push-configurations,
      clear-configurations, clear-launcher-configuration, custom, reboot, shutdown), each followed
      by HOST:PORT and its own arguments: sends the call and prints its answer. Where the launcher
      answers success and leaves the work to a task of its own, the tool follows that task in the
      mirror and prints its outcome instead: install until the version is listed, start of a
      version that is not the current one until it is extracted and started, push-configurations
      until unzipped, custom until the command has started. A failed task gives "error: ", the
      launcher's host name, ": ", the task's name, ": " and its reason, and the result 1.

    Options of the commands that connect: --timeout S, the seconds to wait for the connection (10
    by default); the answer of a call is awaited up to 60 s.

    The object model with the library "Launcher" must be loaded, and program must be the process's
    program: the tool adds its own service to it for the time of the command. Output goes to out;
    the result is 0 when the command succeeded (a call answered without error), 1 when it failed,
    2 for a wrong command line.
*/
int runTool (zek::Program& program, const juce::StringArray& arguments, std::ostream& out);

} // namespace launcher::tool
