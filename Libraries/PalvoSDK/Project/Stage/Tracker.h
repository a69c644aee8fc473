#pragma once

#include "PalvoSDK/Graphics/GeometryBasedHitTestable.h"
#include "PalvoSDK/Layer/Geometry/Placed3dElement.h"
#include "PalvoSDK/Project/Stage/TrackerDataHistory.h"
#include "Zek/Atomic/Angle.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Pointer/ObjectSharedPointer.h"

namespace palvo
{

class FrameInformation;

//==============================================================================
/**
    A tracked object of a tracking system: its placement follows the data that arrive for its
    `identifier` (the name it is known by, and its name unless it is empty), optionally holding
    still while the data stay within `noTranslationThreshold` or `noRotationThreshold` of their
    recent mean. It keeps the last other value received in `data`, a correction that consumers apply
    on top of it (`correctionPosition`, `correctionOrientation`), and a history of recent samples:
    one per event, and one per frame without events. It draws its helper mesh and its name label,
    which lives from preload to unload, and is picked by that mesh. Rendering thread, except
    editing.
*/
class Tracker : public Placed3dElement,
                public GeometryBasedHitTestable
{
public:
    Tracker();
    ~Tracker() override;

    zek::StringObject identifier;
    zek::ObjectOwnedPointer data;
    Position3d correctionPosition;
    EulerAngles correctionOrientation;
    zek::Option<zek::PositiveMeters> noTranslationThreshold;
    zek::Option<zek::PositiveAngle> noRotationThreshold;

    /** The recent samples; not saved. */
    TrackerDataHistory history;
    /** The frame time of the last data received, -1 when none came since loading. */
    double lastDataTime = -1.0;
    bool receivedThisFrame = false;

    /** The text size of the name label, in pixels. */
    static constexpr int labelTextSize = 20;

    //==============================================================================
    /** T(`correctionPosition`) × R(`correctionOrientation`). */
    glm::mat4 getCorrectionMatrix() const;
    /** The world matrix of the nearest stage element above (its tracking system; the identity
        without one) × the placement's matrix. */
    glm::mat4 getWorldMatrix();

    /** Moves the placement to matrix, unless the thresholds hold it: with at least two samples, a
        translation within `noTranslationThreshold` of the samples' mean position keeps the current
        one, and a rotation within `noRotationThreshold` of the mean orientation keeps the current
        one. Nothing without a placement, nor for a matrix with a NaN or infinite entry. */
    void applyTrackedTransform (const glm::mat4& matrix);
    /** None clears `data`; a value of the class `data` holds is assigned into it; else `data`
        becomes a copy of value. */
    void setData (const zek::Object* value);
    /** Data came in the frame: `receivedThisFrame`, `lastDataTime` and a sample. */
    void markReceived (juce::int64 frameNumber, double frameTime);
    /** Adds to the history the placement's position and orientation (zero without a placement) and
        a copy of `data`, stamped with the frame. */
    void recordSample (juce::int64 frameNumber, double frameTime);

    /** Whether the bad data of this tracker was reported already (once per tracker); set here. */
    bool noteInvalidData() noexcept                 { return std::exchange (invalidDataReported, true); }

    //==============================================================================
    /** The `identifier` when it is not empty, else the element's default name. */
    juce::String getDefaultName() const override;
    /** The element's dependencies, then `identifier`. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    /** The history's time, and a sample from the unchanged placement when no data came in the frame;
        then the element's. */
    void postUpdate (FrameInformation& frame) override;
    /** No data yet; makes the name label (a text texture generator of the element's engine). */
    bool preload() override;
    /** Releases the name label. */
    void unload() override;
    /** Under the placement: the helper mesh of the class at scale 10 in 0.8 grey, then the name in
        the colour label (white for black). */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool highlighted) override;
    /** The helper mesh of the class under the placement's matrix × scale 10; null when the current
        standard resources have none. */
    Geometry* getGeometry (glm::mat4& placement) override;

    /** The name label's text generator, or null outside preload and unload. */
    zek::Object* getTextLabel() const noexcept      { return textLabel.get(); }

    static zek::Class* getStaticClass() noexcept;

private:
    zek::ObjectSharedPointer textLabel;
    bool invalidDataReported = false;
};

/** The meta-class "Tracker": base "Placed3dElement", mainValue "placement"; identifier (String),
    data (ObjectOwnedPointer, displayTypeInParameters false), correctionPosition (Position3d) and
    correctionOrientation (EulerAngles), both calibrable, noTranslationThreshold
    (Option(PositiveMeters)) and noRotationThreshold (Option(PositiveAngle)), both disabled. */
class TrackerClass : public zek::CppClassOf<Tracker, TrackerClass>
{ public: TrackerClass(); };

} // namespace palvo
