#include "PalvoSDK/Project/Pipeline/Channel3d.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Channel3d::Channel3d()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &currentCamera, &additionalOversize, &discardCameraDataDelay,
                                                                &deprojectionDistance, &channels })
        variable->setParent (this);
}

Channel3d::~Channel3d() = default;

PALVO_DEFINE_STATIC_CLASS (Channel3d)

Channel3dClass::Channel3dClass()
    : CppClassOf ({ "Channel", false, { { "friendlyName", "\"3D Channel\"" }, { "data", "Channel3dData" } },
                    { ZEK_VARIABLE (Channel3d, currentCamera, "WeakPointer(Camera)", false),
                      ZEK_VARIABLE (Channel3d, additionalOversize, "Option(Percentage)", false),
                      ZEK_VARIABLE (Channel3d, discardCameraDataDelay, "Boolean", false, { { "default", "true" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (Channel3d, deprojectionDistance, "PositiveMeters", false, { { "default", "10" } }),
                      ZEK_VARIABLE (Channel3d, channels, "OwnedVector(Channel3d)", false) } })
{
}

} // namespace palvo
