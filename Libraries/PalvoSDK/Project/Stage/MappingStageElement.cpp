#include "PalvoSDK/Project/Stage/MappingStageElement.h"

#include "PalvoSDK/Layer/Geometry/Frustum.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

MappingStageElement::MappingStageElement()
{
    mapping.setParent (this);
    mapping.setFlag (zek::Object::propagateChildrenChanges, true);
    elements.setParent (this);
    exclude.setParent (this);
    exclude.setValue (true, zek::Notify::no);
}

MappingStageElement::~MappingStageElement() = default;

Frustum* MappingStageElement::getMapping (glm::mat4& matrix)
{
    StageElement::getMapping (matrix);
    return dynamic_cast<Frustum*> (mapping.get());
}

PALVO_DEFINE_STATIC_CLASS (MappingStageElement)

MappingStageElementClass::MappingStageElementClass()
    : CppClassOf ({ "StageDisplay", false, { { "secondValue", "\"mapping\"" } },
                    { ZEK_VARIABLE (MappingStageElement, mapping, "OwnedPointer(Mapping3d)", false,
                                    { { "default", "=> 'FieldOfViewPerspectiveFrustum void" } }),
                      ZEK_VARIABLE (MappingStageElement, elements, "Selection(StageElement)", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (MappingStageElement, exclude, "Boolean", false, { { "default", "true" }, { "advanced", "true" } }) } })
{
}

} // namespace palvo
