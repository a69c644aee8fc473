/*
 * Registers the integration table's shader snippet as a concrete texture class, with empty
 * attribute and variable lists because the result depends on the coordinates alone.
 */
#include "PalvoSDK/Graphics/Texture/BRDFIntegrationMapTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "BRDFIntegrationMapTexture.pglsl.h"

namespace palvo
{

BRDFIntegrationMapTexture::BRDFIntegrationMapTexture() = default;
BRDFIntegrationMapTexture::~BRDFIntegrationMapTexture() = default;

PALVO_DEFINE_STATIC_CLASS (BRDFIntegrationMapTexture)

BRDFIntegrationMapTextureClass::BRDFIntegrationMapTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (BRDFIntegrationMapTexture), { "Texture", false, {}, {} })
{
}

} // namespace palvo
