#pragma once

#include "PalvoSDK/Element/Element.h"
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
    /** The one entry through which a geometry is drawn by a user: the geometry goes through the
        active `modifiers` in order (nothing is drawn when one gives none), the placement's matrix
        is pushed (the front-face winding flipped meanwhile when it mirrors), the active `effects`
        are pushed for the modified geometry, and renderGeometry draws at opacityFactor; then
        everything pushed is popped in reverse order. Timed as the user's drawing. */
    void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry, double opacityFactor);

    /** Whether the user's drawing writes the depth buffer: false here. */
    virtual bool writesDepth()                      { return false; }
    /** Whether the user is made for geometries of that type (a graphics::GeometryType value). */
    virtual bool acceptsGeometryType (juce::int64 geometryType) = 0;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** The drawing itself, at opacityFactor (which the user multiplies by its own `opacity` where it
        draws, or passes on). Nothing here. */
    virtual void renderGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                                 double opacityFactor);
};

/** The meta-class "GeometryLayerUser": abstract, base "AnnotatedElement", documentExtension "3dr",
    mainValue "opacity"; opacity (Percentage, "1.0", oftenAnimated), placement
    (OwnedPointer(Placement3d), a new PositionOrientationSize3dPlacement, advanced), modifiers
    (OwnedVector(GeometryModifier)), effects (OwnedVector(FragmentModifier), showAtBottom). */
class GeometryLayerUserClass : public zek::CppClassOf<GeometryLayerUser, GeometryLayerUserClass>
{ public: GeometryLayerUserClass(); };

} // namespace palvo
