#include "PalvoSDK/Project/Stage/MappingStageElement.h"

#include "PalvoSDK/Layer/Geometry/Frustum.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

MappingStageElement::MappingStageElement()
{
    mapping.setParent (this);
    mapping.setFlag (zek::Object::propagateChildrenChanges, true);
}

MappingStageElement::~MappingStageElement() = default;

Frustum* MappingStageElement::getMapping (glm::mat4& matrix)
{
    StageElement::getMapping (matrix);
    return dynamic_cast<Frustum*> (mapping.get());
}

PALVO_DEFINE_STATIC_CLASS (MappingStageElement)

MappingStageElementClass::MappingStageElementClass()
    : CppClassOf ({ "StageElement", false, { { "secondValue", "\"mapping\"" } },
                    { ZEK_VARIABLE (MappingStageElement, mapping, "OwnedPointer(Mapping3d)", false,
                                    { { "default", "=> 'FieldOfViewPerspectiveFrustum void" } }) } })
{
}

} // namespace palvo
