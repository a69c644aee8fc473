#pragma once

#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{

//==============================================================================
/** Discards the fragments whose alpha is below `threshold` ("Percentage", 0 at construction: nothing
    is discarded); an alpha equal to it stays (snippet "AlphaTestFragmentModifier.pglsl"). */
class AlphaTestFragmentModifier : public FragmentModifier
{
public:
    AlphaTestFragmentModifier();
    ~AlphaTestFragmentModifier() override;

    zek::Percentage threshold;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "AlphaTestFragmentModifier": base "FragmentModifier", `threshold`, not creatable interactively. */
class AlphaTestFragmentModifierClass : public ShaderClassOf<AlphaTestFragmentModifier, AlphaTestFragmentModifierClass>
{ public: AlphaTestFragmentModifierClass(); };

} // namespace palvo
