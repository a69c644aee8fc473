#pragma once

#include "PalvoSDK/File/Document.h"

namespace palvo
{

//==============================================================================
/** The document of a project (".project"): a Document(Project), stored as a folder when cloned. */
class ProjectDocument : public Document
{
public:
    ProjectDocument();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ProjectDocument": base "Document(Project)". */
class ProjectDocumentClass : public zek::CppClassOf<ProjectDocument, ProjectDocumentClass>
{ public: ProjectDocumentClass(); };

} // namespace palvo
