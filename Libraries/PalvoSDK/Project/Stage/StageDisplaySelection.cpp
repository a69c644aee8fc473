#include "PalvoSDK/Project/Stage/StageDisplaySelection.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

StageDisplaySelection::StageDisplaySelection() = default;
StageDisplaySelection::~StageDisplaySelection() = default;

PALVO_DEFINE_STATIC_CLASS (StageDisplaySelection)

StageDisplaySelectionClass::StageDisplaySelectionClass()
    : CppClassOf ({ "HierarchicalSelection(StageDisplay)", false })
{
}

} // namespace palvo
