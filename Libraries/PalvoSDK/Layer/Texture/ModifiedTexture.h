#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    A texture that changes `inputTexture` where `maskTexture` is not 0 (both "WeakPointer(Texture)",
    empty at construction): its snippet "ModifiedTexture.pglsl" hands the mask's first component to
    `computeTexture` and reads the input unchanged where the mask is exactly 0. Its resolution is its
    input's. Its lookup cost counts the input as many times as the class attribute
    "inputTextureNumLookups" says (1 without it). Abstract ("Texture"): the kinds say how they change
    the input. Rendering thread.
*/
class ModifiedTexture : public Texture
{
public:
    ModifiedTexture();
    ~ModifiedTexture() override;

    zek::WeakPointer<Texture> inputTexture;
    zek::WeakPointer<Texture> maskTexture;

    /** The base's inputs, then the input's number of lookups from "inputTextureNumLookups". */
    void prepareLookupData() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ModifiedTexture": abstract, base "Texture", `inputTexture`, `maskTexture`. */
class ModifiedTextureClass : public ShaderClassOf<ModifiedTexture, ModifiedTextureClass>
{ public: ModifiedTextureClass(); };

} // namespace palvo
