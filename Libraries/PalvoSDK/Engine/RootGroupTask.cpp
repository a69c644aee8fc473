/*
 * Defines RootGroupTask's static class, with GroupTask as base and no variables declared.
 */
#include "PalvoSDK/Engine/RootGroupTask.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (RootGroupTask)

RootGroupTaskClass::RootGroupTaskClass() : CppClassOf ({ "GroupTask", false, {}, {} }) {}

} // namespace palvo
