#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    A texture's colour at each fragment's coordinates, its alpha multiplied by `opacity`
    ("PositiveReal", 1 by default; a negative value is stored as 0). `texture`
    ("WeakPointer(Texture)", empty at construction) does not own the texture. Snippet
    "TextureFragmentColorShader.pglsl"; its class carries "creatableInteractively" false.
*/
class TextureFragmentColorShader : public FragmentColorShader
{
public:
    TextureFragmentColorShader();

    zek::WeakPointer<Texture> texture;
    zek::PositiveReal opacity;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TextureFragmentColorShader": base "FragmentColorShader", `texture`, `opacity`. */
class TextureFragmentColorShaderClass : public ShaderClassOf<TextureFragmentColorShader, TextureFragmentColorShaderClass>
{
public:
    TextureFragmentColorShaderClass();
};

} // namespace palvo
