#pragma once

#include "Zek/Atomic/AtomicValue.h"
#include "Zek/Core/Class.h"

#include <juce_core/juce_core.h>

namespace zek
{

//==============================================================================
/**
    A path on the local machine, held as a juce::File. Its State form is a bare string (the full path).

    Paths compare by the platform's rule: without regard to case on Windows, exactly elsewhere (two
    paths that differ only in case name two files on Linux).
*/
class NativeFile : public Object
{
public:
    /** The empty path. */
    NativeFile() = default;
    explicit NativeFile (const juce::File& initialFile) : file (initialFile) {}

    //==============================================================================
    /** Tells whether something of a name exists, for the unique-name search. */
    class SubFileExistsFunction
    {
    public:
        virtual ~SubFileExistsFunction() = default;
        /** True when something of that name exists. */
        virtual bool exists (const juce::String& name) const = 0;
    };

    /** Over a directory: the child of that name exists. */
    class SubNativeFileExistsFunction : public SubFileExistsFunction
    {
    public:
        explicit SubNativeFileExistsFunction (const juce::File& directoryToLookIn) : directory (directoryToLookIn) {}
        bool exists (const juce::String& name) const override;

    private:
        juce::File directory;
    };

    //==============================================================================
    /**
        The dialog that browse() shows. The default one is JUCE's native file chooser; tests (which
        have no display) put a substitute in place with ScopedChooser.
    */
    class Chooser
    {
    public:
        virtual ~Chooser() = default;
        /** Lets the user pick a file (or a directory, when chooseDirectory) to open, starting at
            initialFile. True and the choice in result when the user confirms; false on cancel. */
        virtual bool choose (const juce::String& title, const juce::File& initialFile,
                             bool chooseDirectory, juce::File& result) = 0;
    };

    /** Puts a chooser in place for its lifetime (process-wide; the previous one comes back after). */
    class ScopedChooser
    {
    public:
        explicit ScopedChooser (Chooser& chooserToUse);
        ~ScopedChooser();

        ScopedChooser (const ScopedChooser&) = delete;
        ScopedChooser& operator= (const ScopedChooser&) = delete;

    private:
        Chooser* previous;
    };

    //==============================================================================
    /** A copy of the stored file. */
    juce::File getFile() const                      { return file; }
    /** Stores the file when it differs from the stored one (full paths compared by the platform's
        rule) and then, when notify is yes, signals one change; otherwise nothing. */
    void setFile (const juce::File& newFile, Notify notify = Notify::yes);

    /** Opens the chooser titled "Select a file" at the current file; on confirmation stores the
        choice (notifying) and gives true; on cancel changes nothing and gives false. */
    virtual bool browse();

    /** A name for a new file in this directory: see zek::getNonexistentChildFileName. */
    juce::String getNonexistentChildFileName (const juce::String& wantedName, const juce::String& extension) const;

    //==============================================================================
    /** Sets the target's file (notifying); false for a target that is not a file. */
    bool copyTo (Object& target) const override;
    /** The full paths are equal (platform rule). */
    bool equals (const Object& other) const override;
    /** The full path. */
    juce::String toString() const override;
    /** Writes the full path as a string State. */
    void exportTo (ObjectExporter& exporter) const override;
    /** Reads a string State as a path and sets it (notifying); a wrong type fails through the importer. */
    bool load (ObjectImporter& importer) override;

protected:
    /** The chooser in place (the JUCE one unless a ScopedChooser is alive). */
    static Chooser& getChooser();

    /** The file of a path read from State: the empty path gives the empty file, a relative one is
        taken from the current directory (juce::File only holds absolute paths). */
    static juce::File makeFileFromPath (const juce::String& path);

private:
    juce::File file;
};

/** The meta-class "NativeFile": base "Object", no attributes, no variables. */
class NativeFileClass : public CppClassOf<NativeFile, NativeFileClass>
{
public:
    NativeFileClass();
};

} // namespace zek
