#pragma once

#include "PalvoSDK/Project/Stage/FixtureType.h"
#include "PalvoSDK/Project/Stage/StageRelatedHierarchicalSelection.h"

namespace palvo
{

//==============================================================================
/** A selection of fixture types in the tree of the stage: its groups, the fixture type banks in
    them (an extension's class, known by its name, whose types are its "fixtureTypes") and their
    types. No variables of its own. */
class FixtureTypeSelection : public StageRelatedHierarchicalSelection<FixtureType>
{
public:
    FixtureTypeSelection();
    ~FixtureTypeSelection() override;

    /** A bank's one child is its "fixtureTypes" list; otherwise as in the stage tree. */
    void getChildren (zek::Object& node, std::vector<zek::Object*>& children) override;
    /** Every group (even an empty one), every bank and every fixture type. */
    bool isSelectableItem (zek::Object& node) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FixtureTypeSelection": base "HierarchicalSelection(FixtureType)". */
class FixtureTypeSelectionClass : public zek::CppClassOf<FixtureTypeSelection, FixtureTypeSelectionClass>
{ public: FixtureTypeSelectionClass(); };

} // namespace palvo
