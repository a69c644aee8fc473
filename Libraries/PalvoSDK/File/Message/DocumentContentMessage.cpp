#include "PalvoSDK/File/Message/DocumentContentMessage.h"

#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Pointer/ObjectPointerBase.h"

#include <vector>

namespace palvo
{

namespace
{
    /** The elements of a path: split at every "/" and "\", empty and blank pieces dropped. */
    juce::StringArray splitContentPath (const juce::String& path)
    {
        juce::StringArray elements;
        auto start = path.getCharPointer();

        while (! start.isEmpty())
        {
            auto end = start;

            while (! end.isEmpty() && *end != '/' && *end != '\\')
                ++end;

            if (const juce::String piece (start, end); ! piece.containsOnly (" \t\r\n"))
                elements.add (piece);

            start = end;

            if (! start.isEmpty())
                ++start;
        }

        return elements;
    }

    /** The sub-file of composite called name. A directory whose folder has gained that entry since
        its last listing (within the second its refresh waits) lists its new entries once. */
    File* findContentChild (File& composite, const juce::String& name)
    {
        composite.ensureIsUpToDate();

        if (auto* child = composite.findSubFileByName (name))
            return child;

        if (auto* directory = dynamic_cast<Directory*> (&composite);
             directory != nullptr && directory->getChildNativeFile (name).exists() && directory->loadOwnEntries() > 0)
            return composite.findSubFileByName (name);

        return nullptr;
    }

    /** Whether file is a plain folder that may give way to a received document: a Directory (not a
        media directory) without files whose folder, not a link, holds nothing but a folder cache
        ".palvo". The tree leaves hidden entries out, so its own emptiness is not enough. */
    bool isEmptyPlainFolder (const File& file)
    {
        auto* directory = dynamic_cast<const Directory*> (&file);

        if (directory == nullptr || dynamic_cast<const MediaDirectory*> (&file) != nullptr || directory->getNumSubFiles() != 0)
            return false;

        const auto folder = directory->nativeFile.getFile();

        if (folder == juce::File() || ! folder.isDirectory() || folder.isSymbolicLink())
            return false;

        // Hidden entries included: the tree does not show them, but they are the user's.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        {
            const auto& child = entry.getFile();

            if (child.getFileName() != ".palvo" || ! child.isDirectory() || child.isSymbolicLink())
                return false;
        }

        return true;
    }

    /** Moves every object of a received element tree off uid 1: an object that joins a space with
        that uid becomes the space's root, which would put the data root out of the data space. It
        draws a fresh uid when it joins instead. */
    void releaseRootUids (zek::Object& top)
    {
        std::vector<zek::Object*> pending { &top };

        while (! pending.empty())
        {
            auto* object = pending.back();
            pending.pop_back();

            if (object->getUid() == 1)
                object->setUid (0);

            for (int i = 0, n = object->getNumVariables(); i < n; ++i)
                if (auto* variable = object->getVariable (i))
                    pending.push_back (variable);

            // What a pointer or a vector owns has it as parent; anything else is held elsewhere.
            if (auto* pointer = dynamic_cast<zek::ObjectPointerBase*> (object))
                if (auto* held = pointer->get(); held != nullptr && held->getParent() == pointer)
                    pending.push_back (held);

            if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (object))
                for (int i = 0; i < vector->getNumElements(); ++i)
                    if (auto* element = vector->getElement (i); element != nullptr && element->getParent() == vector)
                        pending.push_back (element);
        }
    }

    /** Removes the sub-file called name from composite's files (notifying); true when there was one. */
    bool removeSubFileNamed (CompositeFile& composite, const juce::String& name)
    {
        for (int i = 0; i < composite.files.getNumElements(); ++i)
        {
            if (auto* file = composite.files.getTypedElement (i); file != nullptr && file->getName() == name)
            {
                composite.files.removeAt (i, true);
                return true;
            }
        }

        return false;
    }
}

//==============================================================================
DocumentContentMessage::DocumentContentMessage()
{
    path.setParent (this);
    content.setParent (this);
}

DocumentContentMessage::DocumentContentMessage (Document& source) : DocumentContentMessage()
{
    path.set (source.getRelativePath(), zek::Notify::no);
    document.set (&source, false);
    content.set (dynamic_cast<Element*> (source.getContent()), false);
}

DocumentContentMessage::~DocumentContentMessage()
{
    auto* element = content.get();
    auto* source = document.get();

    // The document's pointer becomes the owner again before ours lets go of its reference; a
    // document that has taken another content meanwhile leaves the element to this message.
    if (element != nullptr && source != nullptr && source->content.get() == element)
        element->setParent (&source->content);
}

//==============================================================================
void DocumentContentMessage::execute (zek::ExecutionContext& context)
{
    const auto text = path.get();
    const auto shown = text.length() > maxPathLength ? text.substring (0, maxPathLength) + "..." : text;
    const zek::ScopedExecutionSection section (context, "Download Document content " + shown);

    if (text.isEmpty() || content.get() == nullptr)
        return;

    writeContent (context);
}

void DocumentContentMessage::writeContent (zek::ExecutionContext& context)
{
    auto* root = getDataRootDirectory (this);

    if (root == nullptr)
        return;

    const auto text = path.get();

    // Bounded before it is split: the length also bounds the number of elements.
    if (text.length() > maxPathLength)
    {
        context.error ("Could not find " + text.substring (0, 64) + "... in the media directories: the path is longer than "
                       + juce::String (maxPathLength) + " characters");
        return;
    }

    const auto elements = splitContentPath (text);

    // A document always lies in a media directory: a label, then at least its own name.
    if (elements.size() < 2)
    {
        context.error ("Could not find " + (elements.isEmpty() ? text : elements[0]) + " in " + text);
        return;
    }

    // A path from a peer never climbs: "." and ".." name nothing, and no element is more than one name.
    for (int i = 0; i < elements.size(); ++i)
    {
        if (NativeFileOperations::isPlainFileName (elements[i]))
            continue;

        if (i == 0)
            context.error ("Missing media directory \"" + elements[i] + "\"");
        else
            context.error ("Could not find " + elements[i] + " in " + text);

        return;
    }

    const auto numFolders = elements.size() - 1;
    File* current = &root->mediaDirectories;

    for (int i = 0; i < numFolders && current != nullptr; ++i)
    {
        const auto& name = elements.getReference (i);
        const auto location = current->getChildNativeFile (name);

        if (location.exists() && ! location.isDirectory())
        {
            context.error (location.getFullPathName() + " is not a directory, but a file. Please clean your local media directory first");
            return;
        }

        if (! location.exists())
        {
            if (i == 0)
            {
                context.error ("Missing media directory \"" + name + "\"");
                return;
            }

            // A level that has no folder of its own (a document stored as one file) cannot hold one.
            if (location == juce::File())
                break;

            if (const auto created = location.createDirectory(); created.failed())
            {
                context.error ("Could not create directory " + location.getFullPathName() + ": " + created.getErrorMessage());
                return;
            }
        }

        current = findContentChild (*current, name);
    }

    auto* element = content.get();
    releaseRootUids (*element);
    const auto& fileName = elements.getReference (numFolders);

    if (current != nullptr)
    {
        if (auto* existing = findContentChild (*current, fileName))
        {
            if (! isEmptyPlainFolder (*existing))
            {
                const zek::ScopedExecutionSection update (context, "Update file " + existing->getRelativePath());
                auto* target = dynamic_cast<Document*> (existing);
                auto* elementClass = element->getClass();

                if (target != nullptr && elementClass != nullptr && elementClass->inheritsFrom (target->getFileContentClass()))
                {
                    // Emptied first: the received element may bear the uid of the one it replaces.
                    target->content.set (nullptr, true);
                    target->content.set (content.release(), true);
                    target->save ({});
                }

                return;
            }

            const auto folder = existing->nativeFile.getFile();

            if (! NativeFileOperations::deleteNativeDirectory (context, folder))
                return;

            if (auto* composite = dynamic_cast<CompositeFile*> (current))
                removeSubFileNamed (*composite, fileName);
        }
    }

    CompositeFile* composite = nullptr;
    const auto native = root->getNativeFileForPath (elements.joinIntoString ("/"), {}, composite);

    if (native == juce::File())
        return;

    const zek::ScopedExecutionSection create (context, "Create file " + native.getFullPathName());

    // Something the tree does not show (a hidden entry, one it leaves out) is never written over.
    if (native.exists() || native.isSymbolicLink())
    {
        context.error (native.getFullPathName() + " already exists");
        return;
    }

    if (composite == nullptr)
        return;

    auto* document = Document::createForElement (*element, native.getFileNameWithoutExtension(), &composite->files);

    if (document == nullptr)
    {
        context.error ("Could not find a kind of document for " + element->getClassName());
        return;
    }

    if (! document->createDocumentFile (context, native, dynamic_cast<Project*> (element) != nullptr))
    {
        document->destroy();
        return;
    }

    content.release();
    composite->files.append (document, true);
    document->save ({});
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (DocumentContentMessage)

DocumentContentMessageClass::DocumentContentMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (DocumentContentMessage, path, "String", false),
                      ZEK_VARIABLE (DocumentContentMessage, content, "OwnedPointer(Element)", false) } })
{
}

} // namespace palvo
