#pragma once

#include "PalvoSDK/Element/ElementVisitor.h"
#include <juce_core/juce_core.h>

#include <unordered_map>
#include <vector>

namespace palvo
{

class Document;
class File;
class FileReference;

//==============================================================================
/**
    Gathers, for a consolidation, the files an element tree uses and the file references that point
    at each: every element, active or not, gives its file reference (Element::getFileReference);
    the file it names is recorded when shouldConsolidate accepts it, its references in the order met,
    the files in the order first met. rewriteReferencePaths then makes the references name their
    files relative to the destination folder.

    A reference that has no file of its own yet (a copy of a content, which belongs to no space) is
    looked up from resolutionBase, the document the tree was taken from. Built on the stack for one
    walk, on the rendering service's thread; it owns nothing it is given.
*/
class ConsolidateElementVisitor : public AllElementVisitor
{
public:
    /** destination: the folder the files are gathered into; resolutionBase: the document whose
        folder the references' paths are relative to (may be null); documentsToLeave: the native
        paths of documents that are never recorded (those a chain of consolidations is gathering
        already). */
    ConsolidateElementVisitor (const juce::File& destination, Document* resolutionBase,
                               std::vector<juce::File> documentsToLeave = {});

    /** One recorded file with the references that use it (neither owned; both live in the tree
        while the visitor is used). */
    struct UsedFile
    {
        File* file = nullptr;
        std::vector<FileReference*> references;
    };

    /** Inactive elements are visited too. */
    bool visitsInactiveElements() override          { return true; }
    /** Records the element's file reference under the file it resolves to, when that file is to be
        consolidated. */
    void onElement (Element& element) override;

    /** Whether file goes into the destination: it is not one of the documents to leave, it lies
        outside the destination folder or is a document, and it belongs to a data root whose `consolidateStandardPacks` is on or it lies in
        none of the media directories "Standard Pack", "Examples" and "Features". */
    bool shouldConsolidate (File& file) const;

    /** Rewrites the path of every recorded reference (files in the order first met, references in
        the order met) with getConsolidatedPaths; a path without a component becomes the file's name. */
    void rewriteReferencePaths();

    /** The paths of references rewritten together: each path's components (split at "/" and "\",
        empty and blank ones, "." and ".." dropped) after the first i, joined with "\", where i counts
        the leading components equal in all paths, at most the smallest count less one (0 when a path
        has fewer than two). Media/Images/a.png and Media/Images/b/c.png give a.png and b\c.png. */
    static juce::StringArray getConsolidatedPaths (const juce::StringArray& paths);
    /** The path components of a reference's path text, as rewriteReferencePaths splits them. */
    static juce::StringArray splitPathComponents (const juce::String& path);
    /** The place inside folder that a rewritten path names: one child per component. */
    static juce::File getTargetInside (const juce::File& folder, const juce::String& rewrittenPath);

    /** The recorded files, in the order first met. */
    const std::vector<UsedFile>& getUsedFiles() const noexcept  { return usedFiles; }

private:
    const juce::File destination;
    Document* const base;
    const std::vector<juce::File> leftDocuments;
    std::vector<UsedFile> usedFiles;
    std::unordered_map<const File*, size_t> indexOfFile;

    File* resolve (FileReference& reference);
};

} // namespace palvo
