#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/**
    What a fragment stage writes to its first colour target: its class carries the snippet
    "ColorFragmentOutputAttributes.pglsl" (the struct `ColorFragmentOutputAttributes` with the one
    member `vec4 color0`). The object itself holds nothing.
*/
class ColorFragmentOutputAttributes : public zek::Object
{
public:
    ColorFragmentOutputAttributes();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ColorFragmentOutputAttributes": base "Object", no variables, the snippet. */
class ColorFragmentOutputAttributesClass : public ShaderClassOf<ColorFragmentOutputAttributes, ColorFragmentOutputAttributesClass>
{
public:
    ColorFragmentOutputAttributesClass();
};

} // namespace palvo
