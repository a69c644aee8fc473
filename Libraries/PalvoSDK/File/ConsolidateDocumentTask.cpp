/*
 * Brings a document and the files it uses together in one folder, in two phases. initialize
 * settles the folder and holds the document open while prepareFolder and then gather do the work
 * on the data tree: references are rewritten, the document is written, and the data files to copy
 * are noted in copies. step then works through copies by nextIndex, one file a call, so initialize
 * has to succeed first. Referenced documents go to new tasks that inherit chain, which stops
 * documents that reference each other from going round for ever.
 */
#include "PalvoSDK/File/ConsolidateDocumentTask.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/ConsolidateElementVisitor.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "PalvoSDK/File/native/RecycleBin.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

namespace
{
    /** The user a consolidation makes of its document while it gathers it (which opens it), given
        back when the gathering ends, whichever way. */
    class ConsolidationUser
    {
    public:
        explicit ConsolidationUser (Document& d) : document (d)    { document.addUser (nullptr); }
        ~ConsolidationUser()                                        { document.removeUser (nullptr); }

        ConsolidationUser (const ConsolidationUser&) = delete;
        ConsolidationUser& operator= (const ConsolidationUser&) = delete;

    private:
        Document& document;
    };

    /** A new document of the class of model, not in the tree, owned by the caller. */
    struct DestroyDocument
    {
        // The document is released with destroy(), not delete; as the deleter of gather's pointer
        // this also runs on its early returns.
        void operator() (Document* document) const      { if (document != nullptr) document->destroy(); }
    };
}

ConsolidateDocumentTask::ConsolidateDocumentTask()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &document, &destination })
        variable->setParent (this);
}

ConsolidateDocumentTask::ConsolidateDocumentTask (Document& documentToGather, const juce::File& folder)
    : ConsolidateDocumentTask()
{
    name.set ("Consolidate " + getDataTreePath (documentToGather)
              + (folder != juce::File() ? " to " + folder.getFullPathName() : juce::String()));
    document.set (&documentToGather, false);
    destination.setFile (folder, zek::Notify::no);
}

bool ConsolidateDocumentTask::initialize (juce::String& errorText)
{
    auto* source = document.get();

    if (source == nullptr)
    {
        errorText = "No document";
        return false;
    }

    // An empty destination is what marks in place, so it is read here, before destination is
    // overwritten below. With /out given, /out is the folder even for a document never saved; with
    // none, the document's own path is.
    const auto inPlace = destination.getFile() == juce::File();
    const auto folder = inPlace ? (source->hasNativeFile() ? source->nativeFile.getFile() : juce::File())
                                : destination.getFile();

    if (folder == juce::File())
    {
        errorText = "Cannot consolidate an unsaved document";
        return false;
    }

    zek::getCurrentExecutionContext().information ("Consolidating " + folder.getFullPathName());

    {
        const ConsolidationUser user (*source);

        // Checked before prepareFolder touches the disk: a document that could not be opened keeps
        // its file where it is.
        if (! source->hasContent())
        {
            errorText = "Document " + source->getName() + " is not opened, cannot consolidate";
            return false;
        }

        // In place, prepareFolder moves the document's own file away, so the content has to be in
        // memory already and stay held by user until gather has saved it.
        if (! prepareFolder (folder, inPlace, errorText) || ! gather (*source, folder, inPlace, errorText))
            return false;
    }

    nextIndex = 0;
    const zek::VolatileTransactionScope scope (destination);
    // Set only on success: after a failed start in place, an empty destination still means in
    // place.
    destination.setFile (folder);
    return true;
}

// On success there is a directory at folder. One already there is kept with whatever it holds;
// otherwise missing parents are created too, as a referenced document's target may lie several
// levels down.
bool ConsolidateDocumentTask::prepareFolder (const juce::File& folder, bool inPlace, juce::String& errorText)
{
    if (folder.isDirectory())
        return true;

    // The file at the folder's place (in place: the document's own single file) goes to the recycle
    // bin rather than away for good: a save into the folder that fails later loses nothing.
    if (folder.exists())
    {
        juce::String reason;

        if (! native::moveToRecycleBin (folder, reason))
        {
            errorText = "Could not create directory " + folder.getFullPathName() + ": " + reason;
            return false;
        }

        if (inPlace)
            zek::getCurrentExecutionContext().information ("Moved " + folder.getFullPathName() + " to the recycle bin");
    }

    if (const auto created = folder.createDirectory(); created.failed())
    {
        errorText = "Could not create directory " + folder.getFullPathName() + ": " + created.getErrorMessage();
        return false;
    }

    return true;
}

bool ConsolidateDocumentTask::gather (Document& source, const juce::File& folder, bool inPlace, juce::String& errorText)
{
    auto& context = zek::getCurrentExecutionContext();
    // Content that is not an Element gives null: nothing is walked or gathered, but the document
    // is still written.
    auto* content = dynamic_cast<Element*> (source.getContent());

    // Gathering elsewhere works on a copy, so that the open document keeps its own references.
    std::unique_ptr<Document, DestroyDocument> copyDocument;
    Element* work = content;

    if (! inPlace)
    {
        copyDocument.reset (dynamic_cast<Document*> (source.getClass() != nullptr ? source.getClass()->createObject() : nullptr));

        if (copyDocument == nullptr)
        {
            errorText = "Could not make a document of the class of " + source.getName();
            return false;
        }

        if (content != nullptr)
        {
            work = Element::duplicateElement (*content, nullptr);

            if (work == nullptr)
            {
                errorText = "Could not copy the content of " + source.getName();
                return false;
            }
        }
    }

    // Added before the visitor is built, as the visitor takes its own copy of the list. When A and
    // B reference each other, the task A starts for B walks with both in chain and leaves A alone.
    chain.push_back (source.nativeFile.getFile());

    if (work != nullptr)
    {
        ConsolidateElementVisitor visitor (folder, &source, chain);
        acceptElement (*work, visitor);

        // The files are taken down before the references move: a rewritten reference resolves again.
        struct Gathered { juce::File nativePath; bool isDocument; FileReference* firstReference; };
        std::vector<Gathered> gathered;

        for (const auto& used : visitor.getUsedFiles())
            gathered.push_back ({ used.file->nativeFile.getFile(), dynamic_cast<Document*> (used.file) != nullptr,
                                  used.references.front() });

        visitor.rewriteReferencePaths();
        auto* root = getDataRootDirectory (&source);
        auto* engine = findEngine (*this);

        for (const auto& file : gathered)
        {
            // The reference already holds its rewritten path here: folder /out and path
            // "loops\hat.wav" give /out/loops/hat.wav. A file with several references gets one
            // target, from the first.
            const auto target = ConsolidateElementVisitor::getTargetInside (folder, file.firstReference->getPath());

            if (! file.isDocument)
            {
                copies.emplace_back (file.nativePath, target);
                continue;
            }

            auto* referenced = root != nullptr ? dynamic_cast<Document*> (root->getFile (file.nativePath, false)) : nullptr;

            if (referenced == nullptr || engine == nullptr)
            {
                context.error ("Could not consolidate " + file.nativePath.getFullPathName() + " to " + target.getFullPathName());
                continue;
            }

            auto* task = new ConsolidateDocumentTask (*referenced, target);
            // Has to be set before the task is queued, since its gather extends this list. Being
            // given a folder, the new task works on a copy and leaves the referenced document's
            // own references alone.
            task->chain = chain;
            engine->tasks.tasks.append (task, true);
        }
    }

    if (inPlace)
    {
        // Its own place is a folder now: the document is saved in the folder layout.
        source.save ({});
        return true;
    }

    // The content joins its new document only now, with the references rewritten, so the state
    // written to .content names the files inside folder.
    copyDocument->content.set (work, false);
    copyDocument->nativeFile.setFile (folder, zek::Notify::no);
    const auto contentFile = folder.getChildFile (".content");

    if (! copyDocument->createDocumentState()->writeToFile (context, contentFile, folder))
    {
        errorText = "Could not write " + contentFile.getFullPathName();
        return false;
    }

    return true;
}

// With two copies the calls report 0, then 0.5, each returning true after its copy, and the third
// reports 1 with "Done (2 data files copied)" and returns false. With none, the first call already
// says "Done".
bool ConsolidateDocumentTask::step (double& progression, juce::String& text)
{
    const auto size = (juce::int64) copies.size();

    if (nextIndex < size)
    {
        const auto& [source, target] = copies[(size_t) nextIndex];
        progression = (double) nextIndex / (double) size;
        text = "Copy " + source.getFullPathName();
        NativeFileOperations::copyNativeFileOrDirectory (zek::getCurrentExecutionContext(), source, target);
        ++nextIndex;
        return true;
    }

    progression = 1.0;
    text = "Done";

    if (size == 1)
        text << " (1 data file copied)";
    else if (size > 1)
        text << " (" << juce::String (size) << " data files copied)";

    return false;
}

PALVO_DEFINE_STATIC_CLASS (ConsolidateDocumentTask)

ConsolidateDocumentTaskClass::ConsolidateDocumentTaskClass()
    : CppClassOf ({ "PalvoTask", false, {},
                    { ZEK_VARIABLE (ConsolidateDocumentTask, document, "WeakPointer(Document)", false),
                      ZEK_VARIABLE (ConsolidateDocumentTask, destination, "NativeFile", false) } })
{
}

} // namespace palvo
