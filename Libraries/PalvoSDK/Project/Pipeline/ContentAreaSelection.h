#pragma once

#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "Zek/Standard/HierarchicalSelection.h"

namespace palvo
{

//==============================================================================
/**
    A selection of content areas over the tree of a pipeline: the pipeline holds its `contentMaps`,
    a map its root area, an area its `areas` (when it has any). Only areas can be ticked; a root area
    is shown with its map's name. The pipeline is the owner's (a pipeline or the nearest one above),
    else that of the selection's project. Thread of the pipeline's tree.
*/
class ContentAreaSelection : public zek::TypedHierarchicalSelection<ContentArea>
{
public:
    ContentAreaSelection();
    ~ContentAreaSelection() override;

    /** The pipeline of the selection, or null. */
    zek::Object* getRoot() override;
    void getChildren (zek::Object& object, std::vector<zek::Object*>& children) override;
    /** Content areas only. */
    bool isSelectableItem (zek::Object& object) override;
    /** A root area's content map's name; every other item's own. */
    juce::String getItemName (zek::Object& object) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ContentAreaSelection": base "HierarchicalSelection(ContentArea)". */
class ContentAreaSelectionClass : public zek::CppClassOf<ContentAreaSelection, ContentAreaSelectionClass>
{ public: ContentAreaSelectionClass(); };

} // namespace palvo
