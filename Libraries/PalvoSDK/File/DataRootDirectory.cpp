/*
 * Resolves paths in the data tree and builds elements from the files found there. A relative path
 * is tried below the starting object and then below each enclosing composite, while an absolute
 * one goes through getFile to a media directory or an external folder. Entries for external and
 * missing files are created only in the rendering service; elsewhere the lookups return what is
 * already listed. importDocument and instantiateReference copy content under fresh uids and pass
 * it through ImportElementVisitor before handing it on. The session methods hold the project file
 * and mirror changes to the other machines.
 */
#include "PalvoSDK/File/DataRootDirectory.h"

#include "PalvoSDK/Element/ElementReferencer.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "PalvoSDK/Engine/Frame/RenderingContext.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/DocumentImportOptions.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/File/ImportElementVisitor.h"
#include "PalvoSDK/File/Message/ImportDocumentMessage.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectConverter.h"
#include "Zek/Network/Service.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace palvo
{

namespace
{
    /** Calls visit (piece) for each non-empty piece of path between "/" and "\" separators, in
        order, until it answers false. False when a visit did. */
    template <class Visit>
    bool forEachDataPathPiece (const juce::String& path, Visit&& visit)
    {
        // Empty pieces are skipped, so leading, doubled and trailing separators have no effect:
        // "/a//b/" visits "a", then "b".
        auto start = path.getCharPointer();

        while (! start.isEmpty())
        {
            auto end = start;

            while (! end.isEmpty() && *end != '/' && *end != '\\')
                ++end;

            if (end != start && ! visit (juce::String (start, end)))
                return false;

            start = end;

            // Steps over the separator, but not past the terminator, which the loop test still has
            // to see.
            if (! start.isEmpty())
                ++start;
        }

        return true;
    }

    /** Whether a piece of a data-tree path steps in place or out: such a path names nothing. */
    bool isClimbingPiece (const juce::String& piece)
    {
        return piece == "." || piece == "..";
    }

    /** The child of composite called name, ensuring it up to date first when update is set. A
        directory that has not listed an entry that is on the disk (its folder changed within the
        second since its last check) lists its new entries once. */
    File* findDataChild (File& composite, const juce::String& name, bool update)
    {
        if (update)
            composite.ensureIsUpToDate();

        if (auto* child = composite.findSubFileByName (name))
            return child;

        // The tests run from cheap to costly: the disk is asked only for a directory, during an
        // update, in the rendering service, and the entries are listed only when the name exists
        // there. If nothing new was listed, a second lookup could not succeed, so it is skipped.
        if (auto* directory = dynamic_cast<Directory*> (&composite); directory != nullptr && update
                                                                   && isRunningInRenderingService()
                                                                   && directory->getChildNativeFile (name).exists()
                                                                   && directory->loadOwnEntries() > 0)
            return composite.findSubFileByName (name);

        return nullptr;
    }

    /** The file reached from start through the pieces of path, or null; "." and ".." reach nothing. */
    File* findDataFileBelow (File& start, const juce::String& path, bool update)
    {
        File* current = &start;

        const auto walked = forEachDataPathPiece (path, [&] (const juce::String& piece)
        {
            // A null ends the walk at once, so the next piece is never looked up in a missing
            // file.
            current = isClimbingPiece (piece) ? nullptr : findDataChild (*current, piece, update);
            return current != nullptr;
        });

        // A path without pieces, such as an empty one, visits nothing and gives start itself.
        return walked ? current : nullptr;
    }

    /** The nearest composite file holding object (not object itself), or null. */
    CompositeFile* findEnclosingComposite (const zek::Object& object)
    {
        for (auto* o = object.getParent(); o != nullptr; o = o->getParent())
            if (auto* composite = dynamic_cast<CompositeFile*> (o))
                return composite;

        return nullptr;
    }

    /** Whether ancestor is file's parent or one of its owners up the tree. */
    bool holdsBelow (const zek::Object& ancestor, const File& file)
    {
        // The climb begins at the parent, so a file does not count as holding itself.
        for (auto* o = file.getParent(); o != nullptr; o = o->getParent())
            if (o == &ancestor)
                return true;

        return false;
    }
}

//==============================================================================
DataRootDirectory::DataRootDirectory()
{
    // getDataRootDirectory and findEnclosingComposite climb through the parents, so each member
    // needs this link to lead back to the root.
    for (auto* variable : std::initializer_list<zek::Object*> { &configuration, &session, &mediaDirectories, &unsavedDocuments,
                                                               &externalFiles, &missingFiles })
        variable->setParent (this);
}

//==============================================================================
bool DataRootDirectory::isNativePath (const juce::String& path)
{
    // On POSIX systems JUCE counts "~/x" as absolute, so the tilde is refused separately. The last
    // test checks the path again in the form juce::File gives it.
    return juce::File::isAbsolutePath (path) && ! path.startsWithChar ('~')
            && juce::File::isAbsolutePath (juce::File (path).getFullPathName());
}

File* DataRootDirectory::getFile (const juce::File& nativePath, bool create)
{
    // A path JUCE could not make whole has no parent folder to stop at: nothing to look up.
    if (nativePath == juce::File() || ! isNativePath (nativePath.getFullPathName()))
        return nullptr;

    // The first present media directory that contains the path settles the lookup: when nothing is
    // found below it the answer is null, and the external folders are not tried.
    for (int i = 0; i < mediaDirectories.getNumSubFiles(); ++i)
    {
        auto* directory = dynamic_cast<MediaDirectory*> (mediaDirectories.getSubFile (i));

        if (directory == nullptr || directory->missingDirectory.getValue())
            continue;

        const auto folder = directory->nativeFile.getFile();

        if (folder == juce::File())
            continue;

        // isAChildOf is false for the folder itself, so equality needs its own test.
        if (nativePath == folder)
            return directory;

        // For the folder /media and the path /media/a/b.png, the walk goes through "a" and then
        // "b.png".
        if (nativePath.isAChildOf (folder))
            return findDataFileBelow (*directory, nativePath.getRelativePathFrom (folder), true);
    }

    // The path lies outside the media directories that are present. Without create the answer is
    // null even if an external entry exists, and with it the file must be on the disk, so no
    // external entry is made for a path that leads nowhere.
    if (! create || ! nativePath.exists())
        return nullptr;

    const auto folder = nativePath.getParentDirectory();
    const auto name = nativePath.getFileName();

    if (isRunningInRenderingService())
    {
        auto* directory = externalFiles.getFolderDirectory (folder, true);
        return directory != nullptr ? directory->getOrCreateFile (name) : nullptr;
    }

    // Outside the rendering service nothing may be added to the tree, so only a folder and file
    // that are already listed are found.
    auto* directory = externalFiles.getFolderDirectory (folder, false);
    return directory != nullptr ? directory->findSubFileByName (name) : nullptr;
}

File* DataRootDirectory::findFile (const juce::String& path, zek::Object* relativeTo, bool update, bool orMissing)
{
    if (path.isEmpty())
        return nullptr;

    // A native path ignores relativeTo and orMissing: when it leads nowhere the result is null,
    // not an entry in missingFiles.
    if (isNativePath (path))
        return getFile (juce::File (path), true);

    zek::Object* current = relativeTo;

    // A document directly under unsavedDocuments has no place among the media directories yet, so
    // its relative paths start from mediaDirectories.
    if (current == nullptr || current->getParent() == &unsavedDocuments)
        current = &mediaDirectories;

    bool searchedMediaDirectories = false;

    // Each step is one composite nearer the root: the tree's own depth bounds the walk.
    while (current != nullptr)
    {
        searchedMediaDirectories = searchedMediaDirectories || current == &mediaDirectories;

        // relativeTo can be an object inside a document; what is not a File is only climbed from.
        if (auto* file = dynamic_cast<File*> (current))
        {
            // Must come before the walk below, where "." reaches nothing. The result is the
            // nearest file at or above relativeTo.
            if (path == ".")
                return file;

            // The innermost match wins: for a document in the directory "sub" of "pack",
            // "img/a.png" is tried below the document, then "sub", then "pack", and so on upwards.
            if (auto* found = findDataFileBelow (*file, path, update))
                return found;
        }

        current = findEnclosingComposite (*current);
    }

    // A file outside the media directories (an external one) still finds what they hold.
    if (! searchedMediaDirectories && path != ".")
        if (auto* found = findDataFileBelow (mediaDirectories, path, update))
            return found;

    // A placeholder is made only after every search has failed, and only in the rendering service;
    // other callers get null despite orMissing.
    if (orMissing && isRunningInRenderingService())
        return missingFiles.getOrCreate (path);

    return nullptr;
}

juce::String DataRootDirectory::getRelativePath (const File& file, const zek::Object* relativeTo) const
{
    const auto native = file.nativeFile.getFile();

    // Climbs from relativeTo to the first composite that holds the file in the tree and whose
    // folder also contains it on the disk. A file without a native path skips the loop.
    for (auto* o = relativeTo; o != nullptr && native != juce::File(); o = o->getParent())
    {
        auto* composite = dynamic_cast<const CompositeFile*> (o);

        if (composite == nullptr || ! holdsBelow (*composite, file))
            continue;

        const auto folder = composite->nativeFile.getFile();

        // From the folder /P the file /P/img/a.png becomes "img/a.png". Backslashes are replaced
        // so that the text reads the same on each platform.
        if (folder != juce::File() && native.isAChildOf (folder) && folder.isDirectory())
            return native.getRelativePathFrom (folder).replaceCharacter ('\\', '/');
    }

    // No enclosing folder fits, so the file's own path in the data tree is used.
    return file.getRelativePath();
}

juce::File DataRootDirectory::getNativeFileForPath (const juce::String& path, const juce::String& extension, CompositeFile*& composite)
{
    // Cleared first, so that the returns that report an error leave the caller with a null
    // composite.
    composite = nullptr;
    auto& context = zek::getCurrentExecutionContext();
    auto target = path;

    // With the extension "compo", "a" becomes "a.compo" and "a.compo" stays. The comparison
    // respects case, so "a.COMPO" becomes "a.COMPO.compo".
    if (extension.isNotEmpty() && ! target.endsWith ("." + extension))
        target += "." + extension;

    const auto onRenderingService = isRunningInRenderingService();

    if (isNativePath (target))
    {
        const juce::File native (target);
        const auto folder = native.getParentDirectory();
        auto* found = getFile (folder, false);

        // getFile was asked not to create anything and so covers only the media directories; a
        // folder outside them gets its external entry here.
        if (found == nullptr && onRenderingService)
            found = externalFiles.getFolderDirectory (folder, true);

        composite = dynamic_cast<CompositeFile*> (found);

        // Outside the rendering service a missing entry cannot be made, so it is no error there:
        // the native file is returned with a null composite, and callers have to allow for that.
        if (composite == nullptr && onRenderingService)
        {
            context.error (folder.getFullPathName() + " is not a composite file");
            return {};
        }

        return native;
    }

    juce::StringArray pieces;
    forEachDataPathPiece (target, [&pieces] (const juce::String& piece) { pieces.add (piece); return true; });

    // Reached by a target that is empty or made only of separators.
    if (pieces.isEmpty())
    {
        context.error ("Could not find " + target + " in " + target);
        return {};
    }

    // Unlike in findFile, a relative path here has one starting point, mediaDirectories, with no
    // search through enclosing composites.
    CompositeFile* current = &mediaDirectories;

    // Every piece but the last must already exist and be a composite; the last one may name a file
    // still to be written.
    for (int i = 0; i < pieces.size() - 1; ++i)
    {
        auto* child = isClimbingPiece (pieces[i]) ? nullptr : findDataChild (*current, pieces[i], true);

        if (child == nullptr)
        {
            context.error ("Could not find " + pieces[i] + " in " + target);
            return {};
        }

        current = dynamic_cast<CompositeFile*> (child);

        if (current == nullptr)
        {
            context.error (child->getRelativePath() + " is not a composite file in " + target);
            return {};
        }
    }

    // The last piece names an entry of the folder reached, never the folder itself or its parent.
    const auto& last = pieces[pieces.size() - 1];

    if (! NativeFileOperations::isPlainFileName (last))
    {
        context.error ("Could not find " + last + " in " + target);
        return {};
    }

    composite = current;
    return current->getChildNativeFile (last);
}

juce::File DataRootDirectory::getNativeFileForPath (const juce::String& path)
{
    CompositeFile* composite = nullptr;
    return getNativeFileForPath (path, {}, composite);
}

//==============================================================================
Document* DataRootDirectory::getProjectDocument()
{
    auto* current = getSession();
    return current != nullptr ? dynamic_cast<ProjectDocument*> (current->projectFile.getFile (true)) : nullptr;
}

Document* DataRootDirectory::getVisualizerComposition (const juce::String& name)
{
    // No entry for a missing file is asked for, because callers read null as "this class has no
    // visualizer". The name "CubeMapFile" looks for "Standard Pack/Visualizer/CubeMapFile.compo".
    return dynamic_cast<Document*> (findFile ("Standard Pack/Visualizer/" + name + ".compo", nullptr, true, false));
}

void DataRootDirectory::applyMediaDirectoriesConfiguration()
{
    if (applyingConfiguration)
        return;

    // Marking an entry read-only below changes the configuration, which can lead back here through
    // variableChanged; the flag stops that second run. The setter restores it on leaving the
    // method.
    const juce::ScopedValueSetter<bool> applying (applyingConfiguration, true);
    auto& list = configuration.mediaDirectories;

    for (int i = 0; i < list.getNumElements(); ++i)
    {
        auto* entry = list.getTypedElement (i);

        if (entry == nullptr || entry->readOnly.getValue())
            continue;

        const auto folder = entry->getFolder();

        // Only folders on a hard disk or CD drive are marked; an unwritable folder on another kind
        // of drive keeps its setting. The mark is only ever set here, since entries that already
        // carry it are skipped above.
        if (! NativeFileOperations::isWritableLocation (folder) && (folder.isOnHardDisk() || folder.isOnCDRomDrive()))
            entry->readOnly.setValue (true);
    }

    // Comes after the loop, when the read-only marks are settled.
    mediaDirectories.updateFromConfiguration();
}

zek::Object* DataRootDirectory::createReferenceElement (File& file, Document& hostDocument, bool shared, zek::Object& parent)
{
    auto element = std::make_unique<ReferenceTextureGenerator>();
    auto* referencer = &element->referencer;

    element->setParent (&parent);
    // The host document is set before the refresh, so that the refresh has a target to take the
    // dynamic variables from.
    referencer->address.setFile (&hostDocument);
    referencer->refreshDynamicVariables();

    for (int i = 0; i < referencer->dynamicVariables.getNumElements(); ++i)
    {
        auto* variable = referencer->dynamicVariables.getTypedElement (i);

        if (variable == nullptr)
            continue;

        // The first variable named "File" or "Referencer" ends the search, even when its value is
        // of another type and nothing could be set. The shared flag matters only for "Referencer".
        if (variable->getName() == "File")
        {
            if (auto* reference = dynamic_cast<FileReference*> (variable->getValue()))
                reference->setFile (&file);

            break;
        }

        if (variable->getName() == "Referencer")
        {
            if (auto* inner = dynamic_cast<ElementReferencer*> (variable->getValue()))
            {
                inner->shared.setValue (shared);
                inner->address.setFile (&file);
            }

            break;
        }
    }

    referencer->dynamicVariables.changed();
    // The caller takes ownership; the element already has its parent but is in no container yet.
    return element.release();
}

//==============================================================================
namespace
{
    /** The key that gives copies fresh uids: from the current service's random generator. */
    juce::uint64 drawImportUidKey()
    {
        if (auto* service = zek::Service::getCurrent())
            return service->getRandomGenerator().nextUint64();

        return (juce::uint64) juce::Random::getSystemRandom().nextInt64();
    }

    /** An empty owned pointer of class OwnedPointer(pointedClass) under parent. */
    void prepareOwnedPointer (zek::ObjectOwnedPointer& pointer, zek::Class* pointedClass, zek::Object* parent)
    {
        pointer.setTargetClass (pointedClass);
        pointer.setParent (parent);
    }

    /** Converts source into a new object of pointedClass under parent through the converter registry:
        the object, which the caller owns, or null when nothing converts it. */
    zek::Object* convertIntoNew (zek::Object& source, zek::Class* pointedClass, zek::Object& parent)
    {
        if (pointedClass == nullptr)
            return nullptr;

        zek::ObjectOwnedPointer pointer;
        prepareOwnedPointer (pointer, pointedClass, &parent);

        // Asking for a converter first lets an unsuitable source end in a plain null, without
        // attempting the conversion.
        if (auto* converters = zek::ObjectConverters::getInstanceWithoutCreating(); converters == nullptr
                                                                                   || ! converters->hasConverter (source, pointer.getClass()))
            return nullptr;

        if (! source.convertTo (pointer))
            return nullptr;

        auto* made = pointer.release();

        // A converter can produce another class than the one asked for. Callers rely on the class,
        // createElementFromFile even with a static_cast, so an unfit object is deleted and
        // reported as null.
        if (made != nullptr && (made->getClass() == nullptr || ! made->getClass()->inheritsFrom (pointedClass)))
        {
            delete made;
            return nullptr;
        }

        // The temporary pointer held the object during the conversion; now that it is released, it
        // is linked to its real parent.
        if (made != nullptr)
            made->setParent (&parent);

        return made;
    }

    /** The nearest document holding object (object itself included), or null. */
    Document* findHoldingDocumentOf (zek::Object* object)
    {
        for (auto* o = object; o != nullptr; o = o->getParent())
            if (auto* document = dynamic_cast<Document*> (o))
                return document;

        return nullptr;
    }
}

void DataRootDirectory::importDocument (const juce::File& documentNativeFile, const DocumentImportOptions& options,
                                        zek::ObjectOwnedVector& targetVector, int targetPosition)
{
    // Elsewhere the import is handed to the rendering service as a message. If it cannot be sent,
    // the work goes on right here.
    if (! isRunningInRenderingService())
    {
        ImportDocumentMessage message (*this, documentNativeFile, options, targetVector, targetPosition);

        if (File::sendToRenderingService (message))
            return;
    }

    auto& context = zek::getCurrentExecutionContext();
    const auto pathText = documentNativeFile.getFullPathName();
    const zek::ScopedExecutionSection section (context, "Import document " + pathText);

    // Asking for creation lets a document outside the media directories be imported too, through
    // an external entry.
    auto* document = dynamic_cast<Document*> (getFile (documentNativeFile, true));

    if (document == nullptr)
    {
        context.error (pathText + " is not a document");
        return;
    }

    zek::StatePtr contentState;

    // A loaded document gives its content as it stands in memory, unsaved changes included.
    // Otherwise the state is read from the disk, without loading the document itself.
    if (document->isLoaded())
    {
        contentState = zek::Object::exportState (document->content, false, false);
    }
    else if (auto state = Document::readDocumentState (document->nativeFile.getFile(), {}, getDataTreePath (*document)))
    {
        contentState = state->findVariableValue ("content");
    }

    if (contentState == nullptr)
    {
        context.error ("Could not find document content");
        return;
    }

    // Fresh uids keep the copy apart from the original, so the same document can be imported twice
    // or into a project that already holds it.
    auto copy = zek::State::cloneWithUidKey (*contentState, drawImportUidKey());

    zek::ObjectOwnedPointer loaded;
    // The pointer is typed by the document's content, not by the vector's element class; the two
    // are matched further down.
    prepareOwnedPointer (loaded, document->getFileContentClass(), &targetVector);
    zek::loadObjectFromState (loaded, context, copy, false);

    if (loaded.get() == nullptr)
    {
        context.error ("Could not find document content");
        return;
    }

    // The visitor runs before the insertion, so the target vector never holds content that is
    // still to be processed.
    if (auto* element = dynamic_cast<Element*> (loaded.get()))
    {
        ImportElementVisitor visitor (context, *this, &options, document->nativeFile.getFile());
        acceptElement (*element, visitor);
    }

    auto* elementClass = targetVector.getElementClass();
    std::unique_ptr<zek::Object> taken;

    // Content that fits the vector, or any content when the vector names no element class, is
    // moved over as it is. Otherwise a converter builds a new object from the loaded pointer,
    // which keeps the original and deletes it on return.
    if (auto* loadedClass = loaded.get()->getClass(); elementClass == nullptr || (loadedClass != nullptr && loadedClass->inheritsFrom (elementClass)))
        taken.reset (loaded.release());
    else
        taken.reset (convertIntoNew (loaded, elementClass, targetVector));

    if (taken == nullptr)
    {
        context.error ("The content of " + document->getName() + " cannot be inserted here");
        return;
    }

    // Content with a text variable "label" is named after the file: "Wall.compo" gives "Wall".
    if (auto* label = dynamic_cast<zek::StringObject*> (taken->findVariable ("label")))
        label->set (documentNativeFile.getFileNameWithoutExtension());

    const auto size = targetVector.getNumElements();
    // Positions out of range append: with 3 elements, -1 and 7 both become 3, while 1 stays 1.
    const auto index = targetPosition < 0 || targetPosition > size ? size : targetPosition;
    targetVector.insert (index, taken.release(), true, false);

    // The other machines of the session hold the same project: they take the change as it is.
    if (auto* current = getSession(); current != nullptr && current->concernsObject (targetVector))
        current->sendMirroring (targetVector, false);
}

zek::Object* DataRootDirectory::createElementFromFile (File& file, bool shared, zek::Object& parent)
{
    // Four ways are tried in turn and the first that works decides: the preview image of a
    // document, a visualizer composition, a conversion into a texture generator, and a layer
    // wrapped in a new Compo. Null means that none applied.
    if (auto* document = dynamic_cast<Document*> (&file))
    {
        // Opening the document fills in its preview image.
        if (document->imagePath.get().isEmpty())
        {
            // The two calls balance each other, so this visit does not leave the document with an
            // extra user.
            document->addUser (nullptr);
            document->removeUser (nullptr);
        }

        // A document that still has no image falls through to the ways below.
        if (document->imagePath.get().isNotEmpty())
        {
            auto generator = std::make_unique<ImageFileTextureGenerator>();
            generator->setParent (&parent);
            generator->file.setPath (document->imagePath.get());
            return generator.release();
        }
    }

    if (auto* visualizer = findVisualizer (file))
        return createReferenceElement (file, *visualizer, shared, parent);

    if (auto* generator = convertIntoNew (file, TextureGenerator::getStaticClass(), parent))
    {
        // Only the first referencer among the element's variables is set to unshared, whatever the
        // shared argument says; that argument is used only for visualizers.
        if (auto* element = dynamic_cast<Element*> (generator))
            for (int i = 0; i < element->getNumVariables(); ++i)
                if (auto* referencer = dynamic_cast<ElementReferencer*> (element->getVariable (i)))
                {
                    referencer->shared.setValue (false);
                    break;
                }

        return generator;
    }

    zek::ObjectOwnedPointer layerPointer;
    prepareOwnedPointer (layerPointer, Layer::getStaticClass(), &parent);

    // The converters are asked before a Compo is built, so a file that makes no layer costs
    // nothing more.
    if (auto* converters = zek::ObjectConverters::getInstanceWithoutCreating(); converters != nullptr
                                                                               && converters->hasConverter (file, layerPointer.getClass()))
    {
        auto compo = std::make_unique<Compo>();
        compo->setParent (&parent);
        compo->rasterizer.resolution.setSize (1600, 900);

        // The layer is made under the new Compo, not under parent. If the conversion fails, compo
        // is deleted with its smart pointer and the method returns null.
        if (auto* layer = convertIntoNew (file, Layer::getStaticClass(), *compo))
        {
            // The cast relies on convertIntoNew, which returns only objects whose class inherits
            // from Layer.
            compo->layers.append (static_cast<Layer*> (layer), true);
            return compo.release();
        }
    }

    return nullptr;
}

Document* DataRootDirectory::findVisualizer (File& file)
{
    // A visualizer for the file's own class takes precedence over one for its content class.
    if (auto* cls = file.getClass())
        if (auto* visualizer = getVisualizerComposition (cls->getClassExpressionText()))
            return visualizer;

    auto* contentClass = file.getFileContentClass();

    if (contentClass == nullptr)
        return nullptr;

    auto name = contentClass->getClassExpressionText();

    // The folders around the file can refine the name. A geometry generator in "particle/emitters"
    // asks for "ParticleGenerator", since the outer folder is checked first; directly in "objects"
    // it asks for "SurfaceGenerator". Elsewhere a generator keeps its content class name. These
    // comparisons respect case.
    if (auto* composite = findEnclosingComposite (file))
    {
        const auto compositeName = composite->nativeFile.getFile().getFileName();
        const auto outerName = composite->nativeFile.getFile().getParentDirectory().getFileName();

        if (outerName.contains ("particle"))
        {
            if (contentClass == GeometryGenerator::getStaticClass())        name = "ParticleGenerator";
            else if (contentClass == GeometryModifier::getStaticClass())    name = "ParticleModifier";
            else if (contentClass == GeometryLayerUser::getStaticClass()) name = "ParticleRenderer";
        }
        else if (compositeName.contains ("objects"))
        {
            if (contentClass == GeometryGenerator::getStaticClass())        name = "SurfaceGenerator";
        }
        else if (compositeName.contains ("point"))
        {
            if (contentClass == GeometryLayerUser::getStaticClass())      name = "PointRenderer";
        }
        else if (compositeName.contains ("line"))
        {
            if (contentClass == GeometryLayerUser::getStaticClass())      name = "LineRenderer";
        }
        else if (compositeName.contains ("surface"))
        {
            if (contentClass == GeometryLayerUser::getStaticClass())      name = "SurfaceRenderer";
        }
    }

    if (contentClass == GeometryLayerUser::getStaticClass())
        name = "SurfaceRenderer";

    return getVisualizerComposition (name);
}

zek::Object* DataRootDirectory::instantiateReference (ElementReferencer& referencer, zek::Object& parent, const DocumentImportOptions* options)
{
    auto* element = referencer.address.getTarget();

    if (element == nullptr)
        return nullptr;

    auto& context = zek::getCurrentExecutionContext();
    const auto external = referencer.address.location.getValue() == ElementReferenceLocation::external;
    std::unique_ptr<zek::Object> made;

    // An external 3D group is rebuilt from its file when the plug-in's converter is registered and
    // accepts that file. If any of this is lacking, made stays null and the copy below takes over.
    if (external)
    {
        auto* referencedFile = referencer.address.file.getFile (true);
        auto* converterClass = zek::findClass (pluginClassNames::scene3dFileGroup3dLayerConverter);
        auto* converters = zek::ObjectConverters::getInstanceWithoutCreating();

        if (dynamic_cast<Group3dLayer*> (element) != nullptr && referencedFile != nullptr && converterClass != nullptr && converters != nullptr)
        {
            if (auto* converter = converters->findConverterOfClass (converterClass); converter != nullptr && converter->canConvert (*referencedFile))
            {
                zek::ObjectOwnedPointer pointer;
                prepareOwnedPointer (pointer, Group3dLayer::getStaticClass(), &parent);

                if (converter->convert (context, *referencedFile, pointer))
                    made.reset (pointer.release());
            }
        }
    }

    // The general way: copy the element's state under fresh uids, so that the copy and the
    // original can exist side by side.
    if (made == nullptr)
    {
        auto copy = zek::State::cloneWithUidKey (*zek::Object::exportState (*element, false, true), drawImportUidKey());
        made.reset (zek::createObjectFromState (context, copy, false, &parent));
    }

    // Both ways end here, so the parent is set whichever of them made the object.
    if (made != nullptr)
        made->setParent (&parent);

    // The visitor needs to know where the content came from: the referenced file for an external
    // address, otherwise the document around the original element. With neither, the path stays
    // empty.
    juce::File documentPath;

    if (external)
        documentPath = referencer.address.file.getNativeFile();
    else if (auto* holder = findHoldingDocumentOf (element->getParent()))
        documentPath = holder->nativeFile.getFile();

    if (auto* madeElement = dynamic_cast<Element*> (made.get()))
    {
        ImportElementVisitor visitor (context, *this, options, documentPath);
        acceptElement (*madeElement, visitor);
    }

    // The caller owns the result, which may be null when the copy could not be created.
    return made.release();
}

juce::String DataRootDirectory::getPathForNativeFile (const juce::File& nativeFile, const zek::Object* start)
{
    // The search begins at start itself and climbs, so the innermost folder that contains the file
    // gives the path, which is the shortest one.
    for (auto* o = start; o != nullptr; )
    {
        if (auto* file = dynamic_cast<const File*> (o))
        {
            const auto folder = file->nativeFile.getFile();

            if (folder != juce::File() && folder.isDirectory() && nativeFile.isAChildOf (folder))
                return nativeFile.getRelativePathFrom (folder).replaceCharacter ('\\', '/');
        }

        o = findEnclosingComposite (*o);
    }

    // Nothing is created here: asking for the path of an external file must not add it to the
    // tree.
    if (auto* file = getFile (nativeFile, false))
    {
        const auto path = file->getRelativePath();

        if (path.isNotEmpty())
            return path;
    }

    // The last resort is the full native path, which findFile accepts as well.
    return nativeFile.getFullPathName();
}

zek::Object* DataRootDirectory::getProjectContent()
{
    auto* document = getProjectDocument();
    return document != nullptr ? document->getContent() : nullptr;
}

juce::File DataRootDirectory::getLastMediaFolder() const
{
    const auto& list = configuration.mediaDirectories;
    const auto count = list.getNumElements();

    if (count == 0)
        return {};

    // The last entry in the configuration's order; one that is null gives an empty File.
    auto* entry = list.getTypedElement (count - 1);
    return entry != nullptr ? entry->getFolder() : juce::File();
}

Session& DataRootDirectory::createSession (const PalvoServerInformation& record)
{
    // The label and the first server are filled in before the session is installed, so whoever
    // reacts to the new session finds it complete. The session pointer owns it from then on, and
    // the returned reference lasts only until it is replaced.
    auto* created = new Session();
    created->label.set (record.hostName.get() + " Session", zek::Notify::no);

    created->servers.append (new SessionServer (record), false);

    session.set (created, true);
    return *created;
}

void DataRootDirectory::setSessionProjectFile (File& file)
{
    auto* current = getSession();

    if (current == nullptr)
        return;

    const auto path = file.getRelativePath();

    // The path in the tree is preferred; a file without one is referenced directly.
    if (path.isNotEmpty())
        current->projectFile.setPath (path);
    else
        current->projectFile.setFile (&file);

    // Only the path is mirrored, and only from the rendering service.
    if (isRunningInRenderingService())
        current->sendMirroring (current->projectFile.path, false);
}

void DataRootDirectory::clearSessionProjectFile()
{
    if (auto* current = getSession())
        current->projectFile.clear();
}

void DataRootDirectory::bringSessionProjectIn()
{
    if (auto* current = getSession())
        current->updateProjectDocument();
}

void DataRootDirectory::appendVolatile (zek::ObjectOwnedVector& vector, zek::Object* object)
{
    // The scope has to be open before the append and outlive it, so that the insertion takes place
    // inside it.
    const zek::VolatileTransactionScope scope (vector);
    vector.append (object, true);
}

void DataRootDirectory::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Only a change within the configuration of an attached root leads to an update, and only in
    // the rendering service. Silent updates are left out, as are the changes that
    // applyMediaDirectoriesConfiguration makes itself.
    if (&variable == &configuration && isAttached() && ! applyingConfiguration && ! isInSilentUpdate()
         && ! configuration.isInSilentUpdate() && isRunningInRenderingService())
        applyMediaDirectoriesConfiguration();

    // The base is told in every case, after the media directories have taken up the new
    // configuration.
    zek::Object::variableChanged (variable, changedObject);
}

//==============================================================================
juce::String getDataTreePath (const File& file)
{
    const auto path = file.getRelativePath();
    // A file with no path in the tree is named by its full native path, so messages and states
    // still say which file is meant.
    return path.isNotEmpty() ? path : file.nativeFile.getFile().getFullPathName();
}

DataRootDirectory* getDataRootDirectory (const zek::Object* object)
{
    if (object == nullptr)
        return nullptr;

    // The object's own space is tried first, and its name is checked because an object can live in
    // another space, such as the private one of a loaded data file.
    if (auto* space = dynamic_cast<zek::ObjectSpace*> (object->getSpace()); space != nullptr && space->getSpaceName() == DataRootDirectory::spaceName)
        if (auto* root = dynamic_cast<DataRootDirectory*> (space->getRoot()))
            return root;

    // Finds the root through the parents when the space does not lead there; the object itself may
    // be the root. The cast only takes back the const that the walk added.
    for (auto* o = object; o != nullptr; o = o->getParent())
        if (auto* root = dynamic_cast<const DataRootDirectory*> (o))
            return const_cast<DataRootDirectory*> (root);

    // The last attempt looks up the space by name, starting from the object, and gives null when
    // its root is of another type.
    if (auto* space = zek::ObjectSpace::findObjectSpace (*object, DataRootDirectory::spaceName))
        return dynamic_cast<DataRootDirectory*> (space->getRoot());

    return nullptr;
}

PALVO_DEFINE_STATIC_CLASS (DataRootDirectory)

DataRootDirectoryClass::DataRootDirectoryClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (DataRootDirectory, configuration, "DataServiceConfiguration", false),
                      ZEK_VARIABLE (DataRootDirectory, session, "OwnedPointer(Session)", false),
                      ZEK_VARIABLE (DataRootDirectory, mediaDirectories, "MediaDirectories", false),
                      ZEK_VARIABLE (DataRootDirectory, unsavedDocuments, "DocumentVector", false),
                      ZEK_VARIABLE (DataRootDirectory, externalFiles, "ExternalFilesDirectory", false),
                      ZEK_VARIABLE (DataRootDirectory, missingFiles, "MissingFilesDirectory", false) } })
{
}

} // namespace palvo
