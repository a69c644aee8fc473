/*
 * Builds a directional map that reads a cube-map buffer, and declares its meta-class. The
 * constructor gives the members the same starting values as the declared defaults, then parents
 * them to the map. After that, setPixelBuffer adapts the row order and alpha decoding to each new
 * buffer, while gamma and the box settings stay as they were set.
 */
#include "PalvoSDK/Graphics/Texture/SamplerCubeDirectionalMap.h"

#include "PalvoSDK/Graphics/Texture/SampledPixelBuffer.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ClassRegistry.h"

#include "SamplerCubeDirectionalMap.pglsl.h"

namespace palvo
{

SamplerCubeDirectionalMap::SamplerCubeDirectionalMap()
{
    sampler.setParent (this);
    // Set silently and before parenting. The value repeats the "default" attribute declared below,
    // so change both together.
    bottomToTop.setValue (true, zek::Notify::no);
    bottomToTop.setParent (this);
    alphaInterpreter.setParent (this);
    gamma.setValue (2.2, zek::Notify::no);
    gamma.setParent (this);
    boxProjection.setParent (this);
    boxPosition.setParent (this);

    // The size's components come with its class; outside the media types' lifetime it has none.
    boxSize.setClass (zek::findClass ("Size3d(PositiveMeters)"));
    // Has to come after setClass, which supplies the three components being filled here.
    boxSize.setSize (1.0, 1.0, 1.0);
    boxSize.setParent (this);
}

SamplerCubeDirectionalMap::~SamplerCubeDirectionalMap() = default;

void SamplerCubeDirectionalMap::setPixelBuffer (graphics::PixelCubeMapBuffer* buffer)
{
    // A null buffer skips this, so the row order and interpreter of the previous buffer remain.
    if (buffer != nullptr)
        followSampledPixelBuffer (bottomToTop, alphaInterpreter, *buffer);

    // Last, so that a listener notified of the new buffer finds matching settings.
    sampler.pixelBuffer.set (buffer, true);
}

PALVO_DEFINE_STATIC_CLASS (SamplerCubeDirectionalMap)

SamplerCubeDirectionalMapClass::SamplerCubeDirectionalMapClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (SamplerCubeDirectionalMap),
                     { "DirectionalMap", false, {},
                       { ZEK_VARIABLE (SamplerCubeDirectionalMap, sampler, "SamplerCube", false),
                         ZEK_VARIABLE (SamplerCubeDirectionalMap, bottomToTop, "Boolean", false, { { "default", "true" } }),
                         ZEK_VARIABLE (SamplerCubeDirectionalMap, alphaInterpreter, "OwnedPointer(AlphaInterpreter)", false,
                                       { { "displayAsParameterGroup", "false" } }),
                         ZEK_VARIABLE (SamplerCubeDirectionalMap, gamma, "GammaValue", false, { { "default", "2.2" } }),
                         ZEK_VARIABLE (SamplerCubeDirectionalMap, boxProjection, "Boolean", false),
                         ZEK_VARIABLE (SamplerCubeDirectionalMap, boxPosition, "Position3d", false),
                         ZEK_VARIABLE (SamplerCubeDirectionalMap, boxSize, "Size3d(PositiveMeters)", false,
                                       { { "default", "{ x = 1.0, y = 1.0, z = 1.0}" } }) } })
{
}

} // namespace palvo
