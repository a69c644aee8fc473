/*
 * Walks the stage tree for picking fixture types, giving banks their own rule for children and
 * leaving other nodes to the stage-related base.
 */
#include "PalvoSDK/Project/Stage/FixtureTypeSelection.h"

#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Stage/GroupStageElement.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

FixtureTypeSelection::FixtureTypeSelection() = default;
FixtureTypeSelection::~FixtureTypeSelection() = default;

namespace
{
    bool isFixtureTypeBank (const zek::Object& node)
    {
        // An exact match on the class name: an object of a class derived from the bank is not
        // recognised.
        return node.getClassName() == pluginClassNames::fixtureTypeBank;
    }
}

void FixtureTypeSelection::getChildren (zek::Object& node, std::vector<zek::Object*>& children)
{
    if (isFixtureTypeBank (node))
    {
        // The list object itself is the child, not the types in it; a bank without that variable
        // has no children.
        if (auto* types = node.findVariable ("fixtureTypes"))
            children.push_back (types);

        return;
    }

    StageRelatedHierarchicalSelection::getChildren (node, children);
}

bool FixtureTypeSelection::isSelectableItem (zek::Object& node)
{
    return dynamic_cast<GroupStageElement*> (&node) != nullptr
        || isFixtureTypeBank (node)
        || dynamic_cast<FixtureType*> (&node) != nullptr;
}

PALVO_DEFINE_STATIC_CLASS (FixtureTypeSelection)

FixtureTypeSelectionClass::FixtureTypeSelectionClass()
    : CppClassOf ({ "HierarchicalSelection(FixtureType)", false })
{
}

} // namespace palvo
