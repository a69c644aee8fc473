#include "PalvoSDK/Layer/Shape/Path2dTangents.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Path2dTangents::Path2dTangents()
{
    inputInterpolation.setParent (this);
    outputInterpolation.setParent (this);
}

Path2dTangents::~Path2dTangents() = default;

PALVO_DEFINE_STATIC_CLASS (Path2dTangents)

Path2dTangentsClass::Path2dTangentsClass()
    : CppClassOf ({ "Canvas2dTangent", false, {},
                    { ZEK_VARIABLE (Path2dTangents, inputInterpolation, "PathInterpolation", false),
                      ZEK_VARIABLE (Path2dTangents, outputInterpolation, "PathInterpolation", false) } })
{
}

} // namespace palvo
