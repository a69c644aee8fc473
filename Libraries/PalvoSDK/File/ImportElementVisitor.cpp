/*
 * Rewrites file paths and render targets of elements as the walk reaches them. A stored path is
 * first turned into a native file, as seen from the source document's folder, and that file is
 * then turned back into the path the data root gives it. For a single texture renderer the
 * inherited handling runs first, then the uid of its target is looked up in the scene options'
 * mappings. Whatever cannot be resolved or is not mapped keeps its old value.
 */
#include "PalvoSDK/File/ImportElementVisitor.h"

#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/Layer/SceneDocumentImportOptions.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

ImportElementVisitor::ImportElementVisitor (zek::ExecutionContext& c, DataRootDirectory& r,
                                            const DocumentImportOptions* o, const juce::File& documentNativeFile)
    : context (c), root (r), options (o), documentPath (documentNativeFile)
{
}

juce::File ImportElementVisitor::resolveStoredPath (const juce::String& path)
{
    if (path.isEmpty())
        return {};

    // A native path names its file outright, so it is returned without asking whether the file
    // exists.
    if (DataRootDirectory::isNativePath (path))
        return juce::File (path);

    // A path beside the document is taken only while it stays inside the document's folder: "..",
    // written in a document from outside, would otherwise name any file of the machine.
    if (! juce::File::isAbsolutePath (path) && ! path.startsWithChar ('~'))
    {
        const auto child = documentPath.getChildFile (path);

        // With the source folder /p/doc, "img/a.png" becomes /p/doc/img/a.png and is taken if it
        // exists. "../a.png" becomes /p/a.png, fails isAChildOf and is left to the search in the
        // data tree.
        if (child.isAChildOf (documentPath) && child.exists())
            return child;
    }

    auto* relativeTo = dynamic_cast<Document*> (root.getFile (documentPath, true));

    if (auto* found = root.findFile (path, relativeTo, true, false))
        return found->nativeFile.getFile();

    return {};
}

void ImportElementVisitor::onElement (Element& element)
{
    auto* reference = element.getFileReference();

    if (reference == nullptr || reference->getPath().isEmpty() || documentPath == juce::File() || ! documentPath.exists())
        return;

    const auto oldPath = reference->getPath();
    const auto resolved = resolveStoredPath (oldPath);

    if (resolved == juce::File())
        return;

    const auto newPath = root.getPathForNativeFile (resolved, nullptr);

    // An unchanged path ends here, so a reference that already fits is neither set again nor
    // reported.
    if (newPath.isEmpty() || newPath == oldPath)
        return;

    context.information ("Replacing path \"" + oldPath + "\" by \"" + newPath + "\"");
    reference->setPath (newPath);
}

void ImportElementVisitor::visitSingleTextureRenderer (Element& element)
{
    AllElementVisitor::visitSingleTextureRenderer (element);
    remapTarget (element);
}

void ImportElementVisitor::remapTarget (Element& element)
{
    auto* sceneOptions = dynamic_cast<const SceneDocumentImportOptions*> (options);
    auto* renderer = dynamic_cast<SingleTextureRenderer*> (&element);

    if (sceneOptions == nullptr || renderer == nullptr)
        return;

    const auto uid = renderer->target.getAddress().uid;

    // An empty target is mapped by no line, not even by a line whose source is empty too.
    if (uid == 0)
        return;

    auto& mappings = const_cast<SceneDocumentImportOptions*> (sceneOptions)->mappings;

    for (int i = 0; i < mappings.getNumElements(); ++i)
    {
        auto* mapping = mappings.getTypedElement (i);

        if (mapping == nullptr || mapping->sourceTarget.getAddress().uid != uid)
            continue;

        auto* local = mapping->localTarget.get();

        // The first line with a matching source decides: when it has no local target, later lines
        // for the same source are not tried.
        if (local == nullptr || renderer->target.get() == local)
            return;

        context.information ("Replacing target " + renderer->target.toString() + " by " + local->getName());
        renderer->target.set (local, true);
        return;
    }
}

} // namespace palvo
