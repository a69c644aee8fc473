#pragma once

#include <juce_core/juce_core.h>

namespace zek::native
{

/** Reads the raw firmware (SMBIOS) structure table into table. False when the system does not give
    it (not readable by this user, missing, empty or larger than maxSize). Any thread. */
bool readFirmwareTable (juce::MemoryBlock& table, size_t maxSize);

/** Reads a whole file into data, refusing (false, data unchanged) one that cannot be read, is
    empty or holds more than maxSize bytes. Reads to the end whatever size the file claims, as
    files of /sys and /proc claim none. */
bool readWholeFile (const char* path, juce::MemoryBlock& data, size_t maxSize);

/** The number of logical processors the system has configured (online or not); at least 1. */
int getNumConfiguredProcessors();

/** The NUMA node of a logical processor, or -1 when it cannot be read. */
int getNumaNodeOfProcessor (int processor);

/** A readable name of the operating system and its release ("Debian GNU/Linux 12 (bookworm)",
    else the kernel's name and release); "Linux" when nothing better is known. */
juce::String getOperatingSystemName();

} // namespace zek::native
