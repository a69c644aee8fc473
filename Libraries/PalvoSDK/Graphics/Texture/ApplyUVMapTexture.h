#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/**
    An input read through a UV map and laid under a background: `backgroundTexture`,
    `inputTexture`, `uvMapTexture`, `maskTexture` ("WeakPointer(Texture)", null) and
    `disableFiltering` ("Boolean", false). The UV map gives in red and green where to read the input
    and in blue its coverage; where the mask's red is 0 the input is read in place. The UV-map colour
    (0.051, 0.0086, 1) forces opaque black; a coverage of 0 or a coordinate off the unit square
    shows the background. The input's derivatives come from neighbouring UV-map texels where the
    map is continuous, else (and always with `disableFiltering`) are near zero.

    Snippet "ApplyUVMapTexture.pglsl"; its resolution is the UV map's; "baseLookupCost" 2.0. The UV
    renderer owns one. Every pointer must hold a texture before the chain is compiled. Rendering
    thread.
*/
class ApplyUVMapTexture : public Texture
{
public:
    ApplyUVMapTexture();
    ~ApplyUVMapTexture() override;

    zek::WeakPointer<Texture> backgroundTexture;
    zek::WeakPointer<Texture> inputTexture;
    zek::WeakPointer<Texture> uvMapTexture;
    zek::WeakPointer<Texture> maskTexture;
    zek::Boolean disableFiltering;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ApplyUVMapTexture": base "Texture", the four texture pointers and `disableFiltering`. */
class ApplyUVMapTextureClass : public ShaderClassOf<ApplyUVMapTexture, ApplyUVMapTextureClass>
{ public: ApplyUVMapTextureClass(); };

} // namespace palvo
