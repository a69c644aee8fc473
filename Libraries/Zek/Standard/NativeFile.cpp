/*
 * Keeps one path on the local machine and passes every later change of it, whether from the
 * dialog, a State or another object, through setFile(), which ignores a path equal to the stored
 * one. browse() takes its choice from a process-wide chooser pointer that ScopedChooser swaps and
 * puts back; while the pointer is null, one shared JUCE dialog serves. The State form is the full
 * path text, which load() turns back into a file through makeFileFromPath().
 */
#include "Zek/Standard/NativeFile.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Standard/FileFunctions.h"
#include "Zek/Standard/native/NativePaths.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace zek
{

namespace
{
    /** The platform's own dialog, through JUCE: no file pattern, the native dialog, no parent window. */
    class JuceFileChooser : public NativeFile::Chooser
    {
    public:
        bool choose (const juce::String& title, const juce::File& initialFile,
                     bool chooseDirectory, juce::File& result) override
        {
            juce::FileChooser chooser (title, initialFile, juce::String(), true, false, nullptr);
            const bool confirmed = chooseDirectory ? chooser.browseForDirectory()
                                                   : chooser.browseForFileToOpen();

            // Written on confirmation only, so after a cancel the caller's file still holds what
            // it held before.
            if (confirmed)
                result = chooser.getResult();

            return confirmed;
        }
    };

    // Null means the JUCE chooser. Set only by ScopedChooser (in tests, which have no display).
    std::atomic<NativeFile::Chooser*> chooserOverride { nullptr };
}

//==============================================================================
bool NativeFile::SubNativeFileExistsFunction::exists (const juce::String& name) const
{
    return directory.getChildFile (name).exists();
}

// Scopes must end in the reverse order of their creation, since each puts back the pointer it
// found. If A ended before a later B, B would put A's chooser back after A's scope was over.
NativeFile::ScopedChooser::ScopedChooser (Chooser& chooserToUse)
    : previous (chooserOverride.exchange (&chooserToUse))
{
}

NativeFile::ScopedChooser::~ScopedChooser()
{
    chooserOverride.store (previous);
}

NativeFile::Chooser& NativeFile::getChooser()
{
    if (auto* chooser = chooserOverride.load())
        return *chooser;

    static JuceFileChooser juceChooser;
    return juceChooser;
}

//==============================================================================
void NativeFile::setFile (const juce::File& newFile, Notify notify)
{
    // On Windows a path that differs only in case counts as equal: with "C:\Data" stored, setting
    // "c:\data" keeps the old spelling and signals nothing.
    if (native::arePathsEqual (file.getFullPathName(), newFile.getFullPathName()))
        return;

    file = newFile;

    // Comes after the assignment, so whoever reacts to the change already reads the new path.
    if (notify == Notify::yes)
        changed();
}

bool NativeFile::browse()
{
    juce::File chosen;

    if (! getChooser().choose ("Select a file", file, false, chosen))
        return false;

    setFile (chosen, Notify::yes);
    return true;
}

juce::String NativeFile::getNonexistentChildFileName (const juce::String& wantedName, const juce::String& extension) const
{
    return zek::getNonexistentChildFileName (file, wantedName, extension);
}

//==============================================================================
bool NativeFile::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* targetFile = dynamic_cast<NativeFile*> (&target);

    if (targetFile == nullptr)
        return false;

    targetFile->setFile (file, Notify::yes);
    return true;
}

bool NativeFile::equals (const Object& other) const
{
    // The cast accepts subclasses too, so a file and a directory object with the same path are
    // equal.
    auto* otherFile = dynamic_cast<const NativeFile*> (&other);
    return otherFile != nullptr
        && native::arePathsEqual (file.getFullPathName(), otherFile->file.getFullPathName());
}

juce::String NativeFile::toString() const
{
    return file.getFullPathName();
}

void NativeFile::exportTo (ObjectExporter& exporter) const
{
    exporter.writeString (file.getFullPathName());
}

bool NativeFile::load (ObjectImporter& importer)
{
    juce::String path;

    if (! importer.readString (path))
        return false;

    // Loading the path already held succeeds without signalling a change.
    setFile (makeFileFromPath (path), Notify::yes);
    return true;
}

juce::File NativeFile::makeFileFromPath (const juce::String& path)
{
    // juce::File asserts on a relative path and would resolve it against nothing useful; the empty
    // path is the empty file, and a relative one (from a hand-written State) is taken from the
    // current directory rather than from the root.
    if (path.isEmpty())
        return {};

    if (juce::File::isAbsolutePath (path))
        return juce::File (path);

    // With "/home/work" as the current directory, "takes/a.wav" becomes "/home/work/takes/a.wav".
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

//==============================================================================
NativeFileClass::NativeFileClass()
    : CppClassOf ({ "Object", false })
{
}

} // namespace zek
