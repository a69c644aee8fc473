#pragma once

#include "PalvoSDK/Element/ElementVisitor.h"

namespace zek { class ExecutionContext; }

namespace palvo
{

class DataRootDirectory;
class DocumentImportOptions;

//==============================================================================
/**
    Walks an element tree brought in from another document (an import, an instantiated reference)
    and makes it point, from its new place, at what it pointed at before: every element's file
    reference (inactive elements included) is resolved as seen from the source document's folder and
    stored again the way the data tree stores that file; with scene import options, a single texture
    renderer whose target is mapped takes the mapping's local target. Each rewrite is reported as one
    information line into the context. Built on the stack for one walk, on the rendering service's
    thread; it holds references to what it is given and owns nothing.
*/
class ImportElementVisitor : public AllElementVisitor
{
public:
    /** options may be null; documentNativeFile is the folder of the source document (empty for none:
        no path is rewritten). */
    ImportElementVisitor (zek::ExecutionContext& context, DataRootDirectory& root,
                          const DocumentImportOptions* options, const juce::File& documentNativeFile);

    bool visitsInactiveElements() override          { return true; }
    /** Rewrites the element's file reference. */
    void onElement (Element& element) override;
    /** The default handling, then the renderer's target follows the scene mappings. */
    void visitSingleTextureRenderer (Element& element) override;

    /** The native file that path, stored in the source document, names; empty when it names nothing. */
    juce::File resolveStoredPath (const juce::String& path);

private:
    zek::ExecutionContext& context;
    DataRootDirectory& root;
    const DocumentImportOptions* options;
    const juce::File documentPath;

    void remapTarget (Element& element);
};

} // namespace palvo
