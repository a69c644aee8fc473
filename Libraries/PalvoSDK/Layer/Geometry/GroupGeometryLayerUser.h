#pragma once

#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"

namespace palvo
{

//==============================================================================
/**
    A geometry layer user that draws the geometry it receives through each active user of its
    `renderers` whose requirement the geometry meets, in order, at its own opacity times the one it is
    given, then ends the renderer's draw group (later draws lie a little nearer). It writes depth,
    and accepts a geometry type, when one of its active users does. Any user but another group
    assigned to it joins `renderers`. Friendly name "Group". Rendering thread.
*/
class GroupGeometryLayerUser : public GeometryLayerUser
{
public:
    GroupGeometryLayerUser();
    ~GroupGeometryLayerUser() override;

    zek::OwnedVector<GeometryLayerUser> renderers;

    bool writesDepth() override;
    void renderGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                         double opacityFactor) override;
    bool acceptsGeometryType (juce::int64 geometryType) override;

    /** The built-in helpers of every active user of `renderers`, in order. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled) override;

    /** An older group kept one `renderer` and the blending, depth and opacity that are now that
        renderer's: they move into its State (a copy; the stored State is left as it was). */
    bool load (zek::ObjectImporter& importer) override;
    /** Older names: `preModifiers` load as `modifiers`, `postModifiers` as `effects`, `users` as
        `renderers`; a stored `renderer` (a geometry renderer, another class is refused) joins
        `renderers`. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    /** Any object but another group. */
    bool canAssignFrom (const zek::Object& source) const override;
    /** Appends a copy of source to `renderers`, with change notification; false for a group or what
        `renderers` cannot hold. */
    bool assignFrom (const zek::Object& source) override;

    static zek::Class* getStaticClass() noexcept;

private:
    /** The user of `renderers` at index when it is active, else null. */
    GeometryLayerUser* getActiveUser (int index);
};

/** The meta-class "GroupGeometryLayerUser": base "GeometryLayerUser"; renderers
    (OwnedVector(GeometryLayerUser)). */
class GroupGeometryLayerUserClass : public zek::CppClassOf<GroupGeometryLayerUser, GroupGeometryLayerUserClass>
{ public: GroupGeometryLayerUserClass(); };

} // namespace palvo
