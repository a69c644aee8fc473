#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"

namespace palvo
{

//==============================================================================
/**
    The split-sum integration table of physically based shading: at (u, v), the scale (red) and
    bias (green) of the GGX specular BRDF for the cosine u between normal and view and the roughness
    1 - v, blue 0 and alpha 1. No variables; its snippet "BRDFIntegrationMapTexture.pglsl" takes
    1024 importance samples per evaluation, so the standard resources render it once into an image
    rather than evaluate it per fragment. Rendering thread.
*/
class BRDFIntegrationMapTexture : public Texture
{
public:
    BRDFIntegrationMapTexture();
    ~BRDFIntegrationMapTexture() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "BRDFIntegrationMapTexture": base "Texture", no variables. */
class BRDFIntegrationMapTextureClass : public ShaderClassOf<BRDFIntegrationMapTexture, BRDFIntegrationMapTextureClass>
{ public: BRDFIntegrationMapTextureClass(); };

} // namespace palvo
