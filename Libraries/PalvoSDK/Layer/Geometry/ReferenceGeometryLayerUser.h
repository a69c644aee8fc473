#pragma once

#include "PalvoSDK/Element/ReferenceElement.h"
#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"

namespace palvo
{

//==============================================================================
/**
    A geometry layer user that draws through the user its `referencer` ("Referencer(GeometryLayerUser)")
    names, shared or copied: the referenced user, when active, draws at the reference's opacity
    times the one given. Its depth writing and the geometry types it accepts are the shared user's;
    without a referenced user, or when a chain of references comes back to it, it draws nothing and
    answers false. Its geometry requirement is the referenced user's class's, read again at preload
    and whenever the referenced element changes on the rendering service. It neither shares
    references nor takes presets. Friendly name "Reference". Rendering thread.
*/
class ReferenceGeometryLayerUser : public ReferenceElement<GeometryLayerUser, GeometryLayerUser>
{
public:
    ReferenceGeometryLayerUser();
    ~ReferenceGeometryLayerUser() override;

    bool writesDepth() override;
    void renderGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                         double opacityFactor) override;
    bool acceptsGeometryType (juce::int64 geometryType) override;

    /** The referencer's preload, then the requirement of the referenced user's class (its own class
        when nothing is referenced). */
    bool preload() override;
    /** On the rendering service, a new referenced element brings its class's requirement. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The reference's own (address, shared flag, referenced user), with the element that holds the
        referenced user before the element's: a user moved to another bank or layer is drawn anew. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;

private:
    void readReferencedRequirement();
};

/** A new reference user (owned by the caller, no parent) whose referencer designates target, shared
    or not. */
ReferenceGeometryLayerUser* createReferenceGeometryLayerUser (GeometryLayerUser& target, bool shared);

/** The meta-class "ReferenceGeometryLayerUser": base "GeometryLayerUser", creatableInteractively,
    canShareReferences and canHavePresets false, secondValue "referencer"; referencer
    (Referencer(GeometryLayerUser)). */
class ReferenceGeometryLayerUserClass : public zek::CppClassOf<ReferenceGeometryLayerUser, ReferenceGeometryLayerUserClass>
{ public: ReferenceGeometryLayerUserClass(); };

} // namespace palvo
