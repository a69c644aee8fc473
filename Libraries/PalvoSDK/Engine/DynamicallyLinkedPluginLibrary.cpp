#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (DynamicallyLinkedPluginLibrary)

DynamicallyLinkedPluginLibraryClass::DynamicallyLinkedPluginLibraryClass() : CppClassOf ({ "Library", false, {}, {} }) {}

} // namespace palvo
