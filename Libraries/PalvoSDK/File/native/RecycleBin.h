#pragma once

#include <juce_core/juce_core.h>

namespace palvo::native
{

/** Moves path (a file, or a folder with everything in it) to the user's recycle bin, from which the
    desktop's file manager can put it back: on Linux the freedesktop.org trash of its volume (the
    home trash, or the volume's own ".Trash-<uid>"), with its ".trashinfo" record. False, with the
    system's reason in error, when the volume has no trash (a tmpfs, a system mount) or the move
    failed: nothing is deleted then. Any thread. */
bool moveToRecycleBin (const juce::File& path, juce::String& error);

/** The recycle bin of the user's home volume ("~/.local/share/Trash", with its "files" and "info"),
    as the process saw the user's home when it started. */
juce::File getHomeRecycleBin();

} // namespace palvo::native
