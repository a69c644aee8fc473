#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{

//==============================================================================
/**
    An input texture masked by another: `opacity` ("Percentage", 0), `inputTexture` and
    `maskTexture` ("WeakPointer(Texture)", null). Its snippet "ApplyMaskTexture.pglsl" multiplies the
    input's alpha by 1 - opacity + the mask's red: by the red alone at opacity 1, by 1 plus the red
    at opacity 0. Its resolution is its input's; "baseLookupCost" 0.4. Both pointers must hold a
    texture before the chain is compiled. Rendering thread.
*/
class ApplyMaskTexture : public Texture
{
public:
    ApplyMaskTexture();
    ~ApplyMaskTexture() override;

    zek::Percentage opacity;
    zek::WeakPointer<Texture> inputTexture;
    zek::WeakPointer<Texture> maskTexture;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ApplyMaskTexture": base "Texture", `opacity`, `inputTexture`, `maskTexture`. */
class ApplyMaskTextureClass : public ShaderClassOf<ApplyMaskTexture, ApplyMaskTextureClass>
{ public: ApplyMaskTextureClass(); };

} // namespace palvo
