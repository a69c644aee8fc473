#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Layer/Geometry/GeometryMask.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

class Geometry;
class GraphicsRenderer;
class HelpersHost;

//==============================================================================
/**
    An element that changes a geometry before it is drawn, at its `intensity` ("Percentage", 1) and
    where its `masks` ("OwnedVector(GeometryMask)", owned, none at first) say. Generators, geometry
    layer users and 3D groups hold ordered lists of them. The content of ".3dm" documents.
    Abstract. Rendering thread.
*/
class GeometryModifier : public AnnotatedElement
{
public:
    GeometryModifier();
    ~GeometryModifier() override;

    zek::Percentage intensity;
    zek::OwnedVector<GeometryMask> masks;

    /** The geometry input becomes: an object of the modifier's own that stands for input, valid until
        the next call; input itself when the modifier cannot act on it. */
    virtual Geometry* modifyGeometry (Geometry& input) = 0;

    /** Adds the modifier to the helpers host. */
    virtual void collectHelpers (HelpersHost& host);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GeometryModifier" ("3D Modifier", main value "intensity", documents ".3dm"):
    abstract, base "AnnotatedElement"; intensity (Percentage, "1.0", often animated), masks. */
class GeometryModifierClass : public zek::CppClassOf<GeometryModifier, GeometryModifierClass>
{ public: GeometryModifierClass(); };

/** The chain every modifier list runs: input through the active modifiers of the list, in order;
    input itself for an empty list, null when a modifier refuses it. */
Geometry* applyGeometryModifiers (zek::OwnedVector<GeometryModifier>& modifiers, GraphicsRenderer& renderer, Geometry* input);

} // namespace palvo
