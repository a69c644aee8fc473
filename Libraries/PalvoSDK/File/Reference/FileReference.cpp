/*
 * Holds a file both as a path text and as a pointer to the File object it stands for, and keeps
 * the two in step from either side. A new path goes through resolve, which looks the file up from
 * the DataRootDirectory; a new file goes through setPathFromFile, which writes the path. A
 * ScopedLoadingState around such writes keeps variableChanged from starting another lookup.
 * Separately, updateUser and updateGraphicsUser register with the target and remember it in
 * pointers of their own.
 */
#include "PalvoSDK/File/Reference/FileReference.h"

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Frame/RenderingContext.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Network/Service.h"

namespace palvo
{

FileReference::FileReference()
{
    path.setParent (this);
    reload.setParent (this);
    file.setParent (this);
}

FileReference::FileReference (zek::Class* cls, File* newFile) : FileReference()
{
    if (cls != nullptr)
        setClass (cls);

    if (newFile != nullptr)
    {
        // The path is set without notice, so a new reference does not look up the file it has just
        // been given.
        path.set (newFile->getRelativePath(), zek::Notify::no);
        file.set (newFile, false);
    }
}

// Gives back what updateUser and updateGraphicsUser registered. It uses the remembered pointers
// and not `file`, which may have changed since the last update.
FileReference::~FileReference()
{
    if (auto* document = dynamic_cast<Document*> (graphicsUserDocument.get()))
        document->removeGraphicsUser();

    if (auto* registered = registeredFile.get())
        registered->removeUser (this);
}

juce::String FileReference::getFileName() const
{
    const auto& text = path.get();
    // The later of the two separators counts: "a\b/c.png" gives "c.png". With neither, both
    // searches give -1 and the whole text is the name.
    const auto slash = juce::jmax (text.lastIndexOfChar ('/'), text.lastIndexOfChar ('\\'));
    return text.substring (slash + 1);
}

//==============================================================================
File* FileReference::getFile (bool resolveFirst)
{
    auto* current = file.get();

    // A MissingFile placeholder counts as unresolved, so the lookup is tried again and can replace
    // it once the real file is there.
    if (resolveFirst && path.get().isNotEmpty() && ! isInSilentUpdate()
         && (current == nullptr || dynamic_cast<MissingFile*> (current) != nullptr))
    {
        const zek::ScopedLoadingState loading (*this);
        resolve();
        current = file.get();
    }

    return current;
}

void FileReference::resolve()
{
    DataRootDirectory* root = nullptr;

    // An empty path, no current service or a default instance leaves root null, and the branch
    // below then drops any file still held.
    if (path.get().isNotEmpty() && zek::Service::getCurrent() != nullptr && ! hasFlag (zek::Object::defaultInstance))
        root = getDataRootDirectory (this);

    if (root == nullptr)
    {
        if (file.get() != nullptr)
        {
            const zek::VolatileTransactionScope scope (*this);
            file.set (nullptr, true);
        }

        return;
    }

    // Only the rendering service makes placeholders: elsewhere the tree is a copy to read.
    auto* found = root->findFile (path.get(), getResolutionBase(), true, isRunningInRenderingService());

    // Finding the same file again writes nothing, so repeated calls cause no further changes. A
    // null result clears the pointer.
    if (found != file.get())
        file.set (found, true);
}

zek::Object* FileReference::getResolutionBase() const
{
    // In the rendering service the rendering context's document comes first; without one, or
    // elsewhere, the nearest enclosing document is the base, which may be null.
    if (isRunningInRenderingService())
        if (auto* context = findRenderingContext (*this))
            if (auto* document = dynamic_cast<Document*> (context->getDocument()))
                return document;

    return getEnclosingDocument();
}

Document* FileReference::getEnclosingDocument() const
{
    for (auto* o = getParent(); o != nullptr; o = o->getParent())
        if (auto* document = dynamic_cast<Document*> (o))
            return document;

    return nullptr;
}

// The inner block ends the loading state before resolve is called, so the path is looked up once,
// here, and not also by variableChanged.
void FileReference::setPath (const juce::String& newPath)
{
    {
        const zek::ScopedLoadingState loading (*this);
        path.set (newPath);
    }

    if (isAttached())
    {
        resolve();
    }
    else if (file.get() != nullptr)
    {
        // The old file no longer matches the path. Emptying the pointer also lets attachVariables
        // resolve later, as it does so only when no file is held.
        file.set (nullptr, true);
    }
}

void FileReference::setFile (File* newFile)
{
    const zek::ScopedLoadingState loading (*this);

    if (file.get() != newFile)
        file.set (newFile, true);

    // Runs even when the file is unchanged, since its place relative to the document may have
    // changed. A null file empties the path.
    setPathFromFile (newFile, getEnclosingDocument());
}

void FileReference::setNativeFile (const juce::File& nativePath)
{
    auto* root = getDataRootDirectory (this);
    auto* known = root != nullptr ? root->getFile (nativePath, false) : nullptr;
    // A file the tree does not know is kept by its full native path, a form getNativeFile can turn
    // back into a file without the tree.
    setPath (known != nullptr ? root->getRelativePath (*known, getEnclosingDocument()) : nativePath.getFullPathName());
}

// Opens no loading state itself: setFile and exportTo do so around the call, and without it the
// new path would be resolved at once.
void FileReference::setPathFromFile (File* newFile, const zek::Object* relativeTo)
{
    juce::String text;

    if (newFile != nullptr)
    {
        // A file outside any data tree keeps its whole native path: the path still finds it.
        auto* root = getDataRootDirectory (newFile);
        text = root != nullptr ? root->getRelativePath (*newFile, relativeTo) : juce::String();

        if (text.isEmpty())
            text = getDataTreePath (*newFile);
    }

    path.set (text);
}

void FileReference::clear()
{
    const zek::ScopedLoadingState loading (*this);
    path.set ({});
    file.set (nullptr, true);
}

// Tries the file object, then a native path, then the data root's mapping of the path, so a place
// on disk can be given without a File object. The first step may resolve and so change `file`.
juce::File FileReference::getNativeFile()
{
    if (auto* found = getFile (true); found != nullptr && found->nativeFile.getFile() != juce::File())
        return found->nativeFile.getFile();

    if (path.get().isEmpty())
        return {};

    if (DataRootDirectory::isNativePath (path.get()))
        return juce::File (path.get());

    auto* root = getDataRootDirectory (this);
    return root != nullptr ? root->getNativeFileForPath (path.get()) : juce::File();
}

zek::Object* FileReference::getDocumentContent()
{
    auto* document = dynamic_cast<Document*> (getFile (true));
    return document != nullptr ? document->getContent() : nullptr;
}

//==============================================================================
void FileReference::updateUser()
{
    // Moves the registration to the present file. When A is replaced by B, A loses this user, B
    // gains it and B is remembered; a second call then stops at the comparison, so nothing is
    // registered twice.
    auto* target = file.get();
    auto* registered = registeredFile.get();

    if (target == registered)
        return;

    if (registered != nullptr)
        registered->removeUser (this);

    if (target != nullptr)
        target->addUser (this);

    registeredFile.set (target, false);
}

File* FileReference::getRegisteredFile()
{
    return registeredFile.get();
}

// Leaves `file` as it is, so a later updateUser registers with it again.
void FileReference::unregisterUser()
{
    if (auto* registered = registeredFile.get())
        registered->removeUser (this);

    registeredFile.set (nullptr, false);
}

void FileReference::updateGraphicsUser()
{
    // Resolves first, unlike updateUser. Files of other kinds are remembered too, but only a
    // Document has its graphics users counted.
    auto* current = getFile (true);

    if (current == graphicsUserDocument.get())
        return;

    if (auto* document = dynamic_cast<Document*> (graphicsUserDocument.get()))
        document->removeGraphicsUser();

    graphicsUserDocument.set (current, false);

    if (auto* document = dynamic_cast<Document*> (current))
        document->addGraphicsUser();
}

zek::Class* FileReference::getContentClass()
{
    auto* objectClass = zek::findClass ("Object");
    auto* cls = getClass();
    return cls != nullptr ? cls->getClassAttribute ("fileContent", objectClass) : objectClass;
}

//==============================================================================
void FileReference::exportTo (zek::ObjectExporter& exporter) const
{
    // A saved document stores its paths relative to where it is, as they are now.
    auto& self = const_cast<FileReference&> (*this);

    // A path that is already set is rewritten only inside a document, which gives it a base to be
    // relative to. An empty path is filled in even outside one, so the file held is not lost from
    // the export.
    if (auto* current = self.file.get(); current != nullptr && ! hasFlag (zek::Object::defaultInstance))
        if (auto* document = getEnclosingDocument(); path.get().isEmpty() || document != nullptr)
        {
            const zek::ScopedLoadingState loading (self);
            self.setPathFromFile (current, document);
        }

    zek::Object::exportTo (exporter);
}

void FileReference::exportVariable (zek::ObjectExporter& exporter, int index) const
{
    // The pointer is left out here even when it is set, because the exported path is enough to
    // find the file again.
    if (exporter.hasFlag (zek::ObjectExporter::omitDefaultValues) && index == indexOfVariable (file))
        return;

    zek::Object::exportVariable (exporter, index);
}

bool FileReference::load (zek::ObjectImporter& importer)
{
    // A string state is the path alone; states of other types hold the variables and go to the
    // base class.
    if (importer.getStateType() != zek::State::Type::string)
        return zek::Object::load (importer);

    juce::String text;

    if (! importer.readString (text))
        return false;

    // Loading never resolves: the reference resolves when it is attached.
    const zek::ScopedLoadingState loading (*this);
    path.set (text);
    return true;
}

void FileReference::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &path && ! isInSilentUpdate())
    {
        const zek::ScopedLoadingState loading (*this);
        resolve();
    }
    else if (&variable == &reload && isRunningInRenderingService())
    {
        // The path is looked up again before reloading, so the reload reaches the file it names
        // now and not one held from earlier.
        if (path.get().isNotEmpty())
        {
            const zek::ScopedLoadingState loading (*this);
            resolve();
        }

        if (auto* current = getFile (true))
            current->reload (false);
    }

    zek::Object::variableChanged (variable, changedObject);
}

void FileReference::attachVariables()
{
    zek::Object::attachVariables();

    // A file already held, such as one given to the constructor, is kept without a lookup.
    if (file.get() == nullptr)
        resolve();
}

bool FileReference::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    return &variable != &file && zek::Object::isVariableVisible (variable, declarator);
}

//==============================================================================
zek::Class* FileReferenceSelection::computeClass()
{
    // The instance can be null, in which case the selection falls back to the class its template
    // base computes.
    if (auto* cls = FileReferenceSelectionClass::getInstance())
        return cls;

    return zek::Selection<FileReference>::computeClass();
}

PALVO_DEFINE_STATIC_CLASS (FileReference)
PALVO_DEFINE_STATIC_CLASS (FileReferenceSelection)

FileReferenceClass::FileReferenceClass()
    : CppClassOf ({ "Object", false, { { "friendlyName", "\"File Selector\"" } },
                    { ZEK_VARIABLE (FileReference, path, "String", false),
                      ZEK_VARIABLE (FileReference, reload, "Trigger", false),
                      ZEK_VARIABLE (FileReference, file, "WeakPointer(File)", false) } })
{
}

FileReferenceSelectionClass::FileReferenceSelectionClass() : CppClassOf ({ "Selection(FileReference)" }) {}

// The factory makes a plain FileReference whatever the content, so the C++ type does not tell such
// references apart; getContentClass reads the "fileContent" attribute instead.
FileReferenceClassGenerator::FileReferenceClassGenerator()
    : DescribedTemplateClassGenerator ({ { "fileContent", "Object" } },
                                      { "FileReference", false, "%1 File Selector", [] () -> zek::Object* { return new FileReference(); } })
{
}

} // namespace palvo
