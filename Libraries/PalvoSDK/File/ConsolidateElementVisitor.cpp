/*
 * Walks an element tree and works out which files a consolidation takes along and what their
 * references are called afterwards. onElement resolves each element's reference, asks
 * shouldConsolidate, and records accepted files in usedFiles, with indexOfFile as the way back to
 * a file's entry. Once the walk is over, rewriteReferencePaths shortens all recorded paths
 * together, and getTargetInside turns a shortened path into a place on disk. A caller that needs
 * the files' original places has to read them before the rewrite.
 */
#include "PalvoSDK/File/ConsolidateElementVisitor.h"

#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "PalvoSDK/File/Reference/FileReference.h"

#include <algorithm>
#include <limits>

namespace palvo
{

namespace
{
    /** The content packs a consolidation leaves where they are unless asked to copy them. */
    constexpr const char* consolidationPackNames[] = { "Standard Pack", "Examples", "Features" };

    // Whole components are compared: /a/bc is not inside /a/b. An empty folder holds nothing.
    bool isInsideOrSame (const juce::File& path, const juce::File& folder)
    {
        return folder != juce::File() && (path == folder || path.isAChildOf (folder));
    }

    /** A placeholder names a path nothing was found at: there is nothing to gather, and its reference
        keeps the path it had, where the file may come back. */
    bool isGatherable (File* file)
    {
        return file != nullptr && dynamic_cast<MissingFile*> (file) == nullptr;
    }
}

ConsolidateElementVisitor::ConsolidateElementVisitor (const juce::File& destinationFolder, Document* resolutionBase,
                                                      std::vector<juce::File> documentsToLeave)
    : destination (destinationFolder), base (resolutionBase), leftDocuments (std::move (documentsToLeave))
{
}

File* ConsolidateElementVisitor::resolve (FileReference& reference)
{
    if (reference.getPath().isEmpty())
        return nullptr;

    if (reference.isAttached())
    {
        auto* file = reference.getFile (true);
        return isGatherable (file) ? file : nullptr;
    }

    // A copy belongs to no space: its paths are read from the document it was copied from, and no
    // placeholder is made for what they do not find.
    if (auto* file = reference.getFile (false); isGatherable (file))
        return file;

    // Without a base, the reference itself leads to the data root; the cast gives both branches
    // one type.
    auto* root = getDataRootDirectory (base != nullptr ? static_cast<zek::Object*> (base) : &reference);

    if (root == nullptr)
        return nullptr;

    auto* file = root->findFile (reference.getPath(), base, true, false);
    return isGatherable (file) ? file : nullptr;
}

void ConsolidateElementVisitor::onElement (Element& element)
{
    auto* reference = element.getFileReference();

    if (reference == nullptr)
        return;

    auto* file = resolve (*reference);

    if (file == nullptr || ! shouldConsolidate (*file))
        return;

    // The index is the size before the push, so the third new file gets 2; for a known file
    // emplace keeps the old index. Indices stay valid when usedFiles grows, where pointers into it
    // might not.
    const auto [position, isNew] = indexOfFile.emplace (file, usedFiles.size());

    if (isNew)
        usedFiles.push_back ({ file, {} });

    auto& references = usedFiles[position->second].references;

    if (std::find (references.begin(), references.end(), reference) == references.end())
        references.push_back (reference);
}

bool ConsolidateElementVisitor::shouldConsolidate (File& file) const
{
    const auto path = file.nativeFile.getFile();

    const auto isDocument = dynamic_cast<Document*> (&file) != nullptr;

    if (isDocument && std::find (leftDocuments.begin(), leftDocuments.end(), path) != leftDocuments.end())
        return false;

    if (! isDocument && isInsideOrSame (path, destination))
        return false;

    auto* root = getDataRootDirectory (&file);

    if (root == nullptr)
        return false;

    if (root->configuration.mediaDirectoriesConfiguration.consolidateStandardPacks.getValue())
        return true;

    for (int i = 0; i < root->mediaDirectories.getNumSubFiles(); ++i)
    {
        auto* pack = dynamic_cast<MediaDirectory*> (root->mediaDirectories.getSubFile (i));

        if (pack == nullptr || pack->missingDirectory.getValue())
            continue;

        // Label and location must both match: a file in a directory labelled "Examples" stays
        // behind, while a directory with another label holds nothing back.
        for (auto* packName : consolidationPackNames)
            if (pack->directoryLabel.get() == packName && isInsideOrSame (path, pack->nativeFile.getFile()))
                return false;
    }

    return true;
}

// ".." is dropped, not resolved: "../Media//a/../b.png" gives Media, a, b.png. Going backwards, a
// removal does not shift the components still to be visited.
juce::StringArray ConsolidateElementVisitor::splitPathComponents (const juce::String& path)
{
    juce::StringArray components;
    components.addTokens (path, "\\/", {});

    // "." and ".." would lead out of the folder the files are gathered into.
    for (int i = components.size(); --i >= 0;)
        if (components[i].trim().isEmpty() || components[i] == "." || components[i] == "..")
            components.remove (i);

    return components;
}

// One child is taken per component, so the "\" in a rewritten path need not be the platform's
// separator; an empty path gives folder itself.
juce::File ConsolidateElementVisitor::getTargetInside (const juce::File& folder, const juce::String& rewrittenPath)
{
    auto target = folder;

    for (const auto& component : splitPathComponents (rewrittenPath))
        target = NativeFileOperations::getChildPath (target, component);

    return target;
}

juce::StringArray ConsolidateElementVisitor::getConsolidatedPaths (const juce::StringArray& paths)
{
    std::vector<juce::StringArray> split;
    int smallest = std::numeric_limits<int>::max();

    for (const auto& path : paths)
    {
        split.push_back (splitPathComponents (path));
        smallest = juce::jmin (smallest, split.back().size());
    }

    // Stopping at smallest - 1 leaves each path its last component. "S/x/a.png" and "S/y/b.png"
    // share 1 and give x\a.png and y\b.png; "S/a.png" alone gives a.png. Adding a bare "c.png"
    // makes smallest 1, so nothing is cut from the others.
    int shared = 0;

    if (! split.empty() && smallest >= 2)
        while (shared < smallest - 1
                && std::all_of (split.begin(), split.end(),
                                [&] (const juce::StringArray& c) { return c[shared] == split.front()[shared]; }))
            ++shared;

    juce::StringArray result;

    for (auto& components : split)
    {
        components.removeRange (0, shared);
        result.add (components.joinIntoString ("\\"));
    }

    return result;
}

// The shared prefix depends on all the paths, so none is set until the last is collected.
// references and paths run in step, index for index, and getConsolidatedPaths keeps that order.
void ConsolidateElementVisitor::rewriteReferencePaths()
{
    std::vector<FileReference*> references;
    juce::StringArray paths;

    for (auto& used : usedFiles)
    {
        for (auto* reference : used.references)
        {
            references.push_back (reference);

            // A path that names no place inside a folder lands as the file's own name.
            paths.add (splitPathComponents (reference->getPath()).isEmpty() ? used.file->getName() : reference->getPath());
        }
    }

    const auto consolidated = getConsolidatedPaths (paths);

    for (size_t i = 0; i < references.size(); ++i)
        references[i]->setPath (consolidated[(int) i]);
}

} // namespace palvo
