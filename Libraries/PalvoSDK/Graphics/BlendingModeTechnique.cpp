#include "PalvoSDK/Graphics/BlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "BlendingModeTechnique.pglsl.h"

namespace palvo
{

BlendingModeTechnique::BlendingModeTechnique() = default;
BlendingModeTechnique::~BlendingModeTechnique() = default;

void BlendingModeTechnique::finish (graphics::GraphicsContext&) {}
void BlendingModeTechnique::releaseContextObjects (graphics::GraphicsContext&) {}

PALVO_DEFINE_STATIC_CLASS (BlendingModeTechnique)

BlendingModeTechniqueClass::BlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (BlendingModeTechnique), { "Object", true })
{
}

} // namespace palvo
