#pragma once

#include "PalvoSDK/Layer/Geometry/Placed3dElement.h"
#include "PalvoSDK/Project/Stage/TrackerDataHistory.h"
#include "Zek/Atomic/Angle.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOption.h"

namespace palvo
{

//==============================================================================
/**
    A tracked object of a tracking system: its placement follows the data that arrive for its
    `identifier` (the name it is known by, and its name unless it is empty), optionally holding
    still while the data stay within `noTranslationThreshold` or `noRotationThreshold` of their
    recent mean. It keeps the last other value received in `data`, a correction that consumers apply
    on top of it (`correctionPosition`, `correctionOrientation`), and a history of recent samples.
    Rendering thread, except editing.
*/
class Tracker : public Placed3dElement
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

    /** The `identifier` when it is not empty, else the element's default name. */
    juce::String getDefaultName() const override;
    /** The element's dependencies, then `identifier`. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Tracker": base "Placed3dElement", mainValue "placement"; identifier (String),
    data (ObjectOwnedPointer, displayTypeInParameters false), correctionPosition (Position3d) and
    correctionOrientation (EulerAngles), both calibrable, noTranslationThreshold
    (Option(PositiveMeters)) and noRotationThreshold (Option(PositiveAngle)), both disabled. */
class TrackerClass : public zek::CppClassOf<Tracker, TrackerClass>
{ public: TrackerClass(); };

} // namespace palvo
