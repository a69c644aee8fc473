#pragma once

#include "PalvoSDK/Layer/Geometry/Mapping3d.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectSelection.h"

namespace palvo
{

//==============================================================================
/** A stage display without geometry of its own that maps content onto the stage through its
    `mapping` (a perspective frustum by default): a virtual projector. The surfaces that receive it
    are all but those covered by `elements` while `exclude` is on (the default), only those covered
    by it otherwise. A composition may look through it, with its world matrix and its mapping when
    that is a frustum. */
class MappingStageElement : public StageDisplay
{
public:
    MappingStageElement();
    ~MappingStageElement() override;

    zek::OwnedPointer<Mapping3d> mapping;
    zek::Selection<StageElement> elements;
    zek::Boolean exclude;

    /** Its world matrix and its mapping when that is a frustum. */
    Frustum* getMapping (glm::mat4& matrix) override;

    /** None: it shows on the surfaces of others. */
    Geometry* getGeometry() override                        { return nullptr; }
    /** Both faces. */
    int getSide() override                                  { return 2; }
    juce::int64 getGeometryVersion() override               { return 0; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MappingStageElement": base "StageDisplay", secondValue "mapping"; mapping
    (OwnedPointer(Mapping3d), "=> 'FieldOfViewPerspectiveFrustum void"), elements
    (Selection(StageElement), advanced), exclude (Boolean, true, advanced). */
class MappingStageElementClass : public zek::CppClassOf<MappingStageElement, MappingStageElementClass>
{ public: MappingStageElementClass(); };

} // namespace palvo
