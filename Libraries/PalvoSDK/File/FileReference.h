#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Core/Hook.h"
#include "Zek/Core/TemplateGeneratedClass.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class File;

//==============================================================================
/**
    A reference to a file of the data tree, stored as its path: `path` (String), `reload` (Trigger)
    and `file` (weak pointer to the File it resolves to). Setting the file keeps the reference
    registered as a user of its current file only. The generator "FileReference" makes
    FileReference(C) for the class C of content the file must provide. Used on one thread at a time.
*/
class FileReference : public zek::Object
{
public:
    FileReference();
    ~FileReference() override;

    zek::StringObject path;
    zek::Trigger reload;
    zek::WeakPointer<File> file;

    const juce::String& getPath() const             { return path.get(); }
    /** The file name part of the path: after its last "/" or "\". */
    juce::String getFileName() const;

    /** The file, resolving the path first (through the data tree's lookup) when asked and unset. */
    File* getFile (bool resolve);
    /** Designates file (or none): the path follows it (its data-tree path, else its native path),
        and the reference leaves its old file's users and joins the new file's. */
    void setFile (File* newFile);
    /** Designates a path; the file is resolved again on the next getFile (true). */
    void setPath (const juce::String& newPath);
    /** Empty path, no file. */
    void clear();

    /** Keeps the reference the one graphics user of the document it now designates: when the file
        (resolved) is not the document it last registered with, it leaves that one's graphics users
        and joins the new one's. The rendering service calls it each frame on its session's project. */
    void updateGraphicsUser();

    /** The class of content the reference's class asks for ("fileContent"), else Object. */
    zek::Class* getContentClass();

    /** How a path becomes a file of the data tree (installed by the data tree). */
    static zek::Hook<File* (FileReference&, const juce::String&)> fileLookup;

    static zek::Class* getStaticClass() noexcept;

private:
    zek::WeakPointer<File> graphicsUserDocument;    // the document updateGraphicsUser registered with
};

/** The meta-class "FileReference" (base "Object", friendly name "File Selector"). */
class FileReferenceClass : public zek::CppClassOf<FileReference, FileReferenceClass>
{ public: FileReferenceClass(); };

/** The generator "FileReference": one parameter "fileContent" (any class); FileReference(C) is a
    concrete FileReference named "<C> File Selector". */
class FileReferenceClassGenerator : public zek::DescribedTemplateClassGenerator
{
public:
    FileReferenceClassGenerator();
};

} // namespace palvo
