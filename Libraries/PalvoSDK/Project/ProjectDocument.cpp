#include "PalvoSDK/Project/ProjectDocument.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

ProjectDocument::ProjectDocument()
{
    editedFiles.setParent (this);
}

// No content class is given to the base: it would make the document of the generic class
// "Document(Project)", where this one is a ProjectDocument, whose class holds projects already.
ProjectDocument::ProjectDocument (const juce::File& path)
    : Document (path, nullptr)
{
    editedFiles.setParent (this);
}

namespace
{
    /** Counts the errors a context reports while it is attached, and keeps the first. */
    class ErrorCounter : public zek::ExecutionContextView
    {
    public:
        void error (const juce::String& text) override
        {
            if (numErrors++ == 0)
                firstError = text;
        }

        int numErrors = 0;
        juce::String firstError;
    };
}

bool ProjectDocument::load (zek::SuccessStatus& status)
{
    auto& context = zek::getCurrentExecutionContext();
    auto counter = std::make_unique<ErrorCounter>();
    auto* errors = counter.get();
    context.addView (std::move (counter));

    const auto opened = Document::load (status);
    const auto numErrors = errors->numErrors;
    const auto firstError = errors->firstError;
    context.removeView (errors);

    if (numErrors == 0 && (opened || ! status.isError()))
        return opened;

    // What a damaged or hostile file gave is not kept, not even in part.
    if (content.get() != nullptr)
        content.set (nullptr, true);

    status.setError ("Could not open project " + nativeFile.getFile().getFullPathName() + ": "
                      + (firstError.isNotEmpty() ? firstError : status.getMessage()));
    return false;
}

PALVO_DEFINE_STATIC_CLASS (ProjectDocument)

ProjectDocumentClass::ProjectDocumentClass()
    : CppClassOf ({ "Document(Project)", false, {},
                    { ZEK_VARIABLE (ProjectDocument, editedFiles, "OwnedVector(FileReference)", false) } })
{
}

} // namespace palvo
