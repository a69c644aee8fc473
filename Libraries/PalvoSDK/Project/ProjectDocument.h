#pragma once

#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/** The document of a project (".project"): a Document(Project), stored as a folder when cloned.
    `editedFiles` lists the files the project's editors keep open with it. Rendering service's thread. */
class ProjectDocument : public Document
{
public:
    /** Every member at its initial value, no native path. */
    ProjectDocument();
    /** The document of path, its name the file name without extension. */
    explicit ProjectDocument (const juce::File& path);

    zek::OwnedVector<FileReference> editedFiles;

    /** Opens as every document, but a project file is untrusted: when anything is reported as an
        error while it opens (a file that does not parse, an unknown class, an object of the wrong
        class, nesting beyond what the reader takes), no project is kept and the status holds
        "Could not open project " + the file's path + ": " + the first error. Warnings (the entries
        of older documents that are skipped) keep the project. The file is left as it is. */
    bool load (zek::SuccessStatus& status) override;
    using Document::load;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ProjectDocument": base "Document(Project)"; editedFiles (OwnedVector(FileReference)). */
class ProjectDocumentClass : public zek::CppClassOf<ProjectDocument, ProjectDocumentClass>
{ public: ProjectDocumentClass(); };

} // namespace palvo
