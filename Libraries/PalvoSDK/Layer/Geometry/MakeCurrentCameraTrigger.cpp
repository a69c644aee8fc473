/*
 * Registers a concrete trigger class that adds no variables or behaviour to its base "Trigger".
 */
#include "PalvoSDK/Layer/Geometry/MakeCurrentCameraTrigger.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

MakeCurrentCameraTrigger::MakeCurrentCameraTrigger() = default;
MakeCurrentCameraTrigger::~MakeCurrentCameraTrigger() = default;

PALVO_DEFINE_STATIC_CLASS (MakeCurrentCameraTrigger)

MakeCurrentCameraTriggerClass::MakeCurrentCameraTriggerClass() : CppClassOf ({ "Trigger", false }) {}

} // namespace palvo
