#pragma once

#include "PalvoSDK/Project/Stage/FixtureType.h"
#include "PalvoSDK/Project/Stage/StageRelatedHierarchicalSelection.h"

namespace palvo
{

//==============================================================================
/** A selection of fixture types in the tree of the stage. No variables of its own. */
class FixtureTypeSelection : public StageRelatedHierarchicalSelection<FixtureType>
{
public:
    FixtureTypeSelection();
    ~FixtureTypeSelection() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FixtureTypeSelection": base "HierarchicalSelection(FixtureType)". */
class FixtureTypeSelectionClass : public zek::CppClassOf<FixtureTypeSelection, FixtureTypeSelectionClass>
{ public: FixtureTypeSelectionClass(); };

} // namespace palvo
