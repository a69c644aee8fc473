#pragma once

#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/Tool/Animation/DefaultCanvasProvider.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/**
    A group of the stage: stage elements under one placement (a new
    PositionOrientationSize3dPlacement by default), with the cameras that look at them and the
    resolution those cameras see by default (`defaultCameraResolution`, HD 1080). The three
    advanced flags keep the per-frame update, the stage-view drawing and the change count from
    reaching its subtree. Saved as ".stage" documents; older documents' "dontComputeRenderableVersion"
    answers to `dontComputeLayerVersion`. Rendering thread, except editing.
*/
class GroupStageElement : public DefaultCanvasProvider<StageElement>
{
public:
    GroupStageElement();
    ~GroupStageElement() override;

    ImageResolution defaultCameraResolution;
    zek::OwnedVector<Camera> cameras;
    zek::OwnedVector<StageElement> elements;
    zek::Boolean dontUpdateSubTree;
    zek::Boolean dontRenderSubTree;
    zek::Boolean dontComputeLayerVersion;

    /** Also answers the older name of `dontComputeLayerVersion`. */
    zek::Object* findVariable (const juce::String& name) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GroupStageElement", version 1: base "StageElement", documentExtension "stage",
    friendlyName "Group", canHavePresets false; `placement` defaults to a new
    PositionOrientationSize3dPlacement; defaultCameraResolution (ImageResolution, HD 1080, advanced),
    cameras (OwnedVector(Camera)), elements (OwnedVector(StageElement)), dontUpdateSubTree,
    dontRenderSubTree and dontComputeLayerVersion (Boolean, advanced). */
class GroupStageElementClass : public zek::CppClassOf<GroupStageElement, GroupStageElementClass>
{
public:
    GroupStageElementClass();
    int getVersion() const override     { return 1; }
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
