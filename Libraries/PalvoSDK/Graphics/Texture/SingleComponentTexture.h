#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

class Function;

//==============================================================================
/**
    The base of the textures that compute one number per point and show it through a colour
    gradient: `gradient` ("OwnedPointer(Function({input=Percentage,output=ColorWithAlpha}))"), made
    through the class as a new two-colour gradient (the class registered as "BitoneColorFunction",
    with its own defaults; nothing while no library registers it). Abstract ("LeafTexture").

    Its snippet "SingleComponentTexture.pglsl" leaves `computeComponent` to the derived struct: a
    component of exactly -1 gives transparent black, any other is clamped to [0, 1] and read through
    the gradient. Rendering thread.
*/
class SingleComponentTexture : public LeafTexture
{
public:
    SingleComponentTexture();
    ~SingleComponentTexture() override;

    zek::ObjectOwnedPointer gradient;

    /** The gradient held, or null (none, or what is held is no function). */
    Function* getGradient() const;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SingleComponentTexture": abstract, base "LeafTexture", `gradient`. */
class SingleComponentTextureClass : public ShaderClassOf<SingleComponentTexture, SingleComponentTextureClass>
{ public: SingleComponentTextureClass(); };

} // namespace palvo
