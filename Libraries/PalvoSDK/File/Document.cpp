/*
 * Keeps a document of the data tree in step with its file: opens it from a stored state, saves it,
 * tracks unsaved edits and preloads its content while it has graphics users. Opening reads a state
 * and fills the content pointer; saving builds a state and hands it to a storage device, whose
 * later answer can mark the document changed again. variableChanged ties the parts together: new
 * content or a changed user count leads to updateAttachedContent, and a moved history position to
 * the unsaved flag. The user count changes only in the rendering service, which other services
 * reach by message.
 */
#include "PalvoSDK/File/Document.h"

#include "PalvoSDK/Element/ElementReferencer.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/File/Message/FileMessage.h"
#include "PalvoSDK/File/native/RecycleBin.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Geometry/Field.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/Light.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/Layer/Shape/ShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/ShapeModifier.h"
#include "PalvoSDK/Layer/Shape/ShapeRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/Task.h"

#include <cmath>
#include <limits>

namespace palvo
{

namespace
{
    // Functions rather than namespace-scope objects, so no font is built during static
    // initialisation, before JUCE is running.
    juce::Font documentInformationLabelFont()   { return juce::Font (12.0f, juce::Font::bold); }
    juce::Font documentInformationValueFont()   { return juce::Font (12.0f, juce::Font::plain); }

    /** Levels a class's base chain is followed up at most (it is short; the bound guards a broken registry). */
    constexpr int maxClassDepth = 256;

    /** The characters a document name may not hold: each becomes a space when the document is saved. */
    constexpr const char* forbiddenNameCharacters = "/\\:*?\"<>|";

    /** The text of a class attribute of cls or of its nearest base that declares it; empty without one. */
    juce::String findInheritedStringAttribute (zek::Class* cls, const juce::String& attribute)
    {
        // The class itself is asked first, then its bases, so a derived class overrides an
        // inherited text. An attribute of another type is passed over and the climb goes on.
        for (int depth = 0; cls != nullptr && depth < maxClassDepth; ++depth, cls = cls->getBaseClass())
            if (auto state = cls->getAttribute (attribute); state != nullptr && state->getType() == zek::State::Type::string)
                return state->getString();

        return {};
    }

    /** Whether cls inherits from base (false when either is null). */
    bool classInherits (zek::Class* cls, zek::Class* base)
    {
        return cls != nullptr && base != nullptr && cls->inheritsFrom (base);
    }

    /** The nearest document that holds object (object itself excluded), or null. */
    Document* findHoldingDocument (const zek::Object& object)
    {
        for (auto* o = object.getParent(); o != nullptr; o = o->getParent())
            if (auto* document = dynamic_cast<Document*> (o))
                return document;

        return nullptr;
    }

    /** Reads a State file whose messages name sourceLabel: its ".bin" companion, when there is one,
        gives the buffers. Null after an error reported to context. */
    zek::StatePtr readLabelledStateFile (zek::ExecutionContext& context, const juce::File& file, const juce::String& sourceLabel)
    {
        if (sourceLabel.isEmpty())
            return zek::StatePtr (zek::State::readFromFile (context, file).release());

        // With a label, both streams are opened here because the label has to reach the parser;
        // they live until the parse returns.
        auto textStream = file.createInputStream();

        if (textStream == nullptr)
        {
            context.error ("File " + file.getFileName() + " cannot be opened for reading");
            return {};
        }

        // The suffix is appended to the whole name: Logo.compo has the companion Logo.compo.bin.
        const auto companion = file.getSiblingFile (file.getFileName() + ".bin");
        auto sideStream = companion.createInputStream();

        // A missing companion is normal and leaves the side stream null. One that exists but
        // cannot be opened is an error, since the state's buffers would be lacking.
        if (sideStream == nullptr && companion.exists())
        {
            context.error ("File " + companion.getFileName() + " cannot be opened for reading");
            return {};
        }

        return zek::StatePtr (zek::State::readFromTextStreams (context, *textStream, sideStream.get(), sourceLabel).release());
    }
}

//==============================================================================
Document::Document()
{
    initialiseVariables();
}

Document::Document (const juce::File& path, zek::Class* contentClass)
    : CompositeFile (path)
{
    // The parent links come before the class and name are set, so both constructors start from the
    // same linked variables.
    initialiseVariables();

    // Without a content class, or when no document class can be generated over it, the object
    // keeps the class Document.
    if (contentClass != nullptr)
        if (auto* cls = zek::getTemplateClass ("Document", contentClass))
            setClass (cls);

    // The name is derived by hand: while the base constructor runs, a virtual call cannot reach
    // Document's variableChanged, which does this for later file changes.
    name.set (path.getFileNameWithoutExtension(), zek::Notify::no);
}

Document::~Document() = default;

void Document::initialiseVariables()
{
    // Both constructors come through here. A variable left out of this list has no path up to its
    // document, and findHoldingDocument and similar climbs would miss it.
    for (auto* variable : std::initializer_list<zek::Object*> { &name, &author, &description, &imagePath, &softwareVersion, &codec,
                                                               &resolution, &pixelFormat, &timeBase, &length, &hasBeenEdited,
                                                               &hasUnsavedChanges, &versions, &numGraphicsUsers, &fileDependencies,
                                                               &refreshFileDependencies, &uiState, &content, &history,
                                                               &attachedContent })
        variable->setParent (this);
}

//==============================================================================
std::unique_ptr<Document> Document::createForExtension (const juce::File& path, const juce::String& extension)
{
    /** The kind of each extension, in the order of comparison: the content class for the generator
        "Document", or a document class of its own. The classes of the modules not built here are
        asked of the registry by name. */
    using ClassGetter = zek::Class* (*)();
    // Each row sets exactly one getter. They are functions so that a class is asked for when a
    // document is made, not when the table is built.
    struct Kind { const char* extension; ClassGetter contentClass; ClassGetter documentClass; };

    static const Kind kinds[] =
    {
        { ".compo",   [] { return TextureGenerator::getStaticClass(); },                nullptr },
        { ".scene",   nullptr,                                                           [] { return SceneDocument::getStaticClass(); } },
        { ".light",   [] { return Light::getStaticClass(); },                           nullptr },
        { ".layer",   [] { return Layer::getStaticClass(); },                           nullptr },
        { ".2dm",     [] { return TextureModifier::getStaticClass(); },                 nullptr },
        { ".shg",     [] { return ShapeGenerator::getStaticClass(); },                  nullptr },
        { ".shm",     [] { return ShapeModifier::getStaticClass(); },                   nullptr },
        { ".shr",     [] { return ShapeRenderer::getStaticClass(); },                   nullptr },
        { ".3dg",     [] { return GeometryGenerator::getStaticClass(); },               nullptr },
        { ".3dm",     [] { return GeometryModifier::getStaticClass(); },                nullptr },
        { ".3df",     [] { return Field::getStaticClass(); },                           nullptr },
        { ".3dpr",    [] { return zek::findClass (pluginClassNames::particleRule); },     nullptr },
        { ".3dr",     [] { return GeometryLayerUser::getStaticClass(); },               nullptr },
        { ".project", nullptr,                                                           [] { return ProjectDocument::getStaticClass(); } },
    };

    for (const auto& kind : kinds)
    {
        // An exact, case-sensitive match that includes the dot: ".compo" is found, while "compo"
        // and ".COMPO" end in null.
        if (extension != kind.extension)
            continue;

        zek::Class* cls = nullptr;

        // A documentClass is used as it is; a contentClass is wrapped, so ".light" gives
        // Document(Light). If the registry does not know the content class, cls stays null and so
        // does the result.
        if (kind.documentClass != nullptr)
            cls = kind.documentClass();
        else if (auto* contentClass = kind.contentClass())
            cls = zek::getTemplateClass ("Document", contentClass);

        auto document = std::unique_ptr<Document> (cls != nullptr ? dynamic_cast<Document*> (cls->createObject()) : nullptr);

        if (document == nullptr)
            return nullptr;

        // Set without notification, so variableChanged does not derive the name from the file;
        // that is done two lines further down.
        document->nativeFile.setFile (path, zek::Notify::no);
        // The file is taken to be writable without asking the disk.
        document->nativeFileWritable.setValue (true, zek::Notify::no);
        document->name.set (path.getFileNameWithoutExtension());
        return document;
    }

    return nullptr;
}

// Subclasses share the document class of their base: an element derived from TextureGenerator gets
// Document(TextureGenerator). An element of none of these kinds gets null, and createForElement
// then makes no document.
zek::Class* Document::getDocumentClassForElementClass (zek::Class* elementClass)
{
    if (elementClass == nullptr)
        return nullptr;

    // Kinds stored in Document(C) of their base C, in the order they are tested.
    using ClassGetter = zek::Class* (*)();
    static const ClassGetter generatedOverBase[] =
    {
        [] { return TextureGenerator::getStaticClass(); },
        [] { return TextureModifier::getStaticClass(); },
        [] { return ShapeGenerator::getStaticClass(); },
        [] { return ShapeModifier::getStaticClass(); },
        [] { return ShapeRenderer::getStaticClass(); },
        [] { return GeometryGenerator::getStaticClass(); },
        [] { return GeometryModifier::getStaticClass(); },
    };

    // The first base that matches wins, so the order of the table matters for a class that
    // inherits from two of them.
    for (auto* getter : generatedOverBase)
        if (auto* base = getter(); classInherits (elementClass, base))
            return zek::getTemplateClass ("Document", base);

    if (classInherits (elementClass, Scene::getStaticClass()))
        return SceneDocument::getStaticClass();

    if (classInherits (elementClass, Project::getStaticClass()))
        return ProjectDocument::getStaticClass();

    // Unlike the table's kinds, the document is generated over the element's own class, not over
    // the base.
    if (classInherits (elementClass, GeometryLayerUser::getStaticClass()))
        return zek::getTemplateClass ("Document", elementClass);

    return nullptr;
}

juce::String Document::getDocumentExtension (Document& document)
{
    // The text carries no leading dot, as getNameWithoutDocumentExtension shows by adding one. It
    // is empty when no class in the chain declares it.
    return findInheritedStringAttribute (document.getFileContentClass(), "documentExtension");
}

// Every null return comes before the element is handed over, so after a failure the caller still
// has it to look after.
Document* Document::createForElement (Element& element, const juce::String& documentName, zek::Object* parent)
{
    auto* cls = getDocumentClassForElementClass (element.getClass());

    if (cls == nullptr)
        return nullptr;

    auto* document = dynamic_cast<Document*> (cls->createObject (parent));

    if (document == nullptr)
        return nullptr;

    // The content is an owning pointer: from here on the element belongs to the document.
    document->content.set (&element, true);
    document->name.set (documentName);
    return document;
}

zek::Class* Document::getFileContentClass()
{
    auto* cls = File::getFileContentClass();
    // The fallback gives callers such as getDocumentExtension a class to query even when the
    // document has no content class of its own.
    return cls != nullptr ? cls : zek::findClass ("Object");
}

//==============================================================================
juce::String Document::getNameWithoutDocumentExtension()
{
    const auto fullName = getName();
    const auto extension = getDocumentExtension (*this);

    // "Logo.compo" with the extension "compo" loses 5 + 1 characters and becomes "Logo". Only the
    // extension is lowered, not the name, so "Logo.COMPO" is returned whole.
    if (extension.isNotEmpty() && fullName.endsWith ("." + extension.toLowerCase()))
        return fullName.dropLastCharacters (extension.length() + 1);

    return fullName;
}

bool Document::isUnsaved() const
{
    // Unsaved is a matter of place, not of edits: the document sits in the root's list of unsaved
    // documents. Edits are tracked apart from this, by hasUnsavedChanges.
    auto* root = getDataRootDirectory (this);
    return root != nullptr && getParent() == &root->unsavedDocuments;
}

bool Document::hasNativeFile() const
{
    // Both conditions count: a document still in the unsaved list has no usable file even if a
    // path is set, and save relies on this order.
    return ! isUnsaved() && nativeFile.getFile() != juce::File();
}

juce::File Document::getContentFile() const
{
    if (! hasNativeFile())
        return {};

    const auto path = nativeFile.getFile();
    // A document can be a plain file or a folder; a folder keeps its content in the entry
    // ".content".
    return path.isDirectory() ? path.getChildFile (".content") : path;
}

//==============================================================================
zek::StatePtr Document::readDocumentState (const juce::File& path, const juce::String& versionName, const juce::String& sourceLabel)
{
    if (path == juce::File())
        return {};

    auto file = path;

    // A version name names one entry of the versions, never a path that leads elsewhere.
    if (versionName.isNotEmpty() && ! NativeFileOperations::isPlainFileName (versionName))
        return {};

    // A folder document's version 3 is .versions/3 inside the folder. For the plain file
    // Logo.compo it is .versions/Logo.compo.3 beside it, the file name keeping apart the documents
    // that share one .versions folder.
    if (path.isDirectory())
        file = versionName.isNotEmpty() ? NativeFileOperations::getChildPath (path.getChildFile (".versions"), versionName) : path.getChildFile (".content");
    else if (versionName.isNotEmpty())
        file = NativeFileOperations::getChildPath (path.getSiblingFile (".versions"), path.getFileName() + "." + versionName);

    // A second check, on the path as built: a version has to lie directly in a .versions folder,
    // whatever the name made of it.
    if (versionName.isNotEmpty() && file.getParentDirectory().getFileName() != ".versions")
        return {};

    auto& context = zek::getCurrentExecutionContext();

    // A missing file gives null without a report of its own; open turns that into its status
    // error.
    if (! file.existsAsFile())
        return {};

    // Tested before reading, so an oversized file is refused without being brought into memory.
    if (file.getSize() > maxDocumentFileSize)
    {
        context.error ("File " + file.getFullPathName() + " is larger than a document can be ("
                       + juce::String (maxDocumentFileSize / (1024 * 1024)) + " MB)");
        return {};
    }

    return readLabelledStateFile (context, file, sourceLabel);
}

bool Document::load (zek::SuccessStatus& status)
{
    // An empty version name means the current file.
    return open (status, {});
}

bool Document::isLoaded() const
{
    // Loaded means having content, so a document opened with warnings counts as loaded too.
    return content.get() != nullptr;
}

bool Document::open (zek::SuccessStatus& status, const juce::String& versionName)
{
    // Brought up to date first, because the steps below read the path and name of the file.
    ensureIsUpToDate();

    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Open " + getName());

    // The label stands for the file in the parser's messages, so they show the path within the
    // data tree.
    auto sourceLabel = getRelativePath().replaceCharacter ('/', '\\');

    if (versionName.isNotEmpty())
        sourceLabel << " (version " << versionName << ")";

    const auto state = readDocumentState (nativeFile.getFile(), versionName, sourceLabel);

    // A missing, oversized or unreadable file and a refused version name all arrive here as null,
    // with the same status text.
    if (state == nullptr)
    {
        status.setError ("Could not parse file");
        return false;
    }

    bool ok = true;
    // Held back until the loop ends: the content must be checked for a uid already in use before
    // any object is made from it.
    zek::StatePtr contentState;

    for (int i = 0; i < state->getNumVariables(); ++i)
    {
        const auto& entryName = state->getVariableName (i);
        const auto& entry = state->getVariableValue (i);

        if (entryName == "softwareVersion")
        {
            // A version that does not load lowers no result: opening goes on, just without the
            // comparison below.
            const bool loaded = entry != nullptr && zek::loadObjectFromState (softwareVersion, context, entry, false);

            // A newer file is only warned about, and loading continues.
            if (auto* program = zek::Program::getInstance(); loaded && program != nullptr
                                                                && program->softwareVersion.isOlderThan (softwareVersion))
                context.warning ("\"" + getName() + "\" was created with a newer version of " + softwareVersion.toString()
                                 + ". It might not work as expected on this version of Palvo.");

            codec.set ("Palvo " + softwareVersion.toString());
        }
        else if (entryName == "signature")
        {
            // Recognised and skipped, so it does not reach loadExtraEntry and count as unknown.
            continue;
        }
        else if (entryName == "content")
        {
            contentState = entry;

            // The root element always opens loading, whatever state it was saved in.
            if (auto* value = entry != nullptr ? entry->getOwnedStatePointer() : nullptr;
                value != nullptr && value->getType() == zek::State::Type::variables)
            {
                // The state is edited before the object exists, so the element already starts with
                // this value. An existing entry is replaced, not added twice.
                const auto index = value->indexOfVariable ("loading");
                auto active = zek::makeState (juce::String ("active"));

                if (index >= 0)
                    value->setVariableValue (index, active);
                else
                    value->addVariable ("loading", active);
            }
        }
        else if (entryName == "uiState")
        {
            // Only the entries of the kind and the content decide the answer; what the user
            // interface kept reports its own problems.
            if (entry != nullptr)
                zek::loadObjectFromState (uiState, context, entry, false);
        }
        else
        {
            zek::ObjectImporter importer (context, entry, false);
            // The call stands left of ok on purpose: after an earlier failure, the short-circuit
            // would otherwise skip the remaining entries.
            ok = loadExtraEntry (importer, entryName) && ok;
        }
    }

    // Stays null when the entry is missing or does not hold an owned object.
    auto* contentValue = contentState != nullptr ? contentState->getOwnedStatePointer() : nullptr;

    // A content whose variables all have their defaults is written as its class alone: only a value
    // without class is no content.
    if (contentValue == nullptr || (contentValue->isVoid() && contentValue->getClassExpression() == nullptr))
    {
        status.setError ("Could not find document content");
        return false;
    }

    // A copy of an open document made outside the program holds the same uids: loading it would take
    // the open document's objects over.
    if (auto* space = getSpace(); space != nullptr && contentValue->uid != 0)
    {
        // Only the uid of the root element is looked up; a uid of 0 means it has none, and the
        // test is then skipped.
        if (auto* existing = space->findObject (contentValue->uid))
        {
            // An object outside any document is named itself, so the message always tells the user
            // what to close.
            auto* holder = findHoldingDocument (*existing);
            const auto holderName = holder != nullptr ? holder->getName() : existing->getName();

            status.setError ("\nThis document is a variant of an already opened document.\nClose " + holderName
                             + " first and try again.\n\nNote: in order to avoid this limitation, it's recommanded to clone documents\n"
                               "using 'File > Save As' in Palvo rather than via the OS browser.");
            // Refused before the content is touched, though the other entries, such as
            // softwareVersion and uiState, have been applied by now.
            return false;
        }
    }

    // Loading stands left of ok here as well, so warnings from extra entries do not keep the
    // content from being loaded.
    ok = zek::loadObjectFromState (content, context, contentState, false) && ok;

    // False with a warning does not mean that nothing was opened: the content may well be in
    // place, and isLoaded tells.
    if (! ok)
        status.setWarning ("Some warnings happened when loading the state");

    // Comes last because it copies values out of the content just loaded.
    refreshDescriptiveVariables();
    return ok;
}

namespace
{
    /** The first variable of element that is a video rasterizer, or null. */
    VideoRasterizer* findVideoRasterizerVariable (Element& element)
    {
        const auto numVariables = element.getNumVariables();

        // Only the element's direct variables are looked at, in their order; a rasterizer nested
        // deeper is not found.
        for (int i = 0; i < numVariables; ++i)
            if (auto* rasterizer = dynamic_cast<VideoRasterizer*> (element.getVariable (i)))
                return rasterizer;

        return nullptr;
    }

    /** A side of a canvas in whole pixels, rounded towards zero. A side that is not a number or is
        negative counts as 0, one beyond the largest size as the largest size: a canvas that follows
        another one can answer anything, and the cast of such a value is undefined. */
    juce::int32 toWholePixels (float side) noexcept
    {
        // NaN, negative sides and negative infinity give 0; positive infinity gives 2147483647.
        if (! std::isfinite (side) || side <= 0.0f)
            return std::isinf (side) && side > 0.0f ? std::numeric_limits<juce::int32>::max() : 0;

        // Compared as doubles because a float cannot hold 2147483647 exactly: it would round to
        // 2147483648, which overflows the cast. 1920.7 gives 1920, and 3.0e9 gives 2147483647.
        return (juce::int32) juce::jmin ((double) side, (double) std::numeric_limits<juce::int32>::max());
    }
}

// Copies what the content says about itself into the document's own variables, the ones
// declareCachedVariables lists. Each group is filled only if the content has its source: an
// element without the description tool, a rasterizer or a main animation leaves the matching
// values as they were.
void Document::refreshDescriptiveVariables()
{
    auto* element = dynamic_cast<AnnotatedElement*> (content.get());

    if (element == nullptr)
        return;

    if (auto* tool = dynamic_cast<DescriptionTool*> (element->findTool (DescriptionTool::getStaticClass())))
    {
        author.set (tool->author.get());
        tool->documentation.copyTo (description);
        imagePath.set (tool->image.getPath());
    }

    if (auto* rasterizer = findVideoRasterizerVariable (*element))
    {
        const auto canvasSize = rasterizer->getResolution();
        resolution.width.setValue (toWholePixels (canvasSize.x));
        resolution.height.setValue (toWholePixels (canvasSize.y));
        pixelFormat.setValues (*rasterizer->getOutputPixelFormat(), zek::Notify::yes);
    }

    // Found by name, since not every element has such a variable; the pointer may also be empty or
    // hold something other than a timeline.
    if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (element->findVariable ("mainAnimation")))
    {
        if (auto* timeline = dynamic_cast<TimelineCue*> (pointer->get()))
        {
            // A negative duration is stored as 0, which bindMediaProperties reads as no length.
            length.setValue (juce::jmax (0.0, timeline->duration.getValue()));
            timeBase.p.setValue (timeline->timeBase.p.getValue());
            timeBase.q.setValue (timeline->timeBase.q.getValue());
        }
    }
}

// Nothing is saved here: edits not yet written go with the content.
void Document::unload()
{
    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Close document " + getRelativePath());

    content.set (nullptr, true);
    // Cleared after the content is gone, so the closed document does not go on asking to be saved.
    clearUnsavedChanges();
}

//==============================================================================
void Document::save (const juce::String& path)
{
    // In another service the request travels as a message and this call returns at once, before
    // the file is written.
    if (routedAwayFrom<SaveDocumentMessage> (*this, path))
        return;

    auto& context = zek::getCurrentExecutionContext();

    auto cleanName = name.get();

    // "a/b:c" becomes "a b c". One space replaces each character, so the length stays the same.
    for (auto* c = forbiddenNameCharacters; *c != 0; ++c)
        cleanName = cleanName.replaceCharacter ((juce::juce_wchar) *c, ' ');

    name.set (cleanName);

    const zek::ScopedExecutionSection section (context, "Save document " + getName() + (path.isNotEmpty() ? " as " + path : juce::String()));

    // path matters only for a document without a file; one that has a file is saved in place.
    if (nativeFile.getFile() == juce::File())
    {
        auto* root = getDataRootDirectory (this);

        if (root == nullptr)
            return;

        CompositeFile* destination = nullptr;
        const auto target = findSaveTarget (path, destination);

        // No target, or one that could not be prepared, ends the save with the document still
        // marked as it was.
        if (target == juce::File() || ! createDocumentFile (context, target, false))
            return;

        // This has to happen before the write: while the document is in the unsaved list,
        // hasNativeFile is false and getContentFile is empty, so writeDocumentState would refuse.
        if (destination != nullptr && isUnsaved())
            root->unsavedDocuments.moveSorted (*this, destination->files, true);
    }

    if (! writeDocumentState (context, getContentFile()))
        return;

    // Cleared once the write is accepted, not once it is done; if the device later reports an
    // error, resultReceived sets the flag again.
    clearUnsavedChanges();
    // Elements that show this document by reference reload their instance, so they pick up what
    // was just saved.
    reloadReferencersOfUsers();
}

juce::File Document::findSaveTarget (const juce::String& path, CompositeFile*& destination)
{
    // Reset first, so a null result never leaves the caller with an old destination.
    destination = nullptr;
    auto* root = getDataRootDirectory (this);
    return root != nullptr ? root->getNativeFileForPath (path, getDocumentExtension (*this), destination) : juce::File();
}

void Document::reloadReferencersOfUsers()
{
    // Taken first: a reload may change who uses the document.
    for (auto* reference : users.getObjects())
    {
        // A reference can be null in this list, so it is tested before the climb.
        if (reference == nullptr)
            continue;

        // The climb stops at the nearest referencer: one that encloses it is not triggered from
        // here.
        for (auto* o = reference->getParent(); o != nullptr; o = o->getParent())
        {
            if (auto* referencer = dynamic_cast<ElementReferencer*> (o))
            {
                referencer->reloadInstance.trig();
                break;
            }
        }
    }
}

zek::StatePtr Document::createDocumentState()
{
    // The file records the version of the program that writes it, not the one that first made it;
    // open compares against this.
    if (auto* program = zek::Program::getInstance())
        program->softwareVersion.copyTo (softwareVersion);

    // Leaving out defaults can reduce a content to its class alone, a form that open accepts.
    zek::StateObjectExporter exporter (zek::ObjectExporter::omitDefaultValues);
    exporter.writeObjectVariable ("softwareVersion", softwareVersion);
    // Subclasses add their own entries here; each has to be accepted again by their
    // loadExtraEntry.
    exportExtraEntries (exporter);
    exporter.writeOwnedObjectVariable ("content", content.get(), nullptr);
    exporter.writeObjectVariable ("uiState", uiState);

    auto state = exporter.getRootState();
    // 0 means no uid. The wrapper is no object of its own; the content inside is what open checks
    // for a uid.
    state->uid = 0;
    return state;
}

bool Document::writeDocumentState (zek::ExecutionContext& context, const juce::File& file)
{
    // Without this test, saving a closed document would replace its file by one without content.
    if (content.get() == nullptr)
    {
        context.error ("Document " + getName() + " (" + nativeFile.getFile().getFullPathName() + ") is not opened, cannot save");
        return false;
    }

    if (file == juce::File())
    {
        context.error ("Document " + getName() + " has no file, cannot save");
        return false;
    }

    auto state = createDocumentState();
    auto* device = findOrCreateStorageDevice (*this, file);

    if (device == nullptr)
    {
        context.error ("Document " + getName() + " (" + file.getFullPathName() + ") is in no engine, cannot save");
        return false;
    }

    // A nonzero answer means the device took the request. True is therefore "accepted", not "on
    // disk", and the outcome arrives later at writeOutcome.
    if (device->saveStateToFile (state, file, file.getParentDirectory(), writeOutcome) != 0)
        return true;

    // A device that takes nothing more (closed) leaves the file to be written here rather than lost.
    return state->writeToFile (context, file, file.getParentDirectory());
}

// Called when the storage device answers. Only an error status has an effect; a success, another
// type of result or null changes nothing.
void Document::WriteOutcomeReceiver::resultReceived (juce::uint64, zek::Object* result)
{
    auto* status = dynamic_cast<zek::SuccessStatus*> (result);

    if (status != nullptr && status->isError())
    {
        // The file on disk is not what the content holds: the document must not look saved.
        zek::getCurrentExecutionContext().error ("Document " + document.getName() + " was not saved: " + status->getMessage());
        document.hasUnsavedChanges.setValue (true);
    }

    // The result belongs to the receiver, so it is destroyed here on every path.
    if (result != nullptr)
        result->destroy();
}

bool Document::createDocumentFile (zek::ExecutionContext& context, const juce::File& target, bool asFolder)
{
    // The path changes only after the target is ready, so a failure leaves the document with its
    // former file.
    if (! prepareTarget (context, target, asFolder))
        return false;

    nativeFile.setFile (target);
    return true;
}

bool Document::prepareTarget (zek::ExecutionContext& context, const juce::File& target, bool asFolder)
{
    // The document's own file needs no preparation, and going on would send it to the recycle bin.
    if (target == nativeFile.getFile())
        return true;

    // A warning, not a refusal: anything at target, file or folder, gives way to the document.
    if (target.exists())
    {
        context.warning (target.getFullPathName() + " already exists, overriding");

        // The file it replaces stays restorable from the desktop's recycle bin.
        juce::String reason;

        if (! native::moveToRecycleBin (target, reason))
        {
            context.error ((asFolder ? "Could not delete directory " : "Could not delete ") + target.getFullPathName());
            return false;
        }
    }

    if (! asFolder)
    {
        // The file is created empty, which shows early that the place can be written;
        // writeDocumentState fills it afterwards.
        if (const auto created = target.create(); created.failed())
        {
            context.error ("Could not create file " + target.getFullPathName() + ": " + created.getErrorMessage());
            return false;
        }

        return true;
    }

    if (const auto created = target.createDirectory(); created.failed())
    {
        context.error ("Could not create directory " + target.getFullPathName() + ": " + created.getErrorMessage());
        return false;
    }

    // The folder form needs this entry as well, since getContentFile points to it as soon as the
    // path is a folder.
    if (const auto created = target.getChildFile (".content").create(); created.failed())
    {
        context.error ("Could not create file " + target.getChildFile (".content").getFullPathName() + ": " + created.getErrorMessage());
        return false;
    }

    return true;
}

void Document::clearUnsavedChanges()
{
    hasUnsavedChanges.setValue (false);
}

// A plain document has no extra entries. A subclass that writes some here has to read them in
// loadExtraEntry, or opening its own files gives a warning and returns false.
void Document::exportExtraEntries (zek::ObjectExporter&)
{
}

bool Document::loadExtraEntry (zek::ObjectImporter& importer, const juce::String& entryName)
{
    auto* cls = const_cast<Document*> (this)->getClass();
    // A document whose class cannot be had is named by getClassName, so the warning still tells
    // where the entry was met.
    importer.sendUnknownVariableWarning (cls != nullptr ? cls->getClassExpressionText() : getClassName(), entryName);
    // False lowers the result of open, which then ends with a warning status while the content is
    // loaded as usual.
    return false;
}

//==============================================================================
void Document::addGraphicsUser()
{
    auto* service = zek::Service::getCurrent();

    if (isRunningInRenderingService())
    {
        // The change reaches variableChanged, which calls updateAttachedContent: going from 0 to 1
        // attaches the content. Each addition needs a matching removeGraphicsUser, or the content
        // stays attached.
        numGraphicsUsers.setValue (numGraphicsUsers.getValue() + 1);
        return;
    }

    // The current thread may belong to no service at all, in which case nobody can be asked for
    // the rendering service.
    auto* rendering = service != nullptr ? service->getServiceByName (renderingServiceName) : nullptr;

    if (rendering == nullptr)
    {
        zek::getCurrentExecutionContext().error ("Could not connect to rendering service, skipping addGraphicsUser() message");
        return;
    }

    // The count is not touched here: the rendering service performs the addition when it handles
    // the message, so callers cannot rely on the new value at once.
    const AddGraphicsUserDocumentMessage message (*this);
    rendering->sendMessage (message, service);
}

void Document::removeGraphicsUser()
{
    // Shared by the two failures below: no current service, and no rendering service to be found
    // from it.
    static const juce::String unreachable ("Don't know how to connect to rendering service, skipping removeGraphicsUser() message");
    auto* service = zek::Service::getCurrent();

    if (service == nullptr)
    {
        zek::getCurrentExecutionContext().error (unreachable);
        return;
    }

    if (isRunningInRenderingService())
    {
        // The count never goes below 0. Reaching 0 detaches the content through variableChanged
        // and updateAttachedContent.
        if (numGraphicsUsers.getValue() > 0)
        {
            numGraphicsUsers.setValue (numGraphicsUsers.getValue() - 1);
            return;
        }

        // One more removal than additions: a user lost count somewhere; the log keeps a trace.
        const zek::ScopedExecutionSection section (zek::getCurrentExecutionContext(),
                                                   "removeGraphicsUser called when no Graphics User !!!" + getName() + " 0");
        return;
    }

    auto* rendering = service->getServiceByName (renderingServiceName);

    if (rendering == nullptr)
    {
        zek::getCurrentExecutionContext().error (unreachable);
        return;
    }

    const RemoveGraphicsUserDocumentMessage message (*this);
    rendering->sendMessage (message, service);
}

// Brings the attachment in line with the content and the user count, and can be called again
// without harm: content with users is attached once, content without users is detached, and
// content replaced by another is detached first. attachedContent remembers what was attached, so
// the old element can still be reached after content points elsewhere.
void Document::updateAttachedContent()
{
    auto* element = dynamic_cast<Element*> (content.get());
    auto* attached = dynamic_cast<Element*> (attachedContent.get());

    // Comes before the early returns, so a replaced element is detached even when the document is
    // now empty or unused.
    if (attached != nullptr && attached != element)
        attached->detachFromEngine();

    if (element == nullptr)
    {
        attachedContent.set (nullptr, true);
        return;
    }

    // Without users the content stays loaded and only leaves the engine; a later user attaches it
    // again without reading the file.
    if (numGraphicsUsers.getValue() == 0)
    {
        if (element->isPreloaded())
            element->detachFromEngine();

        attachedContent.set (nullptr, true);
        return;
    }

    // A second user finds the content preloaded, so going from 1 to 2 does nothing.
    if (element->isPreloaded())
        return;

    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Preload " + getName());
    element->attachToEngine (findEngine (*this), true);
    attachedContent.set (element, true);
    const zek::ScopedExecutionSection userInterface (context, "Load User Interface");
}

void Document::reload (bool recursively)
{
    if (! isRunningInRenderingService())
    {
        File::reload (recursively);     // sent to the rendering service
        return;
    }

    // The document's own content is not read again; only its sub-files are reloaded.
    if (recursively)
        for (int i = 0; i < getNumSubFiles(); ++i)
            if (auto* sub = getSubFile (i))
                sub->reload (true);
}

//==============================================================================
juce::String Document::getName() const
{
    // The file name keeps its extension, so a saved document answers "Logo.compo" while its name
    // variable holds "Logo". The name variable counts only without a file, and the class name is
    // the last resort.
    if (nativeFile.getFile() != juce::File())
        return nativeFile.getFile().getFileName();

    if (name.get().isNotEmpty())
        return name.get();

    if (auto* cls = const_cast<Document*> (this)->getClass())
        return cls->getName();

    return {};
}

zek::Object* Document::findVariable (const juce::String& variableName) const
{
    // The history appears in none of the class descriptions below, so a search by name has to be
    // answered by hand.
    if (variableName == "history")
        return const_cast<zek::History*> (&history);

    return CompositeFile::findVariable (variableName);
}

// Besides the class itself, this gives the content pointer its matching type: with
// Document(Light), content becomes an OwnedPointer(Light).
void Document::setClass (zek::Class* newClass)
{
    CompositeFile::setClass (newClass);

    auto* generated = dynamic_cast<zek::TemplateGeneratedClass*> (newClass);

    // A class derived from a generated one, not generated itself, is followed up to the generated
    // class in its base chain.
    for (auto* cls = newClass; generated == nullptr && cls != nullptr; cls = cls->getBaseClass())
        generated = dynamic_cast<zek::TemplateGeneratedClass*> (cls);

    // A class with no "fileContent" parameter, the one DocumentClassGenerator declares, leaves the
    // content pointer's class as it is.
    if (generated == nullptr || generated->findParameterValue ("fileContent") == nullptr)
        return;

    if (auto* contentClass = newClass->getClassAttribute ("fileContent", nullptr))
        if (auto* pointerClass = zek::getTemplateClass ("OwnedPointer", contentClass))
            content.setClass (pointerClass);
}

void Document::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Only a real path renames the document; clearing the file keeps the last name.
    if (&variable == &nativeFile && nativeFile.getFile() != juce::File())
        name.set (nativeFile.getFile().getFileNameWithoutExtension());
    else if (&variable == &editable && isRunningInRenderingService())
        spreadEditabilityToContent();
    else if (&variable == &refreshFileDependencies && isRunningInRenderingService())
        updateFileDependencies();

    trackUnsavedChanges (variable, changedObject);

    // changedObject separates a replaced content from an edit somewhere inside it: both arrive
    // with variable as content, but only the first may attach or detach.
    if ((&variable == &numGraphicsUsers || (&variable == &content && &changedObject == &content)) && isRunningInRenderingService())
        updateAttachedContent();

    CompositeFile::variableChanged (variable, changedObject);
}

void Document::trackUnsavedChanges (zek::Object& variable, zek::Object& changedObject)
{
    // Same test as in variableChanged: only another content restarts the history, not an edit
    // inside the present one.
    if (&variable == &content && &changedObject == &content)
    {
        if (content.get() != nullptr && isRunningInUserInterface())
        {
            auto* contentClass = content.get()->getClass();
            // This text marks the opening point at position 0. It must differ from "Clear
            // history", or undoing back to it would not clear the unsaved flag below.
            history.clear (hasNativeFile() ? "Open " + getName()
                                           : "New " + (contentClass != nullptr ? contentClass->getName() : juce::String()));
        }

        return;
    }

    if (&variable == &history && &changedObject == &history.position)
    {
        // Back at the opening point the document is as it was read; a cleared history has no such point.
        if (history.getPosition() == 0 && history.getTransactionText (0) != "Clear history")
        {
            const zek::VolatileTransactionScope scope (hasUnsavedChanges);
            hasUnsavedChanges.setValue (false);
        }
        else
        {
            // Every other position counts as edited, whether reached by a new change, an undo or a
            // redo.
            markEdited();
        }

        return;
    }

    // The cast doubles as a test of the service: anywhere else it gives null and the document is
    // not registered.
    if (&variable == &hasBeenEdited && hasUnsavedChanges.getValue())
        if (auto* service = dynamic_cast<RenderingService*> (zek::Service::getCurrent()))
            service->addDocumentWithUnsavedChanges (*this);
}

// The content follows the document but remembers its own setting. When the document stops being
// editable, active content becomes activationRequested; when it is editable again, only that state
// returns to active. Content in any other state keeps it throughout.
void Document::spreadEditabilityToContent()
{
    auto* element = dynamic_cast<Element*> (content.get());

    if (element == nullptr)
        return;

    const zek::VolatileTransactionScope scope (*element);
    // Read once before any change, so both branches decide on the content's original state.
    const auto own = element->editable.getValue();

    if (editable.getValue() != zek::ActivationState::active)
    {
        if (own == zek::ActivationState::active)
            element->editable.setValue (zek::ActivationState::activationRequested);
    }
    else if (own == zek::ActivationState::activationRequested)
    {
        element->editable.setValue (zek::ActivationState::active);
    }
}

bool Document::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // These stay editable even when the document is not, so it can still be opened, undone or
    // refreshed; the base class decides for the others.
    if (dynamic_cast<const zek::Task*> (&variable) != nullptr || &variable == &history || &variable == &content
         || &variable == &refreshFileDependencies)
        return true;

    return CompositeFile::isVariableEditable (variable, declarator);
}

juce::Time Document::getModificationTime() const
{
    if (isUnsaved() || nativeFile.getFile() == juce::File())
    {
        // A document without a file gets the program's start time, a fixed value, so repeated
        // checks do not see it change.
        auto* program = zek::Program::getInstance();
        return program != nullptr ? program->startTime.getValue() : juce::Time();
    }

    juce::Time latest;

    // For a folder document the newer of the folder and its .content counts, since rewriting an
    // entry need not change the folder's own time. For a plain file both paths are the same.
    for (const auto& path : { nativeFile.getFile(), getContentFile() })
        if (path != juce::File() && path.exists())
            if (const auto time = path.getLastModificationTime(); time.toMilliseconds() != 0 && time > latest)
                latest = time;

    return latest;
}

void Document::declareCachedVariables (zek::VariableDependenciesDeclarator& declarator)
{
    CompositeFile::declareCachedVariables (declarator);

    // These are the values that open and refreshDescriptiveVariables fill. One added there belongs
    // in this list too, if it is to be cached.
    for (auto* variable : std::initializer_list<zek::Object*> { &author, &description, &imagePath, &softwareVersion, &codec,
                                                               &resolution, &pixelFormat, &timeBase, &length })
        declarator.declareDependency (*variable);
}

void Document::bindMediaProperties (MediaProperties& record)
{
    // The record points at this document's variables instead of copying them, so it must not be
    // used after the document is gone.
    record.codec = &codec;
    record.width = &resolution.width;
    record.height = &resolution.height;

    // A numerator of 0 is the default time base (p=0, q=1) and means that none is known.
    if (timeBase.p.getValue() > 0)
        record.timeBase = &timeBase;

    // A pixel format is offered only where the content class produces a texture; for other kinds
    // the record's field stays as it was.
    if (classInherits (getFileContentClass(), TextureGenerator::getStaticClass()))
        record.pixelFormat = &pixelFormat;

    // Unlike the bound variables, the length is taken as a value, so later changes do not show in
    // the record.
    if (length.getValue() > 0.0)
        record.lengthInSeconds = length.getValue();

    record.author = &author;
}

juce::AttributedString Document::getInformation()
{
    auto text = CompositeFile::getInformation();
    text.append ("Palvo Version: ", documentInformationLabelFont());
    text.append (softwareVersion.toString() + "\n", documentInformationValueFont());

    if (author.get().isNotEmpty())
    {
        text.append ("Author: ", documentInformationLabelFont());
        text.append (author.get() + "\n", documentInformationValueFont());
    }

    return text;
}

void Document::listChildNames (juce::StringArray& names)
{
    // An unsaved document has no folder of its own, so it has no entries to list.
    if (isUnsaved())
        return;

    names.addArray (getEntryNames (listFolderEntries (nativeFile.getFile())));
}

File* Document::createChildFile (const juce::String& childName)
{
    // As in Directory, the caller becomes responsible for the new file.
    return createForNativeFile (getChildNativeFile (childName)).release();
}

//==============================================================================
zek::Class* DocumentVector::computeClass()
{
    // The described class comes first; while it has no instance, the class generated from the
    // template takes its place.
    if (auto* cls = DocumentVectorClass::getInstance())
        return cls;

    return zek::getTemplateClass ("OwnedVector", Document::getStaticClass());
}

zek::Class* DocumentSelection::computeClass()
{
    if (auto* cls = DocumentSelectionClass::getInstance())
        return cls;

    return zek::getTemplateClass ("Selection", Document::getStaticClass());
}

// Replaces the selection while touching only the differences. From A, B to B, C: B stays and its
// user count is left alone, so its content is not detached and attached again; C is added and
// gains a user, and A loses one. newSelection is used up on the way: documents already selected
// here are taken out of it.
void DocumentSelection::setDocuments (zek::Selection<Document>& newSelection)
{
    std::vector<Document*> dropped;

    for (auto* object : getObjects())
    {
        auto* document = dynamic_cast<Document*> (object);

        if (document == nullptr)
            continue;

        // After this loop, newSelection holds only documents that still have to be added.
        if (newSelection.contains (document))
        {
            newSelection.remove (document, false);
            continue;
        }

        remove (document, false);
        // Only noted here: the user is given back at the end, once the additions are done.
        dropped.push_back (document);
    }

    for (auto* object : newSelection.getObjects())
    {
        auto* document = dynamic_cast<Document*> (object);

        if (document == nullptr || contains (document))
            continue;

        if (document->getSpace() == nullptr)
            return;

        add (document, true, true);
        // Counted before the content is updated below: in the rendering service the count changes
        // at once, and with it the attachment that the update builds on.
        document->addGraphicsUser();

        if (auto* element = dynamic_cast<Element*> (document->getContent()))
        {
            element->activation.setValue (zek::ActivationState::active);

            // Its first user brings it up to date at once, ready for the frame being made.
            if (document->numGraphicsUsers.getValue() == 1 && isRunningInRenderingService())
                if (auto* frame = element->getFrameInformation())
                    element->update (*frame);
        }
    }

    for (auto* document : dropped)
        document->removeGraphicsUser();
}

//==============================================================================
LoadDocumentContentStateRemoteCall::LoadDocumentContentStateRemoteCall()
{
    file.setParent (this);
}

LoadDocumentContentStateRemoteCall::LoadDocumentContentStateRemoteCall (const juce::File& path)
    : LoadDocumentContentStateRemoteCall()
{
    file.setFile (path, zek::Notify::no);
}

// Reads the state without making a document, and always answers with an object. A file that cannot
// be read shows as an object holding a null state, so the receiver has to test the state, not the
// result.
zek::Object* LoadDocumentContentStateRemoteCall::perform (zek::ExecutionContext&, zek::MessageProcessor&)
{
    // Handed over to the caller by the return.
    auto* result = new zek::StateObject();
    zek::StateObject::setState (*result, Document::readDocumentState (file.getFile(), {}), false);
    return result;
}

//==============================================================================
DocumentClassGenerator::DocumentClassGenerator()
    : DescribedGeneratedClassGenerator ("fileContent",
                                        { [] { return Document::getStaticClass(); },
                                          [] () -> zek::Object* { return new Document(); },
                                          {},
                                          { ZEK_VARIABLE (Document, uiState, "State", false),
                                            ZEK_VARIABLE (Document, content, "OwnedPointer(fileContent)", false,
                                                          { { "displayInElementTree", "true" } }) } })
{
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Document)
PALVO_DEFINE_STATIC_CLASS (DocumentVector)
PALVO_DEFINE_STATIC_CLASS (DocumentSelection)
PALVO_DEFINE_STATIC_CLASS (LoadDocumentContentStateRemoteCall)

DocumentClass::DocumentClass()
    : CppClassOf ({ "CompositeFile", true, { { "keepNameInFriendlyNames", "true" } },
                    { ZEK_VARIABLE (Document, name, "String", false),
                      ZEK_VARIABLE (Document, author, "String", true),
                      ZEK_VARIABLE (Document, description, "XmlElement", true),
                      ZEK_VARIABLE (Document, imagePath, "String", true),
                      ZEK_VARIABLE (Document, softwareVersion, "SoftwareVersion", true),
                      ZEK_VARIABLE (Document, codec, "String", true),
                      ZEK_VARIABLE (Document, resolution, "PixelSize", true),
                      ZEK_VARIABLE (Document, pixelFormat, "PixelFormat", true),
                      ZEK_VARIABLE (Document, timeBase, "Rational", false, { { "default", "{p=0,q=1}" } }),
                      ZEK_VARIABLE (Document, length, "Seconds", false),
                      ZEK_VARIABLE (Document, hasBeenEdited, "Trigger", true),
                      ZEK_VARIABLE (Document, hasUnsavedChanges, "Boolean", true),
                      ZEK_VARIABLE (Document, versions, "StringVector", true),
                      ZEK_VARIABLE (Document, numGraphicsUsers, "PositiveInteger", true),
                      ZEK_VARIABLE (Document, fileDependencies, "FileSelection", true),
                      ZEK_VARIABLE (Document, refreshFileDependencies, "Trigger", false) } })
{
}

// computeClass asks for this description's instance before it turns to the generated class.
DocumentVectorClass::DocumentVectorClass() : CppClassOf ({ "OwnedVector(Document)" }) {}

DocumentSelectionClass::DocumentSelectionClass() : CppClassOf ({ "Selection(Document)" }) {}

LoadDocumentContentStateRemoteCallClass::LoadDocumentContentStateRemoteCallClass()
    : CppClassOf ({ "RemoteCall", false, {}, { ZEK_VARIABLE (LoadDocumentContentStateRemoteCall, file, "NativeFile", false) } })
{
}

} // namespace palvo
