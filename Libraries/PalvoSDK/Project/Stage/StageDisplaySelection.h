#pragma once

#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Project/Stage/StageRelatedHierarchicalSelection.h"

namespace palvo
{

//==============================================================================
/** A selection of stage displays in the tree of the stage: its groups with an active surface or LED
    screen below them, and its displays. No variables of its own. */
class StageDisplaySelection : public StageRelatedHierarchicalSelection<StageDisplay>
{
public:
    StageDisplaySelection();
    ~StageDisplaySelection() override;

    /** A group for which hasActiveDisplays holds, and every stage display. */
    bool isSelectableItem (zek::Object& node) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "StageDisplaySelection": base "HierarchicalSelection(StageDisplay)". */
class StageDisplaySelectionClass : public zek::CppClassOf<StageDisplaySelection, StageDisplaySelectionClass>
{ public: StageDisplaySelectionClass(); };

} // namespace palvo
