#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/**
    The per-fragment record that every fragment snippet shares: its class carries the snippet
    "FragmentAttributes.pglsl" (the struct `FragmentAttributes`: colour, window position,
    orientation, homogeneous texture coordinates with their screen derivatives, volume position and
    signed distance, seed, age; and the conversions from geometry attributes and back to vertex
    attributes). The object itself holds nothing.
*/
class FragmentAttributes : public zek::Object
{
public:
    FragmentAttributes();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FragmentAttributes": base "Object", no variables, the snippet. */
class FragmentAttributesClass : public ShaderClassOf<FragmentAttributes, FragmentAttributesClass>
{
public:
    FragmentAttributesClass();
};

} // namespace palvo
