#pragma once

#include "PalvoSDK/Layer/Geometry/Mapping3d.h"
#include "PalvoSDK/Project/Stage/StageElement.h"

namespace palvo
{

//==============================================================================
/** A stage element that maps content onto the stage through its `mapping` (a perspective frustum by
    default): a composition may look through it, with its world matrix and its mapping when that is
    a frustum. */
class MappingStageElement : public StageElement
{
public:
    MappingStageElement();
    ~MappingStageElement() override;

    zek::OwnedPointer<Mapping3d> mapping;

    /** Its world matrix and its mapping when that is a frustum. */
    Frustum* getMapping (glm::mat4& matrix) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MappingStageElement": base "StageElement", secondValue "mapping"; mapping
    (OwnedPointer(Mapping3d), "=> 'FieldOfViewPerspectiveFrustum void"). */
class MappingStageElementClass : public zek::CppClassOf<MappingStageElement, MappingStageElementClass>
{ public: MappingStageElementClass(); };

} // namespace palvo
