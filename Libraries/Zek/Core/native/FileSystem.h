#pragma once

#include <juce_core/juce_core.h>

namespace zek::native
{

/** Moves source onto target in one step: an existing target is replaced atomically, so that a reader
    finds either the old or the new file and never neither. Both must be on the same file system. False
    when the move fails; both files are then left as they were. */
bool replaceFile (const juce::File& source, const juce::File& target);

/** Gives an existing file a second name (a hard link). False where the file system has none, or when
    newName exists already. */
bool createHardLink (const juce::File& existing, const juce::File& newName);

/** Flushes a folder's entries (files created, renamed or removed in it) to storage. True where the
    system has nothing to flush. */
bool syncFolder (const juce::File& folder);

/** True when both existing files or folders lie on the same file system (so a file can be renamed
    from one to the other). False when either does not exist. */
bool areOnSameFileSystem (const juce::File& a, const juce::File& b);

/** Gives target the access permissions of source. False when either cannot be read or changed. */
bool copyPermissions (const juce::File& source, const juce::File& target);

/** True when the process's standard output and standard error are one and the same open file (the
    same terminal, pipe or file). */
bool standardOutputIsStandardError();

} // namespace zek::native
