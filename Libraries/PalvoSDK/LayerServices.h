#pragma once

#include "Zek/Core/Hook.h"
#include "Zek/Core/Object.h"

#include <glm/glm.hpp>

namespace palvo
{

//==============================================================================
/**
    What the engine and the elements use of the layers' behaviour, lent by the layer module when it
    is built (whether an object is a texture generator, a composition or a layer its classes tell:
    TextureGenerator, Compo, Layer). Until then none is installed: nothing is a bakable element, and
    the callers take the fallback each names. Install and remove as zek::Hook says.
*/
namespace layerservices
{
    /** A texture generator's canvas size (width, height); false when it has none. Fallback: false. */
    inline zek::Hook<bool (zek::Object& generator, double& width, double& height)> getCanvasSize;
    /** The texture a texture generator makes for the current frame, or null. Fallback: null. */
    inline zek::Hook<zek::Object* (zek::Object& generator)> generateTexture;
    /** The rendering gamma of a texture generator, layer or rasterizer. Fallback: 2.2. */
    inline zek::Hook<double (zek::Object& renderable)> getRenderingGamma;
    /** Whether a compo or rasterizer makes opaque output (read-backs then drop alpha). Fallback: true. */
    inline zek::Hook<bool (zek::Object& renderable)> isOpaqueOutput;
    /** A compo's current camera matrices; false without a camera. Fallback: false. */
    inline zek::Hook<bool (zek::Object& compo, glm::mat4& projection, glm::mat4& view)> getCameraMatrices;
    /** The 4 × 4 matrix of a 3D placement, recomputed when dirty; false when placement is none.
        Fallback: false (the caller takes the identity). */
    inline zek::Hook<bool (zek::Object& placement, glm::mat4& matrix)> getPlacementMatrix;
    /** Preloads, unloads, activates or deactivates a bakable element's baker proxy; false when the
        element has no baker. Fallback: false. */
    enum class ProxyStep { preload, unload, activate, deactivate };
    inline zek::Hook<bool (zek::Object& bakableElement, ProxyStep step)> runBakerProxyStep;
}

} // namespace palvo
