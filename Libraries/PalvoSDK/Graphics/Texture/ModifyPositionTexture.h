#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Graphics/WrapMode/FrameWrapModes.h"

namespace palvo
{

//==============================================================================
/**
    Reads `inputTexture` at the position moved by `transform` ("WeakPointer(Transform2d)"), as far
    as the red of `maskTexture` says (0 in place, 1 fully moved; both textures "WeakPointer(Texture)"),
    with `wrapModes` ("FrameWrapModes", all four sides transparent) outside the input. Video outputs
    and leaf texture renderers fit their content to their resolution through one. Snippet
    "ModifyPositionTexture.pglsl"; its resolution is its input's; "baseLookupCost" 0.7. Every
    pointer must hold its object before the chain is compiled. Rendering thread.
*/
class ModifyPositionTexture : public Texture
{
public:
    ModifyPositionTexture();
    ~ModifyPositionTexture() override;

    zek::WeakPointer<Texture> inputTexture;
    zek::WeakPointer<Texture> maskTexture;
    zek::WeakPointer<Transform2d> transform;
    FrameWrapModes wrapModes;

    /** Whether the texture shows its input unchanged: there is an input and the transform is absent
        or the identity (the mask and the wrap modes do not move pixels). */
    bool showsInputUnmoved();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ModifyPositionTexture": base "Texture", `inputTexture`, `maskTexture`, `transform`,
    `wrapModes`. */
class ModifyPositionTextureClass : public ShaderClassOf<ModifyPositionTexture, ModifyPositionTextureClass>
{ public: ModifyPositionTextureClass(); };

} // namespace palvo
