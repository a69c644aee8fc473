/*
 * Takes a snapshot of a scene target: a weak pointer to it, plus copies of its name and size that
 * stay as they are until setFromTarget runs again.
 */
#include "PalvoSDK/Layer/SceneTargetInformation.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

SceneTargetInformation::SceneTargetInformation()
{
    target.setParent (this);
    label.setParent (this);
    resolution.setParent (this);
}

SceneTargetInformation::~SceneTargetInformation() = default;

void SceneTargetInformation::setFromTarget (SceneTarget& sceneTarget)
{
    // Becomes null when the target is no element; the label and the size are filled in all the
    // same.
    target.setSceneTarget (&sceneTarget);
    label.setValue (sceneTarget.getFullName());
    const auto size = sceneTarget.getResolution();
    // The cast drops the fraction: 1919.8 is stored as 1919.
    resolution.width.setValue ((juce::int32) size.x);
    resolution.height.setValue ((juce::int32) size.y);
}

PALVO_DEFINE_STATIC_CLASS (SceneTargetInformation)

SceneTargetInformationClass::SceneTargetInformationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (SceneTargetInformation, target, "SceneTargetWeakPointer", false),
                      ZEK_VARIABLE (SceneTargetInformation, label, "String", false),
                      ZEK_VARIABLE (SceneTargetInformation, resolution, "PixelSize", false) } })
{
}

} // namespace palvo
