// The recycle bin through GIO: g_file_trash follows the freedesktop.org trash standard (the
// ".trashinfo" record beside the file that lets file managers restore it), which JUCE's own
// moveToTrash does not, and refuses volumes that have no trash instead of deleting.

#include "PalvoSDK/File/native/RecycleBin.h"

#include <gio/gio.h>

namespace palvo::native
{

namespace
{
    /** GLib reads the user's home and data folders once, at their first use, and keeps them: asked
        as the program starts, they are the user's the program started as, whatever changes the
        environment later (tests give each case a home folder of its own). */
    const bool glibFoldersRead = []
    {
        g_get_home_dir();
        g_get_user_data_dir();
        return true;
    }();
}

bool moveToRecycleBin (const juce::File& path, juce::String& error)
{
    juce::ignoreUnused (glibFoldersRead);

    GFile* file = g_file_new_for_path (path.getFullPathName().toRawUTF8());
    GError* failure = nullptr;
    const auto moved = g_file_trash (file, nullptr, &failure) != FALSE;

    if (failure != nullptr)
    {
        error = juce::String::fromUTF8 (failure->message);
        g_error_free (failure);
    }

    g_object_unref (file);
    return moved;
}

juce::File getHomeRecycleBin()
{
    return juce::File (juce::String::fromUTF8 (g_get_user_data_dir())).getChildFile ("Trash");
}

} // namespace palvo::native
