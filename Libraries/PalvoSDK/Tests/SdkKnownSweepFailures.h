#pragma once

#include "PalvoSDK/PluginClassNames.h"
#include "Zek/Application/Tests/ClassSweep.h"

namespace palvo::test
{

/** What the class sweep is known to find in the SDK's classes, for every sweep that loads the SDK. */
inline std::vector<zek::test::KnownSweepFailure> sdkKnownSweepFailures()
{
    return
    {
        // The plain value-and-speed pair has no parts, and a pair without parts equals no pair, not
        // even itself: the plain class makes none.
        { "ObjectAndSpeed", "", "differs from the default instance" },
        { "ObjectAndSpeed", "", "round trip changed it" },
        { "ObjectAndSpeed", "", "round trip (read-only variables included) changed it" },
        // A video signal monitor made through its class owns a test pattern generator, and an owned
        // pointer equals only itself: no two monitors are equal, whatever they hold.
        { "VideoSignalMonitor", "", "differs from the default instance" },
        { "VideoSignalMonitor", "testPattern", "round trip changed it" },
        { "VideoSignalMonitor", "testPattern", "round trip (read-only variables included) changed it" },
        // A processor composition holds a video signal monitor, which owns its test pattern (above).
        { "ProcessorCompo", "", "differs from the default instance" },
        { "ProcessorCompo", "signalMonitor", "round trip changed it" },
        { "ProcessorCompo", "signalMonitor", "round trip (read-only variables included) changed it" },
        // A content area owns its 2D placement (below), and a content map its root area and its video
        // signal monitor (above).
        { "ContentArea", "", "differs from the default instance" },
        { "ContentArea", "placement", "round trip changed it" },
        { "ContentArea", "placement", "round trip (read-only variables included) changed it" },
        { "ContentMap", "", "differs from the default instance" },
        { "ContentMap", "rootArea", "round trip changed it" },
        { "ContentMap", "rootArea", "round trip (read-only variables included) changed it" },
        { "ContentMap", "signalMonitor", "round trip changed it" },
        { "ContentMap", "signalMonitor", "round trip (read-only variables included) changed it" },
        // A texture layer made through its class owns a single texture renderer: no two texture layers
        // are equal, whatever they hold.
        { "TextureLayer", "", "differs from the default instance" },
        { "TextureLayer", "renderer", "round trip changed it" },
        { "TextureLayer", "renderer", "round trip (read-only variables included) changed it" },
        // A parametric 2D placement made through its class owns a scale factor scale, and the
        // renderers own their placements (a single 3D renderer a texture placement as well): no two of
        // them are equal, whatever they hold.
        { "Parametric2dPlacement", "", "differs from the default instance" },
        { "Parametric2dPlacement", "scale", "round trip changed it" },
        { "Parametric2dPlacement", "scale", "round trip (read-only variables included) changed it" },
        { "GroupTextureRenderer", "", "differs from the default instance" },
        { "GroupTextureRenderer", "placement", "round trip changed it" },
        { "GroupTextureRenderer", "placement", "round trip (read-only variables included) changed it" },
        { "SingleTextureRenderer", "", "differs from the default instance" },
        { "SingleTextureRenderer", "placement", "round trip changed it" },
        { "SingleTextureRenderer", "placement", "round trip (read-only variables included) changed it" },
        { "Single3dTextureRenderer", "", "differs from the default instance" },
        { "Single3dTextureRenderer", "placement", "round trip changed it" },
        { "Single3dTextureRenderer", "placement", "round trip (read-only variables included) changed it" },
        { "Single3dTextureRenderer", "texturePlacement", "round trip changed it" },
        { "Single3dTextureRenderer", "texturePlacement", "round trip (read-only variables included) changed it" },
        // A goto action owns its position (a time at 0 when new), and an owned pointer equals only
        // itself: no two goto actions are equal, whatever they hold.
        { "GotoTimelineAction", "", "differs from the default instance" },
        { "GotoTimelineAction", "position", "round trip changed it" },
        { "GotoTimelineAction", "position", "round trip (read-only variables included) changed it" },
        // A camera made through its class owns its placement and its frustum: no two cameras are
        // equal, whatever they hold.
        { "AffineCamera", "", "differs from the default instance" },
        { "AffineCamera", "placement", "round trip changed it" },
        { "AffineCamera", "placement", "round trip (read-only variables included) changed it" },
        { "AffineCamera", "frustum", "round trip changed it" },
        { "AffineCamera", "frustum", "round trip (read-only variables included) changed it" },
        // A composition holds a default camera (above).
        { "Compo", "", "differs from the default instance" },
        { "Compo", "defaultCamera", "round trip changed it" },
        { "Compo", "defaultCamera", "round trip (read-only variables included) changed it" },
        { "ProcessorCompo", "defaultCamera", "round trip changed it" },
        { "ProcessorCompo", "defaultCamera", "round trip (read-only variables included) changed it" },
        // The stage elements a composition looks through own their placements and their mappings.
        { "MappingStageElement", "", "differs from the default instance" },
        { "MappingStageElement", "placement", "round trip changed it" },
        { "MappingStageElement", "placement", "round trip (read-only variables included) changed it" },
        { "MappingStageElement", "mapping", "round trip changed it" },
        { "MappingStageElement", "mapping", "round trip (read-only variables included) changed it" },
        { "VideoProjector", "", "differs from the default instance" },
        { "VideoProjector", "placement", "round trip changed it" },
        { "VideoProjector", "placement", "round trip (read-only variables included) changed it" },
        // Stage groups own their placements; a surface its placement and its processor composition
        // (above).
        { "GroupStageElement", "", "differs from the default instance" },
        { "GroupStageElement", "placement", "round trip changed it" },
        { "GroupStageElement", "placement", "round trip (read-only variables included) changed it" },
        { "Surface", "", "differs from the default instance" },
        { "Surface", "placement", "round trip changed it" },
        { "Surface", "placement", "round trip (read-only variables included) changed it" },
        { "Surface", "processor", "round trip changed it" },
        { "Surface", "processor", "round trip (read-only variables included) changed it" },
        // A mapping element is a stage display: it holds a processor composition too.
        { "MappingStageElement", "processor", "round trip changed it" },
        { "MappingStageElement", "processor", "round trip (read-only variables included) changed it" },
        // A projector's processor is a composition, which holds a default camera (above).
        { "VideoProjector", "processor", "round trip changed it" },
        { "VideoProjector", "processor", "round trip (read-only variables included) changed it" },
        // Locators, trackers and tracking systems own their placements too.
        { "PointLocator", "", "differs from the default instance" },
        { "PointLocator", "placement", "round trip changed it" },
        { "PointLocator", "placement", "round trip (read-only variables included) changed it" },
        { "Tracker", "", "differs from the default instance" },
        { "Tracker", "placement", "round trip changed it" },
        { "Tracker", "placement", "round trip (read-only variables included) changed it" },
        { "TrackingSystem", "", "differs from the default instance" },
        { "TrackingSystem", "placement", "round trip changed it" },
        { "TrackingSystem", "placement", "round trip (read-only variables included) changed it" },
        // A group layer owns a parametric 2D placement (above), and a null layer its 3D placement.
        { "GroupLayer", "", "differs from the default instance" },
        { "GroupLayer", "placement", "round trip changed it" },
        { "GroupLayer", "placement", "round trip (read-only variables included) changed it" },
        { "NullLayer", "", "differs from the default instance" },
        { "NullLayer", "placement", "round trip changed it" },
        { "NullLayer", "placement", "round trip (read-only variables included) changed it" },
        // A geometry layer owns its 3D placement, and so do a 3D group and the geometry layer users.
        { "GeometryLayer", "", "differs from the default instance" },
        { "GeometryLayer", "placement", "round trip changed it" },
        { "GeometryLayer", "placement", "round trip (read-only variables included) changed it" },
        { "Group3dLayer", "", "differs from the default instance" },
        { "Group3dLayer", "placement", "round trip changed it" },
        { "Group3dLayer", "placement", "round trip (read-only variables included) changed it" },
        { "GroupGeometryLayerUser", "", "differs from the default instance" },
        { "GroupGeometryLayerUser", "placement", "round trip changed it" },
        { "GroupGeometryLayerUser", "placement", "round trip (read-only variables included) changed it" },
        { "ReferenceGeometryLayerUser", "", "differs from the default instance" },
        { "ReferenceGeometryLayerUser", "placement", "round trip changed it" },
        { "ReferenceGeometryLayerUser", "placement", "round trip (read-only variables included) changed it" },
        // A group of shape generators and a group of shape renderers own parametric 2D placements
        // (above), as every shape generator and renderer does.
        { "GroupShapeGenerator", "", "differs from the default instance" },
        { "GroupShapeGenerator", "placement", "round trip changed it" },
        { "GroupShapeGenerator", "placement", "round trip (read-only variables included) changed it" },
        { "GroupShapeRenderer", "", "differs from the default instance" },
        { "GroupShapeRenderer", "placement", "round trip changed it" },
        { "GroupShapeRenderer", "placement", "round trip (read-only variables included) changed it" },
    };
}

/** The classes that the SDK names and only plug-ins bring: a declared default that names one of them
    makes nothing without its plug-in, which is no fault of the SDK's classes. */
inline juce::StringArray sdkClassesOnlyPluginsBring()
{
    juce::StringArray names;

    for (auto* name : pluginClassNames::all)
        names.add (name);

    return names;
}

} // namespace palvo::test
