#pragma once

#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/HitTestable.h"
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
    answers to `dontComputeLayerVersion`, and their layouts ("stageElements" and "nodes" beside each
    other, cameras among the elements) are rebuilt while they load. The group is the canvas of its
    cameras (no size, `defaultCameraResolution`); its bounds are those of its active children under
    its placement. Rendering thread, except editing.
*/
class GroupStageElement : public DefaultCanvasProvider<StageElement>,
                          public Canvas,
                          public HitTestable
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
    /** A State of version 0 is converted first: "stageElements" then "nodes" (as groups) become
        `elements` when it has none, and the cameras among the elements move to `cameras` with their
        uids (a stored "cameras" is dropped). True when the load and every camera's load succeed. */
    bool load (zek::ObjectImporter& importer) override;
    /** A change of the `elements` list of a loaded group recomputes the group's world matrices. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The frame number with `dontComputeLayerVersion` (a change every frame, the subtree not
        summed); else as a stage element. */
    juce::int64 computeChangeCount() override;
    /** The element's pre-update, and false with `dontUpdateSubTree` so that the children are not
        updated. */
    bool preUpdate (FrameInformation& frame) override;

    /** Its tools' helpers; with helpers shown, registers its cameras' and its active elements'
        helpers under its world matrix; then, unless `dontRenderSubTree`, draws each active element
        and answers how many elements it has. */
    int renderOnStage (GraphicsRenderer& renderer, StageRenderingContext& context) override;
    /** Whether an active surface, else an active LED screen, lies below the group: the walk enters
        only active elements; mapping elements do not count. */
    bool hasActiveDisplays();

    /** Passes it on to each active element, in order. */
    void collectAreaHelpers (HelpersHost& host, ContentArea& area) override;
    /** Highlighted, with elements all of one class: their helpers under the group's placement. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool highlighted) override;

    /** The group itself for its cameras (and what lies below them); for anything else the canvas
        the nearest provider above gives the group. */
    Canvas* getCanvasOfChild (zek::Object& child) override;

    // The canvas of the cameras.
    glm::vec2 getSize() const override                      { return {}; }
    /** `defaultCameraResolution`'s width and height. */
    glm::vec2 getResolution() const override;
    zek::Object& asObject() override                        { return *this; }
    /** The `defaultProcessorQuality` of the pipeline above, or null without one. */
    zek::Object* getRenderingParameters() override;

    // Bounds for the hit tests.
    bool hasBoundingBox() const override                    { return true; }
    /** The boxes of the active children that answer one, through the placement's matrix; the empty
        box without any. */
    Box3d getBoundingBox() override;
    bool hasBoundingSphere() const override                 { return true; }
    /** The same with spheres, from the zero sphere. */
    BoundingSphere getBoundingSphere() override;

    static zek::Class* getStaticClass() noexcept;

private:
    /** Calls function with each active element of `elements` that can be hit, in order. */
    template <typename Function>
    void forEachActiveHitTestable (Function&& function);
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
