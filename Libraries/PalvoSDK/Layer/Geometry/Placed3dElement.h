#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

class Frustum;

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
    /** What a composition looking through the element sees: writes the element's world matrix into
        matrix and answers its frustum (null when it has none); an element that gives no mapping
        leaves matrix alone and answers null, as here. */
    virtual Frustum* getMapping (glm::mat4& matrix);

    static zek::Class* getStaticClass() noexcept;
};

/** object itself when it is a placed 3D element, else its nearest ancestor that is one; null when
    there is none. */
Placed3dElement* findPlaced3dElement (zek::Object& object);

/** The meta-class "Placed3dElement": abstract, base "AnnotatedElement"; placement
    (OwnedPointer(Placement3d), "=> 'PositionOrientationSize3dPlacement void", parametersSection). */
class Placed3dElementClass : public zek::CppClassOf<Placed3dElement, Placed3dElementClass>
{ public: Placed3dElementClass(); };

} // namespace palvo
