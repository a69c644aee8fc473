#pragma once

#include "PalvoSDK/Layer/Geometry/GeometryMask.h"
#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/**
    The base of fragment modifiers whose effect geometry masks weigh: its snippet gives the kinds
    `computeMaskValue`, the value of its `masks` (owned, composited in order) at the fragment
    ("GeometryMaskBasedFragmentModifier.pglsl"). Abstract: the kinds come with other libraries.
*/
class GeometryMaskBasedFragmentModifier : public FragmentModifier
{
public:
    GeometryMaskBasedFragmentModifier();
    ~GeometryMaskBasedFragmentModifier() override;

    zek::OwnedVector<GeometryMask> masks;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GeometryMaskBasedFragmentModifier": abstract, base "FragmentModifier", the
    interface snippet; masks (OwnedVector(GeometryMask)). */
class GeometryMaskBasedFragmentModifierClass
    : public ShaderClassOf<GeometryMaskBasedFragmentModifier, GeometryMaskBasedFragmentModifierClass>
{ public: GeometryMaskBasedFragmentModifierClass(); };

} // namespace palvo
