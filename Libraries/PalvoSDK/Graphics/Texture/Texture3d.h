#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"

namespace palvo
{

//==============================================================================
/**
    A colour for each point of the unit cube: an element (not a Texture) whose snippet
    "Texture3d.pglsl" declares the interface `Texture3d` with `vec4 compute(const in vec3 uvw)`.
    Abstract ("Element"); its class carries "nameForFriendlyNames" "3dTexture". Rendering thread,
    like every element.
*/
class Texture3d : public Element
{
public:
    Texture3d();
    ~Texture3d() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Texture3d": abstract, base "Element", no variables. */
class Texture3dClass : public ShaderClassOf<Texture3d, Texture3dClass>
{ public: Texture3dClass(); };

} // namespace palvo
