#pragma once

#include "PalvoSDK/Layer/Geometry/PerspectiveFrustum.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Real.h"

namespace palvo
{

//==============================================================================
/**
    The optics of a video projector: a perspective frustum described by its `throwRatio` (2 by
    default: 0.489957 by 0.279418 radians at 16:9), its lens shift (within ±2) and its
    `focalDistance` (10 m), which the projector may find by itself (`autoFocalDistance`; the
    distance is then not edited by hand). Clipping from 0.1 to 100 metres. Class version 2; its
    changes are atomic. Older States' "window" is dropped.

    The throw ratio T and the angles are kept together (a the aspect ratio): a new T gives
    horizontal = 2 atan (0.5 / T) and vertical = 2 atan (0.5 / a / T); an edited angle is kept within
    [1°, 170°] and gives T, and the other angle follows. A throw ratio of 0 or below leaves the
    angles as they were. While the clipping distances are automatic they follow the focal distance
    f: from f / 100 to 10 f. The couplings are silent (not recorded, not coupling again) and are
    left alone while the frustum loads or is copied.
*/
class VideoProjectorFrustum : public PerspectiveFrustum
{
public:
    VideoProjectorFrustum();
    ~VideoProjectorFrustum() override;

    zek::PositiveMeters throwRatio;
    zek::PositiveMeters focalDistance;
    zek::Boolean autoFocalDistance;

    /** Set when the projector moved: the automatic focal distance is due again. */
    bool focalUpdatePending = true;

    /** The distance from the owning projector to the nearest active surface of its stage that the
        lens axis meets in front of the lens becomes `focalDistance`, silently; nothing without
        stage, projector, placement or such a surface. */
    void updateAutoFocalDistance();

    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** The couplings of the class comment, then the perspective frustum's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The perspective frustum's step, then the automatic focal distance when it is due. */
    void postUpdate (FrameInformation& frame) override;
    /** `focalDistance` only while `autoFocalDistance` is off. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool areChangesAtomic() const override                  { return true; }
    /** A canvas of another ratio: the custom value takes it, and the vertical angle follows from the
        throw ratio at the new aspect ratio. */
    void adaptToCanvas (const Canvas& canvas) override;
    /** Adds `throwRatio` to the perspective frustum's. */
    bool isProjectionVariable (const zek::Object& child) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VideoProjectorFrustum": version 2, base "PerspectiveFrustum",
    creatableInteractively false; horizontal and vertical default to the fields of a throw ratio of 2
    at 16:9, shift lies within [-2, 2]; throwRatio (PositiveMeters, 2, calibrable, at most 20),
    focalDistance (PositiveMeters, 10), autoFocalDistance (Boolean, advanced). */
class VideoProjectorFrustumClass : public zek::CppClassOf<VideoProjectorFrustum, VideoProjectorFrustumClass>
{
public:
    VideoProjectorFrustumClass();
    int getVersion() const override     { return 2; }
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
