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
    answers false. It neither shares references nor takes presets. Friendly name "Reference".
    Rendering thread.
*/
class ReferenceGeometryLayerUser : public ReferenceElement<GeometryLayerUser, GeometryLayerUser>
{
public:
    ReferenceGeometryLayerUser();
    ~ReferenceGeometryLayerUser() override;

    bool writesDepth() override;
    bool acceptsGeometryType (juce::int64 geometryType) override;

    static zek::Class* getStaticClass() noexcept;

protected:
    void renderGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                         double opacityFactor) override;
};

/** The meta-class "ReferenceGeometryLayerUser": base "GeometryLayerUser", creatableInteractively,
    canShareReferences and canHavePresets false, secondValue "referencer"; referencer
    (Referencer(GeometryLayerUser)). */
class ReferenceGeometryLayerUserClass : public zek::CppClassOf<ReferenceGeometryLayerUser, ReferenceGeometryLayerUserClass>
{ public: ReferenceGeometryLayerUserClass(); };

} // namespace palvo
