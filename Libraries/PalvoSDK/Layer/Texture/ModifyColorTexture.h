#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Layer/Texture/ColorModifier.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    `inputTexture` through `colorModifier`, mixed with the input by the first component of
    `maskTexture` (snippet "ModifyColorTexture.pglsl"; the three weak pointers are empty at
    construction). The modifier is evaluated everywhere, also where the mask is 0. Its resolution is
    its input's. The texture that colour texture modifiers hand on. Rendering thread.
*/
class ModifyColorTexture : public Texture
{
public:
    ModifyColorTexture();
    ~ModifyColorTexture() override;

    zek::WeakPointer<Texture> inputTexture;
    zek::WeakPointer<Texture> maskTexture;
    zek::WeakPointer<ColorModifier> colorModifier;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ModifyColorTexture": base "Texture", `inputTexture`, `maskTexture`, `colorModifier`. */
class ModifyColorTextureClass : public ShaderClassOf<ModifyColorTexture, ModifyColorTextureClass>
{ public: ModifyColorTextureClass(); };

} // namespace palvo
