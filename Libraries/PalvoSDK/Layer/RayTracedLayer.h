#pragma once

#include "PalvoSDK/Layer/LayerWithTextureModifiers.h"

namespace palvo
{

//==============================================================================
/** The meta-classes of the ray-traced layers, "RayTracedLayer" (base "LayerWithTextureModifiers")
    and "DepthReadRayTracedLayer" (base "RayTracedLayer"): abstract, no attributes and no variables
    of their own, no behaviour; layer classes of other libraries derive from them. They have no
    compiled class of their own. */
class RayTracedLayerClass : public zek::CppClassOf<LayerWithTextureModifiers, RayTracedLayerClass>
{ public: RayTracedLayerClass(); };

class DepthReadRayTracedLayerClass : public zek::CppClassOf<LayerWithTextureModifiers, DepthReadRayTracedLayerClass>
{ public: DepthReadRayTracedLayerClass(); };

} // namespace palvo
