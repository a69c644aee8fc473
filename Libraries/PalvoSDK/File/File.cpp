#include "PalvoSDK/File/File.h"

#include "PalvoSDK/File/FileReference.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

namespace palvo
{

File::File()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &nativeFile, &nativeFileWritable, &lastModificationTime,
                                                               &editable, &autoReload, &preview, &colorLabel, &users, &numUsers })
        variable->setParent (this);
}

File::File (const juce::File& path) : File()
{
    nativeFile.setFile (path, zek::Notify::no);
    nativeFileWritable.setValue (true, zek::Notify::no);
}

juce::String File::getName() const
{
    return nativeFile.getFile().getFileName();
}

void File::addUser (FileReference* reference)
{
    if (reference != nullptr)
        users.add (reference, true, true);

    numUsers.setValue (numUsers.getValue() + 1);
}

void File::removeUser (FileReference* reference)
{
    if (reference != nullptr)
        users.remove (reference);

    if (numUsers.getValue() > 0)
        numUsers.setValue (numUsers.getValue() - 1);
}

void File::setPreview (const graphics::OwnedColor2dBuffer* image)
{
    if (image != nullptr)
        image->copyTo (preview);
    else
        graphics::OwnedColor2dBuffer().copyTo (preview);

    preview.changed();
}

bool File::checkModificationTime()
{
    const auto time = nativeFile.getFile().getLastModificationTime();
    const auto previous = lastModificationTime.getValue();

    if (time == previous)
        return false;

    lastModificationTime.setValue (time);

    auto& context = zek::getCurrentExecutionContext();
    auto* cls = getClass();
    const zek::ScopedExecutionSection section (context, "Updating " + (cls != nullptr ? cls->getName() : getClassName())
                                                            + " " + nativeFile.getFile().getFullPathName());
    context.information ("Previous time: " + previous.toString (true, true, true, true) + ", new time: "
                         + time.toString (true, true, true, true));
    updateContent (context);
    return true;
}

void File::checkAutoReload (zek::ExecutionContext&)
{
    if (autoReload.getValue())
        checkModificationTime();
}

void File::reload (bool)
{
    setPreview (nullptr);
    lastModificationTime.setValue (juce::Time());
    checkModificationTime();
}

zek::Class* FileVector::computeClass()
{
    if (auto* cls = FileVectorClass::getInstance())
        return cls;

    return zek::getTemplateClass ("OwnedVector", File::getStaticClass());
}

File* FileVector::findByName (const juce::String& name) const
{
    for (int i = 0; i < getNumElements(); ++i)
        if (auto* file = getTypedElement (i); file != nullptr && file->getName() == name)
            return file;

    return nullptr;
}

CompositeFile::CompositeFile()
{
    files.setParent (this);
}

CompositeFile::CompositeFile (const juce::File& path) : File (path)
{
    files.setParent (this);
}

void CompositeFile::reload (bool recursively)
{
    File::reload (recursively);

    if (recursively)
        for (int i = 0; i < getNumSubFiles(); ++i)
            if (auto* file = getSubFile (i))
                file->reload (true);
}

DataFile::DataFile()
{
    contentSpace.setParent (this);
}

DataFile::DataFile (const juce::File& path) : File (path)
{
    contentSpace.setParent (this);
}

//==============================================================================
std::unique_ptr<File> Directory::createFileForPath (const juce::File& path)
{
    if (! path.isDirectory())
        return std::make_unique<DataFile> (path);

    if (path.hasFileExtension (".presets"))
        if (auto* cls = zek::findClass ("ElementPresetLibraryFile"))
            if (auto library = std::unique_ptr<File> (dynamic_cast<File*> (cls->createObject())))
            {
                library->nativeFile.setFile (path, zek::Notify::no);
                library->nativeFileWritable.setValue (true, zek::Notify::no);
                return library;
            }

    return std::make_unique<Directory> (path);
}

int Directory::loadOwnEntries()
{
    const auto folder = nativeFile.getFile();

    if (! folder.isDirectory())
        return 0;

    juce::Array<juce::File> entries;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories
                                                                                  | juce::File::ignoreHiddenFiles))
    {
        if (entries.size() >= maxEntriesPerFolder)
            break;

        entries.add (entry.getFile());
    }

    entries.sort();
    int added = 0;

    for (const auto& entry : entries)
    {
        bool known = false;

        for (int i = 0; i < getNumSubFiles() && ! known; ++i)
            if (auto* child = getSubFile (i))
                known = child->nativeFile.getFile() == entry;

        if (! known)
        {
            files.append (createFileForPath (entry).release(), true);
            ++added;
        }
    }

    return added;
}

void Directory::loadInFull (int depthLeft)
{
    loadOwnEntries();

    if (depthLeft <= 0)
        return;

    for (int i = 0; i < getNumSubFiles(); ++i)
        if (auto* child = dynamic_cast<Directory*> (getSubFile (i)))
            child->loadInFull (depthLeft - 1);
}

//==============================================================================
Document::Document()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &name, &author, &description, &imagePath, &numGraphicsUsers,
                                                               &uiState, &content })
        variable->setParent (this);
}

juce::String Document::getName() const
{
    return name.get().isNotEmpty() ? name.get() : File::getName();
}

zek::Class* Document::getFileContentClass()
{
    auto* objectClass = zek::findClass ("Object");
    auto* cls = getClass();
    return cls != nullptr ? cls->getClassAttribute ("fileContent", objectClass) : objectClass;
}

void Document::addGraphicsUser()
{
    numGraphicsUsers.setValue (numGraphicsUsers.getValue() + 1);
}

void Document::removeGraphicsUser()
{
    if (numGraphicsUsers.getValue() > 0)
        numGraphicsUsers.setValue (numGraphicsUsers.getValue() - 1);
}

void Document::reload (bool recursively)
{
    if (recursively)
        for (int i = 0; i < getNumSubFiles(); ++i)
            if (auto* file = getSubFile (i))
                file->reload (true);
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
PALVO_DEFINE_STATIC_CLASS (File)
PALVO_DEFINE_STATIC_CLASS (FileVector)
PALVO_DEFINE_STATIC_CLASS (CompositeFile)
PALVO_DEFINE_STATIC_CLASS (DataFile)
PALVO_DEFINE_STATIC_CLASS (Directory)
PALVO_DEFINE_STATIC_CLASS (Document)

FileClass::FileClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (File, nativeFile, "NativeFile", false),
                      ZEK_VARIABLE (File, nativeFileWritable, "Boolean", true),
                      ZEK_VARIABLE (File, lastModificationTime, "Time", true),
                      ZEK_VARIABLE (File, editable, "ActivationState", false),
                      ZEK_VARIABLE (File, autoReload, "Boolean", false),
                      ZEK_VARIABLE (File, preview, "OwnedColor2dBuffer", false),
                      ZEK_VARIABLE (File, colorLabel, "Color", false, { { "default", "{red=0., green=0., blue=0.}" } }),
                      ZEK_VARIABLE (File, users, "Selection(FileReference)", true),
                      ZEK_VARIABLE (File, numUsers, "PositiveInteger", true) } })
{
}

FileVectorClass::FileVectorClass() : CppClassOf ({ "OwnedVector(File)" }) {}

CompositeFileClass::CompositeFileClass()
    : CppClassOf ({ "File", true, {}, { ZEK_VARIABLE (CompositeFile, files, "FileVector", false) } })
{
}

DataFileClass::DataFileClass() : CppClassOf ({ "File", false, {}, {} }) {}

DirectoryClass::DirectoryClass() : CppClassOf ({ "CompositeFile", false, {}, {} }) {}

DocumentClass::DocumentClass()
    : CppClassOf ({ "CompositeFile", true, {},
                    { ZEK_VARIABLE (Document, name, "String", false),
                      ZEK_VARIABLE (Document, author, "String", true),
                      ZEK_VARIABLE (Document, description, "XmlElement", true),
                      ZEK_VARIABLE (Document, imagePath, "String", true),
                      ZEK_VARIABLE (Document, numGraphicsUsers, "PositiveInteger", true) } })
{
}

} // namespace palvo
