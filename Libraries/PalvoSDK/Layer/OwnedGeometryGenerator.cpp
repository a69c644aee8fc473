#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

OwnedGeometryGenerator::OwnedGeometryGenerator()
{
    vertexCount.setParent (this);
    triangleCount.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (OwnedGeometryGenerator)

OwnedGeometryGeneratorClass::OwnedGeometryGeneratorClass()
    : CppClassOf ({ "Element", false, {},
                    { ZEK_VARIABLE (OwnedGeometryGenerator, vertexCount, "PositiveInteger", true),
                      ZEK_VARIABLE (OwnedGeometryGenerator, triangleCount, "PositiveInteger", true) } })
{
}

} // namespace palvo
