/*
 * Runs the bake of an element from output path to finished file, and swaps a proxy element in and
 * out around it. startBaking reserves a versioned path in bakingFile, lets the concrete baker make
 * a task for it and observes that task; objectChanged then hands the task's end to finishBaking,
 * which settles the files and points bakeFile at the result. A non-empty bakingFile means that a
 * bake is pending, and stopBaking deletes what lies there, so the path is cleared as soon as a
 * bake has ended. On the proxy side, startLocalElement and stopLocalElement pair up their user
 * registrations, and variableChanged drives them when useProxy or bakeFile changes.
 */
#include "PalvoSDK/Element/ElementBaker.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Network/Task.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

namespace
{
    /** Entries of a bake folder looked at, at most: the folder is the user's. */
    constexpr int maxListedBakeFiles = 10000;

    void deleteFileOrFolder (const juce::File& file)
    {
        // deleteFile removes a folder only when it is empty, so an output that is a folder has to
        // go through deleteRecursively.
        if (file.isDirectory())
            file.deleteRecursively();
        else
            file.deleteFile();
    }

    /** The file, or its first free sibling "name (2).ext", ... when something is there already. */
    juce::File freeSibling (const juce::File& file)
    {
        return file.exists() ? file.getNonexistentSibling (true) : file;
    }

    /** What bakes of a document are named after: its file's name without the extension, else the
        document's name. */
    juce::String getBakeNameOf (const Document& document)
    {
        // An empty File means that the document has no native file, and then its own name has to
        // serve.
        const auto file = document.nativeFile.getFile();
        return file != juce::File() ? file.getFileNameWithoutExtension() : document.getName();
    }
}

ElementBaker::ElementBaker()
{
    useProxy.setParent (this);
    bakeFile.setParent (this);
    localSpace.setParent (this);
    status.setParent (this);
}

ElementBaker::~ElementBaker()
{
    // Observation ends before the members are destroyed, so that a late change of the task cannot
    // call objectChanged on a baker that is half gone.
    detachFromAll();
    localSpace.clearLocalSpace();
}

//==============================================================================
Element* ElementBaker::getBakedElement() const
{
    // The direct parent is the owned-pointer variable that holds the baker, hence the second step
    // up. A baker without a parent, or held by something other than an element, gives null.
    auto* parent = getParent();
    return parent != nullptr ? dynamic_cast<Element*> (parent->getParent()) : nullptr;
}

ElementBaker* ElementBaker::getElementBaker (const Element& element)
{
    auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (element.findVariable ("baker"));
    return pointer != nullptr ? dynamic_cast<ElementBaker*> (pointer->get()) : nullptr;
}

Document* ElementBaker::findDocument() const
{
    for (auto* object = getParent(); object != nullptr; object = object->getParent())
        if (auto* document = dynamic_cast<Document*> (object))
            return document;

    return nullptr;
}

Document* ElementBaker::findBakedElementDocument() const
{
    // Two shapes are accepted: the element directly under its document, or under a variable of it
    // such as an owned pointer. An element nested deeper gives null, unlike findDocument, which
    // climbs to the top.
    auto* element = getBakedElement();
    auto* parent = element != nullptr ? element->getParent() : nullptr;

    if (parent == nullptr)
        return nullptr;

    if (auto* document = dynamic_cast<Document*> (parent))
        return document;

    return dynamic_cast<Document*> (parent->getParent());
}

//==============================================================================
juce::File ElementBaker::prepareBakeDirectory (zek::ExecutionContext& context) const
{
    // A document stored as a folder keeps its bakes inside it, in "bake_files". One stored as a
    // file gets a folder beside it: "My Show.ext" leads to "My_Show_bake_files".
    auto* document = findDocument();

    if (document == nullptr)
        return {};

    const auto documentFile = document->nativeFile.getFile();
    const auto storedAsFolder = documentFile.isDirectory();
    const auto name = storedAsFolder ? juce::String ("bake_files")
                                     : getBakeNameOf (*document).replace (" ", "_") + "_bake_files";
    auto folder = (storedAsFolder ? documentFile : documentFile.getParentDirectory()).getChildFile (name);

    // A plain file that already has the folder's name is left alone, and the folder takes a free
    // sibling name instead.
    if (folder.existsAsFile())
        folder = folder.getNonexistentSibling (true);

    if (folder.isDirectory())
        return folder;

    if (! folder.createDirectory().wasOk())
    {
        context.error ("Could not create " + folder.getFullPathName() + " directory. Write access problems ?");
        return {};
    }

    return folder;
}

juce::String ElementBaker::makeBaseName() const
{
    auto* element = getBakedElement();

    if (element == nullptr)
        return {};

    // An element in an owned pointer takes the name of that pointer's holder, an element with
    // another kind of parent takes the parent's name, and one without a parent its own.
    const zek::Object* source = element;

    if (auto* parent = element->getParent())
        source = parent->getParent() != nullptr && dynamic_cast<zek::ObjectOwnedPointer*> (parent) != nullptr
                     ? parent->getParent() : parent;

    if (auto* document = dynamic_cast<const Document*> (source))
        return getBakeNameOf (*document).replace (" ", "_");

    return source->getName().replace (" ", "_");
}

int ElementBaker::findHighestVersion (const juce::String& baseName, const juce::StringArray& namesWithoutExtension)
{
    // Removing the prefix leaves the version at the front of the rest. With the base "Clip",
    // "Clip_V2" and "Clip_V10 (2)" leave "2" and "10 (2)", which read as 2 and 10, so the answer
    // is 10. A rest that does not start with a digit counts as 0.
    const auto prefix = baseName + "_V";
    int highest = 0;

    for (auto& name : namesWithoutExtension)
    {
        const auto rest = name.replace (prefix, {});
        juce::int64 version = 0;

        // A run of digits longer than any version counts as the largest one there can be.
        for (auto c = rest.getCharPointer(); c.isDigit(); ++c)
            version = std::min<juce::int64> (version * 10 + (*c - '0'), std::numeric_limits<int>::max() - 1);

        // The cap of one below the largest int keeps this cast exact and leaves room for the + 1
        // that computeOutputFile adds.
        highest = std::max (highest, (int) version);
    }

    return highest;
}

juce::File ElementBaker::computeOutputFile() const
{
    auto& context = zek::getCurrentExecutionContext();
    const auto folder = prepareBakeDirectory (context);

    if (folder == juce::File())
        return {};

    // With "Clip_V1.mov" and "Clip_V4.mov" in the folder the result is "Clip_V5.mov": gaps are not
    // filled. Folders are listed along with files, because an output may be either.
    const auto baseName = makeBaseName();
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, baseName + "_V*.mov",
                                                            juce::File::findFilesAndDirectories))
    {
        names.add (entry.getFile().getFileNameWithoutExtension());

        if (names.size() >= maxListedBakeFiles)
            break;
    }

    const auto version = findHighestVersion (baseName, names) + 1;
    // When the listing stopped at its limit, a higher version may have gone unseen and the
    // computed name may be taken. freeSibling then still gives a path where nothing exists.
    return freeSibling (folder.getChildFile (baseName + "_V" + juce::String (version) + ".mov"));
}

//==============================================================================
zek::Task* ElementBaker::startBaking (juce::String& errorText)
{
    auto* element = getBakedElement();

    if (element == nullptr)
        return nullptr;

    zek::Task* task = nullptr;

    {
        const zek::VolatileTransactionScope scope (*element);
        // The old bake has to be stopped before bakingFile is overwritten, since stopBaking finds
        // the partial file through it. The new path must in turn be set before createBakingTask,
        // which renders there. An empty path does not prevent that call, so concrete bakers can
        // meet an empty bakingFile.
        stopBaking();
        bakingFile = computeOutputFile();
        task = createBakingTask (errorText);
        bakingTask.set (task, true);

        if (task != nullptr)
        {
            task->name.setValue ("Baking of " + element->getName() + " into " + getClassName());
            // Attached after bakingTask is set, because objectChanged ignores a task that is not
            // the one stored there.
            zek::View::attach (*task);
        }
        else
        {
            // createBakingTask may have put something at the reserved path before it gave up.
            if (bakingFile != juce::File() && bakingFile.exists())
                deleteFileOrFolder (bakingFile);

            bakingFile = juce::File();
        }
    }

    return task;
}

void ElementBaker::stopBaking()
{
    if (auto* task = bakingTask.get())
    {
        // Stopped here, the task's end is not a cancel the user would be asked about.
        zek::View::detach (*task);

        {
            const zek::VolatileTransactionScope scope (*task);
            task->state.setValue (zek::TaskState::canceled);
        }

        bakingTask.set (nullptr, true);
    }

    // finishBaking clears bakingFile when it ends, so whatever is found here belongs to an
    // unfinished bake and can go without a question. This runs even when the task itself no longer
    // exists.
    if (bakingFile != juce::File() && bakingFile.exists())
        deleteFileOrFolder (bakingFile);

    bakingFile = juce::File();
}

void ElementBaker::objectChanged (zek::Object& object, zek::Object& changedObject)
{
    auto* task = bakingTask.get();

    // Other changes of the task, its name or status for instance, also arrive here and must not
    // end the bake.
    if (task == nullptr || &object != task || &changedObject != &task->state)
        return;

    const auto state = task->state.getValue();

    if (state == zek::TaskState::canceled || state == zek::TaskState::terminated)
        finishBaking (task->status, state == zek::TaskState::canceled);
}

bool ElementBaker::askDeleteOrKeep (const juce::String& title, const juce::String& question)
{
    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, title);
    return context.askQuestion (question, "Delete", "Keep", true);
}

juce::File ElementBaker::getBakeNativeFile()
{
    // When the reference does not resolve to a File object, a path in native form still leads to
    // the file on disk.
    if (auto* file = bakeFile.getFile (true))
        return file->nativeFile.getFile();

    const auto& path = bakeFile.getPath();
    return DataRootDirectory::isNativePath (path) ? juce::File (path) : juce::File();
}

void ElementBaker::finishBaking (const zek::SuccessStatus& taskStatus, bool canceled)
{
    {
        // The task's outcome is copied first, whichever branch follows, so that status describes
        // this bake while a question is waiting for its answer.
        const zek::VolatileTransactionScope scope (status);
        status.set (taskStatus.getState(), taskStatus.getMessage());
    }

    const auto partialFileExists = bakingFile != juce::File() && bakingFile.exists();

    // A canceled task that also reports an error takes the next branch: the user is asked instead
    // of losing the file at once.
    if (taskStatus.isError() && ! canceled)
    {
        const zek::VolatileTransactionScope scope (*this);

        if (partialFileExists)
            deleteFileOrFolder (bakingFile);

        status.setError (taskStatus.getMessage());
        zek::getCurrentExecutionContext().error (taskStatus.getMessage());
    }
    else if (canceled)
    {
        // A kept partial file stays on disk, but bakeFile is not pointed at it.
        if (partialFileExists
             && askDeleteOrKeep ("File from task canceled", "The task produced an incomplete file (" + bakingFile.getFullPathName()
                                                              + ")\nDo you want to delete or keep it ?"))
            deleteFileOrFolder (bakingFile);
    }
    else
    {
        // With the proxy in use the previous file may be the one playing, so its deletion is not
        // offered. The previous file has to be looked up before setPath below replaces the
        // reference to it.
        if (! useProxy.getValue() && partialFileExists)
        {
            const auto previous = getBakeNativeFile();

            if (previous != juce::File() && previous.exists() && previous != bakingFile
                 && askDeleteOrKeep ("Previous baking file", "Do you want to keep/delete the previous bake file ("
                                                               + previous.getFullPathName() + ") ?"))
                deleteFileOrFolder (previous);
        }

        const zek::VolatileTransactionScope scope (*this);
        bakeFile.setPath (bakingFile.getFullPathName());
    }

    const zek::VolatileTransactionScope scope (*this);
    // From here on the file counts as finished. Were the path still set, the next stopBaking would
    // delete the bake just made.
    bakingFile = juce::File();

    if (auto* task = bakingTask.get())
        zek::View::detach (*task);

    bakingTask.set (nullptr, true);
}

//==============================================================================
bool ElementBaker::hasBakeFile()
{
    return bakeFile.getPath().isNotEmpty() && bakeFile.getFile (true) != nullptr;
}

void ElementBaker::startLocalElement()
{
    if (localSpace.hasRootElement() || ! hasBakeFile())
        return;

    auto* file = bakeFile.getFile (true);
    file->addUser (&bakeFile);

    auto* proxy = createLocalElement();

    if (proxy == nullptr)
    {
        // Takes back the registration made above, so that the file does not keep a user for a
        // proxy that was never installed.
        file->removeUser (&bakeFile);
        return;
    }

    localSpace.setRootElement (proxy, nullptr, useProxy.getValue() ? LocalElementObjectSpace::Activation::active
                                                                   : LocalElementObjectSpace::Activation::inactive);

    if (auto* element = getBakedElement())
    {
        // Paired with removeGraphicsUser in stopLocalElement. The guards on the root element in
        // both methods keep the two calls balanced.
        if (auto* document = findBakedElementDocument())
            document->addGraphicsUser();

        element->refreshSubElementsLoadingState();
    }

    if (useProxy.getValue())
        localElementActivated();
}

void ElementBaker::stopLocalElement()
{
    if (! localSpace.hasRootElement())
        return;

    // Told while the proxy is still in place, and also when it was installed but inactive.
    localElementDeactivated();

    if (auto* document = findBakedElementDocument())
        document->removeGraphicsUser();

    localSpace.clearLocalSpace();

    if (auto* element = getBakedElement())
        element->refreshSubElementsLoadingState();

    if (hasBakeFile())
        bakeFile.getFile (true)->removeUser (&bakeFile);
}

bool ElementBaker::activateProxy()
{
    auto* root = localSpace.getRootElement();

    if (root == nullptr)
        return false;

    root->activation.setValue (zek::ActivationState::active);
    localElementActivated();
    return true;
}

void ElementBaker::deactivateProxy()
{
    if (auto* root = localSpace.getRootElement())
    {
        root->activation.setValue (zek::ActivationState::inactive);
        localElementDeactivated();
    }
}

void ElementBaker::preloadProxy()
{
    if (useProxy.getValue() && hasBakeFile())
        startLocalElement();
}

void ElementBaker::unloadProxy()
{
    stopLocalElement();
}

void ElementBaker::updateLocalElement (FrameInformation& frame)
{
    // An inactive proxy stays installed but gets no frames.
    if (auto* root = localSpace.getRootElement(); root != nullptr && root->isActive())
        root->update (frame);
}

bool ElementBaker::checkLocalElementStatus (zek::SuccessStatus& result)
{
    // On true, result is left as the caller passed it. A warning counts as a failed check, just
    // like an error.
    auto* root = localSpace.getRootElement();

    if (root == nullptr)
    {
        result.setError ("Missing baker local element");
        return false;
    }

    if (root->status.isError())
    {
        result.setError (root->status.getMessage());
        return false;
    }

    if (root->status.isWarning())
    {
        result.setWarning (root->status.getMessage());
        return false;
    }

    return true;
}

//==============================================================================
void ElementBaker::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    zek::Object::variableChanged (variable, changedObject);

    // Installing and removing proxies is left to the rendering service; in other services the
    // change ends with the base class.
    if (! isRunningInRenderingService())
        return;

    auto* element = getBakedElement();

    if (&changedObject == &useProxy && element != nullptr)
    {
        status.setSuccess ({});
        element->propagateEditability();

        // For an element that is not loaded nothing is installed here; preloadProxy can do that
        // later.
        if (element->isLoaded())
        {
            if (! useProxy.getValue())
                stopLocalElement();
            else if (hasBakeFile())
                startLocalElement();
        }
    }
    else if (&variable == &bakeFile && localSpace.hasRootElement())
    {
        // The installed proxy plays the file named before, so it is removed. This branch does not
        // install one for the new file.
        stopLocalElement();
    }
}

bool ElementBaker::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable != &useProxy)
        return zek::Object::isVariableEditable (variable, declarator);

    auto* element = getBakedElement();

    if (element == nullptr)
        return false;

    // Declared so that the answer can be worked out again when the element's own editability
    // changes.
    declarator.declareDependency (element->editable);
    return element->editable.getValue() == zek::ActivationState::active;
}

bool ElementBaker::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "lastBakedFile")
        return importer.importObject (bakeFile);

    return zek::Object::loadVariable (importer, name);
}

void ElementBaker::detachVariablesFromSpace()
{
    // A bake does not outlive the baker's place in the object space: the task is canceled and its
    // partial file deleted while the variables are still attached.
    stopBaking();
    zek::Object::detachVariablesFromSpace();
}

PALVO_DEFINE_STATIC_CLASS (ElementBaker)

ElementBakerClass::ElementBakerClass()
    : CppClassOf ({ "Object", true, { { "animatable", "false" } },
                    { ZEK_VARIABLE (ElementBaker, useProxy, "Boolean", false, { { "default", "false" } }),
                      ZEK_VARIABLE (ElementBaker, bakeFile, "FileReference", false) } })
{
}

} // namespace palvo
