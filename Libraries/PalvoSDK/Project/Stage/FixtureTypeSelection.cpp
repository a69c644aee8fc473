#include "PalvoSDK/Project/Stage/FixtureTypeSelection.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

FixtureTypeSelection::FixtureTypeSelection() = default;
FixtureTypeSelection::~FixtureTypeSelection() = default;

PALVO_DEFINE_STATIC_CLASS (FixtureTypeSelection)

FixtureTypeSelectionClass::FixtureTypeSelectionClass()
    : CppClassOf ({ "HierarchicalSelection(FixtureType)", false })
{
}

} // namespace palvo
