#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    An element placed in 3D by the placement it owns: `placement` (OwnedPointer(Placement3d), a new
    PositionOrientationSize3dPlacement by default, shown in the parameters section). The base of
    the placed elements of the stage and of cameras. Abstract. Rendering thread.
*/
class Placed3dElement : public AnnotatedElement
{
public:
    Placed3dElement();
    ~Placed3dElement() override;

    zek::OwnedPointer<Placement3d> placement;

    /** The placement's matrix; the identity without a placement. */
    glm::mat4 getPlacementMatrix();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Placed3dElement": abstract, base "AnnotatedElement"; placement
    (OwnedPointer(Placement3d), "=> 'PositionOrientationSize3dPlacement void", parametersSection). */
class Placed3dElementClass : public zek::CppClassOf<Placed3dElement, Placed3dElementClass>
{ public: Placed3dElementClass(); };

} // namespace palvo
