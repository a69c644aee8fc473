/*
 * Supplies the construction and class registration of a shader base whose two inputs are a matrix
 * and a weak reference to a pixel locator. Both inputs are parented to the shader and listed in
 * its class declaration, next to the shader source.
 */
#include "PalvoSDK/Project/Stage/StageDisplayColorizer.h"

#include "PalvoSDK/StaticClass.h"

#include "StageDisplayColorizer.pglsl.h"

namespace palvo
{

StageDisplayColorizer::StageDisplayColorizer()
{
    displayMatrix.setParent (this);
    pixelLocator.setParent (this);
}

StageDisplayColorizer::~StageDisplayColorizer() = default;

PALVO_DEFINE_STATIC_CLASS (StageDisplayColorizer)

StageDisplayColorizerClass::StageDisplayColorizerClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (StageDisplayColorizer),
                     { "FragmentColorShader", true, { { "creatableInteractively", "false" } },
                       { ZEK_VARIABLE (StageDisplayColorizer, displayMatrix, "Matrix4d", false),
                         ZEK_VARIABLE (StageDisplayColorizer, pixelLocator, "WeakPointer(PixelLocator)", false) } })
{
}

} // namespace palvo
