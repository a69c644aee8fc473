/*
 * Describes two abstract meta-classes by name; the second names the first as its base.
 */
#include "PalvoSDK/Layer/RayTracedLayer.h"

namespace palvo
{

RayTracedLayerClass::RayTracedLayerClass()
    : CppClassOf ({ "LayerWithTextureModifiers", true, {}, {} })
{
}

DepthReadRayTracedLayerClass::DepthReadRayTracedLayerClass()
    : CppClassOf ({ "RayTracedLayer", true, {}, {} })
{
}

} // namespace palvo
