#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/**
    A small shader object that maps one colour to another (an exposure, a curve) and renders
    nothing of its own: its snippet implements `compute` (colour, texture coordinate) of the
    interface "ColorModifier.pglsl". Colour texture modifiers and colour fragment modifiers host
    one and apply it to textures and to fragments. Abstract ("Object"): the kinds derive from it.
*/
class ColorModifier : public zek::Object
{
public:
    ColorModifier();
    ~ColorModifier() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ColorModifier": abstract, base "Object", the interface snippet. */
class ColorModifierClass : public ShaderClassOf<ColorModifier, ColorModifierClass>
{ public: ColorModifierClass(); };

} // namespace palvo
