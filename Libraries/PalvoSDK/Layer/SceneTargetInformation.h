#pragma once

#include "PalvoSDK/Layer/SceneTarget.h"
#include "Zek/Standard/PixelSize.h"
#include "Zek/Atomic/StringObject.h"

namespace palvo
{

//==============================================================================
/** What a scene document tells of one of its scene's targets, for those who import it without the
    project that draws them: the `target`, its `label` (its full name) and its pixel `resolution`.
    Written again each time the document writes its header; never read back into a running scene. */
class SceneTargetInformation : public zek::Object
{
public:
    SceneTargetInformation();
    ~SceneTargetInformation() override;

    SceneTargetWeakPointer target;
    zek::StringObject label;
    zek::PixelSize resolution;

    /** Points at target, takes its full name as the label and its canvas resolution (each side
        truncated to an integer). */
    void setFromTarget (SceneTarget& target);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SceneTargetInformation": base "Object"; target (SceneTargetWeakPointer), label
    (String), resolution (PixelSize). */
class SceneTargetInformationClass : public zek::CppClassOf<SceneTargetInformation, SceneTargetInformationClass>
{ public: SceneTargetInformationClass(); };

} // namespace palvo
