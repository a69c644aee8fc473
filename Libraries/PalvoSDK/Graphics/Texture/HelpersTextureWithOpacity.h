#pragma once

#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{

//==============================================================================
/**
    A helpers texture that also fades its input: `opacity` ("Percentage", 0 when constructed)
    scales the input's alpha and leaves its colour. Texture layers show their generator's output
    through one. Snippet "HelpersTextureWithOpacity.pglsl"; "baseLookupCost" 0.2. Rendering thread.
*/
class HelpersTextureWithOpacity : public HelpersTexture
{
public:
    HelpersTextureWithOpacity();
    ~HelpersTextureWithOpacity() override;

    zek::Percentage opacity;

    /** Sets `opacity` to newOpacity clamped to [0, 1] (a NaN counts as 0), with change
        notification, then the input as setTexture does. */
    void setTextureAndOpacity (Texture* input, double newOpacity, ImportHelpers importHelpers);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "HelpersTextureWithOpacity": base "HelpersTexture", `opacity`. */
class HelpersTextureWithOpacityClass : public ShaderClassOf<HelpersTextureWithOpacity, HelpersTextureWithOpacityClass>
{ public: HelpersTextureWithOpacityClass(); };

} // namespace palvo
