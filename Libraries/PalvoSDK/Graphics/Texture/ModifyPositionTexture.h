#pragma once

#include "PalvoSDK/Graphics/WrapMode/FrameWrapModes.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Graphics/Transform2d.h"

namespace palvo
{

//==============================================================================
/**
    Reads `inputTexture` at the position moved by `transform`, masked by `maskTexture` (both
    "WeakPointer(Texture)"), with `wrapModes` outside the input (all four sides transparent at
    first); video outputs fit their content to the output's resolution through one. Its resolution
    is its input's.

    The wrap modes are a child object, not yet a declared variable; the snippet comes with the full
    graphics resources. Rendering thread.
*/
class ModifyPositionTexture : public Texture
{
public:
    ModifyPositionTexture();

    zek::WeakPointer<Texture> inputTexture;
    zek::WeakPointer<Texture> maskTexture;
    zek::WeakPointer<Transform2d> transform;
    FrameWrapModes wrapModes;

    /** Whether the texture shows its input unchanged: there is an input and the transform is absent
        or the identity (the mask and the wrap modes do not move pixels). */
    bool showsInputUnmoved();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ModifyPositionTexture": base "Texture", `inputTexture`, `maskTexture`, `transform`. */
class ModifyPositionTextureClass : public zek::CppClassOf<ModifyPositionTexture, ModifyPositionTextureClass>
{ public: ModifyPositionTextureClass(); };

} // namespace palvo
