#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/Geometry/GeometryRequirement.h"
#include "PalvoSDK/Layer/Geometry/EffectiveGeometryMask.h"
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
    layer users and 3D groups hold ordered lists of them, which applyGeometryModifiers runs. The
    content of ".3dm" documents.

    What a kind needs of the geometry it changes is its class's attribute "geometryRequirement",
    read into the modifier's requirement when its class is set; the status reports the last failed
    check. Abstract. Rendering thread.
*/
class GeometryModifier : public AnnotatedElement
{
public:
    GeometryModifier();
    ~GeometryModifier() override;

    zek::Percentage intensity;
    zek::OwnedVector<GeometryMask> masks;

    /** Adds the modifier to host's helpers, then the helpers of each of its active masks. */
    virtual void collectHelpers (HelpersHost& host);
    /** The geometry input becomes: usually an object of the modifier's own that stands for input,
        valid until the next call; null to refuse it (nothing is then drawn of it this frame). */
    virtual Geometry* apply (GraphicsRenderer& renderer, Geometry& input) = 0;

    /** Whether geometry offers every property the modifier's class requires; a failure keeps the
        message that names the missing ones. */
    bool isSatisfiedBy (Geometry& geometry);
    /** What the modifier's class requires of a geometry, and the message of the last check. */
    const GeometryRequirement& getGeometryRequirement() const noexcept     { return requirement; }

    /** The masks composed with the intensity, as the last apply left them. */
    EffectiveGeometryMask& getEffectiveMask() noexcept                      { return effectiveMask; }

    //==============================================================================
    /** Reads the requirement of the class the object keeps (a more derived one stays). */
    void setClass (zek::Class* newClass) override;
    /** The failure of the last requirement check, if any, then the element's checks. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** Opaque (241, 195, 85). */
    juce::Colour getDisplayColour() const override;
    bool isRenderable() const override                                      { return true; }

    static zek::Class* getStaticClass() noexcept;

protected:
    EffectiveGeometryMask effectiveMask;

private:
    GeometryRequirement requirement;
};

/** The meta-class "GeometryModifier" ("3D Modifier", main value "intensity", documents ".3dm"):
    abstract, base "AnnotatedElement"; intensity (Percentage, "1.0", often animated), masks. */
class GeometryModifierClass : public zek::CppClassOf<GeometryModifier, GeometryModifierClass>
{ public: GeometryModifierClass(); };

//==============================================================================
/**
    The chain that every list of geometry modifiers goes through (generators, geometry layer users,
    3D groups): each modifier of list whose activation is active, in order, takes what the one
    before it gave, within its own GPU timing. A modifier whose requirement the geometry does not
    meet, or that refuses it, ends the chain with null. An empty list gives geometry itself; so does
    a list whose modifiers are all inactive. A null geometry gives null.
*/
Geometry* applyGeometryModifiers (const zek::OwnedVector<GeometryModifier>& list, GraphicsRenderer& renderer, Geometry* geometry);

/** The same over a geometry at hand. */
inline Geometry* applyGeometryModifiers (const zek::OwnedVector<GeometryModifier>& list, GraphicsRenderer& renderer, Geometry& geometry)
{
    return applyGeometryModifiers (list, renderer, &geometry);
}

} // namespace palvo
