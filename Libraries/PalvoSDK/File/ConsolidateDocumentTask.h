#pragma once

#include "PalvoSDK/Type/PalvoTask.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/NativeFile.h"

#include <utility>
#include <vector>

namespace palvo
{

class Document;

//==============================================================================
/**
    The engine task that gathers every file an open document uses into one folder, so that the
    folder can be moved or shared whole.

    initialize does the document's part at once: it walks the content (a copy with new identifiers
    when gathering elsewhere, the document's own content when consolidating in place) with a
    ConsolidateElementVisitor, rewrites the references to name their files inside the folder, writes
    the document there (in place: saves it in the folder layout, the single file it was going to the
    recycle bin first) and starts one more consolidation for every document it references, each into
    its own folder inside this one. Each later step copies one data file; the last one says how many
    were copied.

    Declared variables: `document` (the document to consolidate) and `destination` (the folder to
    gather into; empty: the document's own place, which becomes a folder; after initialisation, the
    folder actually used). Runs on the thread that updates the engine's task group (the rendering
    service's), where the data tree lives.
*/
class ConsolidateDocumentTask : public PalvoTask
{
public:
    /** No document, no destination: the creator sets both. */
    ConsolidateDocumentTask();
    /** The consolidation of documentToGather into folder (empty: in place), named "Consolidate " +
        the document's data-tree path, followed by " to " + folder when one is given. */
    ConsolidateDocumentTask (Document& documentToGather, const juce::File& folder);

    zek::WeakPointer<Document> document;
    zek::NativeFile destination;

    /**
        Gathers the document's part (see the class comment). False, with "No document", "Cannot
        consolidate an unsaved document", "Document " + name + " is not opened, cannot consolidate",
        "Could not create directory " + folder + ": " + the reason; the user the task makes of the
        document while it works is given back on every path.
    */
    bool initialize (juce::String& errorText) override;
    /** Copies the next data file ("Copy " + its path); a failed copy is reported by the copy and the
        next one follows. Then "Done", with " (1 data file copied)" or " (n data files copied)". */
    bool step (double& progression, juce::String& text) override;

    /** The copies still to make or made: (source, target) native paths. */
    const std::vector<std::pair<juce::File, juce::File>>& getCopies() const noexcept    { return copies; }

    static zek::Class* getStaticClass() noexcept;

private:
    std::vector<std::pair<juce::File, juce::File>> copies;
    juce::int64 nextIndex = 0;
    /** The documents of the consolidations that led to this one, this one's last: a document met
        again among them (documents that reference each other) is not gathered a second time. */
    std::vector<juce::File> chain;

    bool prepareFolder (const juce::File& folder, bool inPlace, juce::String& errorText);
    bool gather (Document& source, const juce::File& folder, bool inPlace, juce::String& errorText);
};

/** The meta-class "ConsolidateDocumentTask": base "PalvoTask", variables document
    ("WeakPointer(Document)") and destination ("NativeFile"). */
class ConsolidateDocumentTaskClass : public zek::CppClassOf<ConsolidateDocumentTask, ConsolidateDocumentTaskClass>
{
public:
    ConsolidateDocumentTaskClass();
};

} // namespace palvo
