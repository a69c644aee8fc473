#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/Geometry/GeometryRequirement.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

class Geometry;
class GraphicsRenderer;
class HelpersHost;
class LayerInterpreter;

//==============================================================================
/**
    What a geometry layer hands its geometry to: an element that draws it in its own way (the
    geometry renderers), through several users (a group) or through a user defined elsewhere (a
    reference). It has its own `opacity` (1), its own `placement` (a new
    PositionOrientationSize3dPlacement), geometry `modifiers` applied to the geometry it receives and
    fragment `effects` applied to what it draws. The content of ".3dr" documents; material banks
    keep users as reusable materials. Abstract. Rendering thread.
*/
class GeometryLayerUser : public AnnotatedElement
{
public:
    GeometryLayerUser();
    ~GeometryLayerUser() override;

    zek::Percentage opacity;
    zek::OwnedPointer<Placement3d> placement;
    zek::OwnedVector<GeometryModifier> modifiers;
    zek::OwnedVector<FragmentModifier> effects;

    //==============================================================================
    /** The one entry through which a geometry is drawn by a user. Nothing is drawn when the geometry
        lacks a property the user's class requires (the requirement keeps the message its status
        shows). Timed as the user's drawing: the geometry goes through the `modifiers`
        (applyGeometryModifiers; nothing is drawn, and no helper registered, when they give none), the
        placement's matrix is pushed (the front-face winding flipped meanwhile when it mirrors), the
        active `effects` are pushed for the modified geometry, and renderGeometry draws at
        opacityFactor; then everything pushed is popped in reverse order. When the renderer records
        helpers outside a camera, the helpers of the generator drawn (the nearest geometry layer's,
        else the nearest surface's generator) and the user's own are registered inside the camera. */
    void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry, double opacityFactor);

    /** Checks geometry against the user's geometry requirement (the properties its class's attribute
        "geometryRequirement" names), keeping the message of a failure. */
    bool checkGeometryRequirement (Geometry& geometry);
    const GeometryRequirement& getGeometryRequirement() const noexcept     { return requirement; }

    //==============================================================================
    /** Sets the class, then reads the geometry requirement of the class again. */
    void setClass (zek::Class* newClass) override;
    /** `placement` is shown only under a group of users or a material bank; `modifiers` there too,
        or when it holds any. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** The requirement's error of the last check, then the element rule. */
    bool checkStatus (zek::SuccessStatus& status) override;
    juce::Colour getDisplayColour() const override;

    //==============================================================================
    /** Whether the user's drawing writes the depth buffer: false here. */
    virtual bool writesDepth()                      { return false; }
    /** The drawing itself, at opacityFactor (which the user multiplies by its own `opacity` where it
        draws, or passes on). Nothing here. */
    virtual void renderGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                                 double opacityFactor);
    /** Whether the user is made for geometries of that type (a graphics::GeometryType value). */
    virtual bool acceptsGeometryType (juce::int64 geometryType) = 0;
    /** Registers the user itself, then the helpers of its active modifiers and of its active
        effects. */
    virtual void collectHelpers (HelpersHost& host);

    static zek::Class* getStaticClass() noexcept;

protected:
    /** Reads the requirement of cls (null: the user's own class) again. */
    void readGeometryRequirement (zek::Class* cls);

private:
    GeometryRequirement requirement;
};

/** The meta-class "GeometryLayerUser": abstract, base "AnnotatedElement", documentExtension "3dr",
    mainValue "opacity"; opacity (Percentage, "1.0", oftenAnimated), placement
    (OwnedPointer(Placement3d), a new PositionOrientationSize3dPlacement, advanced), modifiers
    (OwnedVector(GeometryModifier)), effects (OwnedVector(FragmentModifier), showAtBottom). */
class GeometryLayerUserClass : public zek::CppClassOf<GeometryLayerUser, GeometryLayerUserClass>
{ public: GeometryLayerUserClass(); };

} // namespace palvo
