#include "PalvoSDK/Project/Stage/StageDisplay.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

StageDisplay::StageDisplay() = default;
StageDisplay::~StageDisplay() = default;

PALVO_DEFINE_STATIC_CLASS (StageDisplay)

StageDisplayClass::StageDisplayClass()
    : CppClassOf ({ "StageElement", true, { { "mainValue", "\"source\"" } } })
{
}

} // namespace palvo
