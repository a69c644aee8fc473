/*
 * Keeps a path and the file it stands for in step, and registers the reference as a user of that
 * file. getFile turns the path into a file on demand through the fileLookup hook, setFile goes the
 * other way and derives the path from the file, and setPath drops the file so that the next
 * resolving getFile looks it up again. updateGraphicsUser follows the resolved file with a second
 * registration, made on documents only.
 */
#include "PalvoSDK/File/FileReference.h"

#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

zek::Hook<File* (FileReference&, const juce::String&)> FileReference::fileLookup;

FileReference::FileReference()
{
    path.setParent (this);
    reload.setParent (this);
    file.setParent (this);
}

FileReference::~FileReference()
{
    if (auto* current = file.get())
        current->removeUser (this);

    if (auto* document = dynamic_cast<Document*> (graphicsUserDocument.get()))
        document->removeGraphicsUser();
}

juce::String FileReference::getFileName() const
{
    const auto& text = path.get();
    // Whichever separator comes last counts. For "maps/town.png" slash is 4 and the result
    // "town.png"; without a separator slash is -1, so the whole text is returned.
    const auto slash = juce::jmax (text.lastIndexOfChar ('/'), text.lastIndexOfChar ('\\'));
    return text.substring (slash + 1);
}

File* FileReference::getFile (bool resolve)
{
    if (auto* current = file.get())
        return current;

    if (! resolve || path.get().isEmpty())
        return nullptr;

    // A lookup that finds nothing leaves file unset, so the next resolving call tries again.
    if (auto* found = fileLookup.callOr (nullptr, *this, path.get()))
    {
        found->addUser (this);
        file.set (found, true);
    }

    return file.get();
}

void FileReference::setFile (File* newFile)
{
    auto* old = file.get();

    if (old != newFile)
    {
        if (old != nullptr)
            old->removeUser (this);

        if (newFile != nullptr)
            newFile->addUser (this);

        file.set (newFile, true);
    }

    // Written even when the file is the same, which refreshes a path that no longer matches it.
    path.set (newFile != nullptr ? getDataTreePath (*newFile) : juce::String());
}

void FileReference::setPath (const juce::String& newPath)
{
    if (newPath == path.get())
        return;

    if (auto* old = file.get())
        old->removeUser (this);

    // Cleared before the path changes, so the new path never stands beside the old file.
    file.set (nullptr, true);
    path.set (newPath);
}

void FileReference::clear()
{
    setFile (nullptr);
}

void FileReference::updateGraphicsUser()
{
    auto* current = getFile (true);

    if (current == graphicsUserDocument.get())
        return;

    // The remembered file may be no Document; the casts skip such a file both here and below,
    // which keeps adds and removes paired.
    if (auto* document = dynamic_cast<Document*> (graphicsUserDocument.get()))
        document->removeGraphicsUser();

    graphicsUserDocument.set (current, true);

    if (auto* document = dynamic_cast<Document*> (current))
        document->addGraphicsUser();
}

zek::Class* FileReference::getContentClass()
{
    auto* objectClass = zek::findClass ("Object");
    auto* cls = getClass();
    return cls != nullptr ? cls->getClassAttribute ("fileContent", objectClass) : objectClass;
}

PALVO_DEFINE_STATIC_CLASS (FileReference)

FileReferenceClass::FileReferenceClass()
    : CppClassOf ({ "Object", false, { { "friendlyName", "\"File Selector\"" } },
                    { ZEK_VARIABLE (FileReference, path, "String", false),
                      ZEK_VARIABLE (FileReference, reload, "Trigger", false),
                      ZEK_VARIABLE (FileReference, file, "WeakPointer(File)", false) } })
{
}

FileReferenceClassGenerator::FileReferenceClassGenerator()
    : DescribedTemplateClassGenerator ({ { "fileContent", "Object" } },
                                      { "FileReference", false, "%1 File Selector", [] () -> zek::Object* { return new FileReference(); } })
{
}

} // namespace palvo
