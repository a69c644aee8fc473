#include "PalvoSDK/Project/Pipeline/Channel3d.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Channel3d::Channel3d() = default;

PALVO_DEFINE_STATIC_CLASS (Channel3d)

Channel3dClass::Channel3dClass()
    : CppClassOf ({ "Channel", false, { { "friendlyName", "\"3D Channel\"" } }, {} })
{
}

} // namespace palvo
