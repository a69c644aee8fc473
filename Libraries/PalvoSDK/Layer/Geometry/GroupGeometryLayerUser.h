#pragma once

#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"

namespace palvo
{

//==============================================================================
/**
    A geometry layer user that draws the geometry it receives through each active user of its
    `renderers`, in order, at its own opacity times the one it is given. It writes depth, and accepts
    a geometry type, when one of its active users does. Friendly name "Group". Rendering thread.
*/
class GroupGeometryLayerUser : public GeometryLayerUser
{
public:
    GroupGeometryLayerUser();
    ~GroupGeometryLayerUser() override;

    zek::OwnedVector<GeometryLayerUser> renderers;

    bool writesDepth() override;
    bool acceptsGeometryType (juce::int64 geometryType) override;

    static zek::Class* getStaticClass() noexcept;

protected:
    void renderGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                         double opacityFactor) override;

private:
    /** The user of `renderers` at index when it is active, else null. */
    GeometryLayerUser* getActiveUser (int index);
};

/** The meta-class "GroupGeometryLayerUser": base "GeometryLayerUser"; renderers
    (OwnedVector(GeometryLayerUser)). */
class GroupGeometryLayerUserClass : public zek::CppClassOf<GroupGeometryLayerUser, GroupGeometryLayerUserClass>
{ public: GroupGeometryLayerUserClass(); };

} // namespace palvo
