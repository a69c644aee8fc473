#pragma once

#include "PalvoSDK/Element/ElementVisitor.h"

namespace palvo
{

class FileSelection;

//==============================================================================
/**
    Collects the files an element tree uses: for every element it visits (inactive ones included),
    the file that the element's file reference resolves to (resolving it first when it has not) is
    added at the end of the selection, notifying, unless the selection holds it already. Elements
    without a file reference, and references that resolve to nothing, add nothing.

    Built on the stack for one walk (acceptElement), on the thread of the service that holds the tree
    (the rendering service, for a document's `fileDependencies`); it holds the selection it fills and
    owns nothing.
*/
class GetFileDependenciesVisitor : public AllElementVisitor
{
public:
    explicit GetFileDependenciesVisitor (FileSelection& selectionToFill) noexcept : files (selectionToFill) {}

    bool visitsInactiveElements() override          { return true; }
    /** Adds the file of the element's reference. */
    void onElement (Element& element) override;

private:
    FileSelection& files;
};

} // namespace palvo
