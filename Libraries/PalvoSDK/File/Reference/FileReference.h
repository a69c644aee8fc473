#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/TemplateGeneratedClass.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class Document;
class Element;
class File;

//==============================================================================
/**
    A reference to a file of the data tree, stored as its path: `path` (String, what documents save),
    `reload` (Trigger: on the rendering service, reloads the file) and `file` (weak pointer to the File
    the path resolves to, hidden, not saved by documents). A reference loaded from a plain string
    State takes it as its path.

    The path resolves through the data root (DataRootDirectory::findFile) relative to the document
    that holds the reference: when the reference is attached, when its path is set on an attached
    reference, or when getFile (true) finds it unresolved; never while it is being loaded. On the
    rendering service a path that finds nothing gives a missing-file placeholder; elsewhere none.
    Its holder decides when it uses the file: updateUser registers it as a user of the file it now
    points at, updateGraphicsUser as a graphics user of that document; both follow the reference to
    its new target and are undone when it is destroyed.

    Used by the thread of the service that holds it; registrations made elsewhere than on the
    rendering service travel there as messages. The generator "FileReference" makes FileReference(C)
    for the class C of content the file must provide.
*/
class FileReference : public zek::Object
{
public:
    /** An empty path, no file. */
    FileReference();
    /** A reference of class cls to file: its path is the file's data-tree path. */
    FileReference (zek::Class* cls, File* file);
    /** Leaves the graphics users of its document and the users of its registered file. */
    ~FileReference() override;

    zek::StringObject path;
    zek::Trigger reload;
    zek::WeakPointer<File> file;

    const juce::String& getPath() const             { return path.get(); }
    /** The file name part of the path: after its last "/" or "\"; the whole path without either. */
    juce::String getFileName() const;

    /** The file; with resolve, a reference that is not being loaded and has a path resolves first
        when it has no file or only a missing-file placeholder. */
    File* getFile (bool resolve);
    /** Resolves the path to `file` through the data root, relative to the reference's document (on
        the rendering service: the document its rendering context shows). Empties `file` without a
        path, a current service, a data root, or for a class's default object. */
    void resolve();
    /** Takes path (notifying) and, when attached to a space, resolves it; else `file` is emptied. */
    void setPath (const juce::String& newPath);
    /** Takes file (notifying) and the path that the data root gives for it relative to the
        reference's document (a file of the same folder: its name). */
    void setFile (File* newFile);
    /** Takes the path the data root stores for a file of the machine, relative to the reference's
        document, as setPath. */
    void setNativeFile (const juce::File& nativePath);
    /** The path the data root stores for newFile relative to relativeTo (notifying). */
    void setPathFromFile (File* newFile, const zek::Object* relativeTo);
    /** An empty path and no file. */
    void clear();

    /** The resolved file's native path; else, with a path, the place the data root gives for it
        (errors to the current context); else empty. */
    juce::File getNativeFile();
    /** The content element of the document the reference resolves to, or null. */
    zek::Object* getDocumentContent();

    /** Makes the reference a user of the file it now points at only: it leaves the file it was
        registered with, when another, and joins the new one's users. Nothing when unchanged. */
    void updateUser();
    /** Leaves the users of the file it is registered with. */
    void unregisterUser();
    /** Keeps the reference the one graphics user of the document it now resolves to: it leaves the
        previous document's graphics users and joins the new one's. The rendering service calls it at
        each update on its session's project. */
    void updateGraphicsUser();
    /** The file the reference is registered with as a user, or null. */
    File* getRegisteredFile();

    /** The class of content the reference's class asks for ("fileContent"), else Object. */
    zek::Class* getContentClass();
    /** The document holding the reference: its parent when that is a document, else its nearest
        document ancestor; null when none. */
    Document* getEnclosingDocument() const;

    //==============================================================================
    juce::String toString() const override          { return path.get(); }
    /** Stores the path relative to the reference's document first (when it resolves and either the
        path is empty or a document holds it). */
    void exportTo (zek::ObjectExporter& exporter) const override;
    /** `file` is left out when default values are omitted (as documents are written). */
    void exportVariable (zek::ObjectExporter& exporter, int index) const override;
    /** A string State is the path; anything else loads as every object. */
    bool load (zek::ObjectImporter& importer) override;
    /** A new path (not while loading) resolves; `reload` on the rendering service reloads the file. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Then resolves when the file does not. */
    void attachVariables() override;
    /** `file` is hidden. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool areChangesAtomic() const override          { return true; }

    static zek::Class* getStaticClass() noexcept;

private:
    zek::WeakPointer<File> registeredFile;          // the file updateUser registered with
    zek::WeakPointer<File> graphicsUserDocument;    // the document updateGraphicsUser registered with

    /** The object paths are resolved from: on the rendering service the document the reference's
        rendering context shows, else the enclosing document. */
    zek::Object* getResolutionBase() const;
};

/** A selection of file references (class "FileReferenceSelection", base "Selection(FileReference)"). */
class FileReferenceSelection : public zek::Selection<FileReference>
{
public:
    juce::String getClassName() const override      { return "FileReferenceSelection"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FileReference" (base "Object", friendly name "File Selector"). */
class FileReferenceClass : public zek::CppClassOf<FileReference, FileReferenceClass>
{ public: FileReferenceClass(); };
/** The meta-class "FileReferenceSelection". */
class FileReferenceSelectionClass : public zek::CppClassOf<FileReferenceSelection, FileReferenceSelectionClass>
{ public: FileReferenceSelectionClass(); };

/** The generator "FileReference": one parameter "fileContent" (any class); FileReference(C) is a
    concrete FileReference named "<C> File Selector". */
class FileReferenceClassGenerator : public zek::DescribedTemplateClassGenerator
{
public:
    FileReferenceClassGenerator();
};

} // namespace palvo
