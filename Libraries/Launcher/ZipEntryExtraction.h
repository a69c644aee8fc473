#pragma once

#include "Zek/Application/SoftwareVersion.h"

#include <juce_core/juce_core.h>

namespace launcher
{

//==============================================================================
/*
    Extraction of archive entries and the checks on names that come from outside (archives,
    install file names, remote calls): nothing they name may land outside its folder.
*/

/** Whether text holds well-formed UTF-8 (names from archives and peers may hold any bytes). */
bool isWellFormedText (const juce::String& text);

/** A name usable as one file or folder name: well-formed, not empty, not "." or "..", no "/" or "\", no ":"
    and no control character. */
bool isSafePathComponent (const juce::String& name);

/** A relative path ("/" or "\" between its parts) whose every part is a safe path component (a
    trailing separator is allowed, as archives name their folders). */
bool isSafeRelativePath (const juce::String& path);

/** True when every text of the version (program, branch, commit, platform) is empty or a safe path
    component, so that names built from it stay inside their folder. */
bool isSafeVersionForPaths (const zek::SoftwareVersion& version);

/** Extracts entry index of zip into destination, replacing an existing file. With stripRootFolder
    the entry's first folder is left out of its path (an entry that is only that folder is
    skipped; a file outside any folder keeps its name). Refused, writing nothing: an absolute
    entry, one that climbs out with "..", one whose path passes through a symbolic link, and a
    symbolic link that points outside destination. A file stored with an execute permission gets
    it back. extracted is the path written (none for a skipped entry). */
juce::Result extractZipEntry (juce::ZipFile& zip, int index, const juce::File& destination,
                              bool stripRootFolder, juce::File& extracted);

} // namespace launcher
