#include "PalvoSDK/Layer/Shape/Path2dControlPoint.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Path2dControlPoint::Path2dControlPoint()
{
    position.setParent (this);
    tangents.setParent (this);
}

Path2dControlPoint::~Path2dControlPoint() = default;

PALVO_DEFINE_STATIC_CLASS (Path2dControlPoint)

Path2dControlPointClass::Path2dControlPointClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Path2dControlPoint, position, "Canvas2dPosition", false),
                      ZEK_VARIABLE (Path2dControlPoint, tangents, "Path2dTangents", false) } })
{
}

} // namespace palvo
