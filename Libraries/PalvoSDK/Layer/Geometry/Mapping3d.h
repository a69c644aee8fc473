#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"

#include <glm/vec2.hpp>

namespace palvo
{

class GraphicsRenderer;

//==============================================================================
/**
    How a point of a 3D surface finds its texture coordinates: the shader of every kind computes the
    coordinates and their screen derivatives per fragment ("Mapping3d.pglsl"). The UV mapping keeps
    the surface's own coordinates; frustums project through a projection volume. Abstract.
*/
class Mapping3d : public Element
{
public:
    Mapping3d();
    ~Mapping3d() override;

    /** The mapping's 2D extent (width, height): (0, 0) here. */
    virtual glm::vec2 getExtent()                           { return {}; }
    /** Draws the mapping's viewport helpers: nothing here. */
    virtual void drawHelpers (GraphicsRenderer& /*renderer*/) {}

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Mapping3d": abstract, base "Element", the interface snippet, friendlyName "3D
    Mapping", nameForFriendlyNames "3dMapping". */
class Mapping3dClass : public ShaderClassOf<Mapping3d, Mapping3dClass>
{ public: Mapping3dClass(); };

} // namespace palvo
