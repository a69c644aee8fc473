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

    /** Registers the modifier, then the helpers of its active masks. */
    virtual void collectHelpers (HelpersHost& host);

    static zek::Class* getStaticClass() noexcept;
};

/** The one chain of every modifier list (generators, users, 3D groups): g through each active
    modifier of modifiers, in order; null as soon as one gives nothing, g itself for an empty list. */
Geometry* applyGeometryModifiers (zek::OwnedVector<GeometryModifier>& modifiers, GraphicsRenderer& graphicsRenderer, Geometry& geometry);

/** The meta-class "GeometryModifier" ("3D Modifier", main value "intensity", documents ".3dm"):
    abstract, base "AnnotatedElement"; intensity (Percentage, "1.0", often animated), masks. */
class GeometryModifierClass : public zek::CppClassOf<GeometryModifier, GeometryModifierClass>
{ public: GeometryModifierClass(); };

} // namespace palvo
