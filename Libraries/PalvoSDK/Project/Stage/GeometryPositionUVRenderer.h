#pragma once

#include "PalvoSDK/Graphics/Geometry/RenderToUVVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/Graphics/UVRenderer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class Geometry;

//==============================================================================
/**
    The off-screen pass that draws a stage display's geometry into its own UV space: every texel a
    triangle covers holds the position (in the geometry's own space) drawn there in x, y, z and 1 in
    w; the rest stays transparent black. Depth is off, so overlapping UV islands overwrite each other
    in drawing order. A pass is up to date while the display's geometry version is unchanged.
    Rendering thread, with the context current.
*/
class GeometryPositionUVRenderer : public UVRenderer
{
public:
    /** No geometry, front side, a vertex modifier with its half-pixel fix. */
    GeometryPositionUVRenderer();
    ~GeometryPositionUVRenderer() override;

    zek::WeakPointer<Geometry> geometry;
    SurfaceSide side;
    RenderToUVVertexModifier vertexModifier;

    /** The display's geometry version when element is a stage display, else 0. */
    juce::int64 getSceneVersion (zek::Object& element) override;
    /** Draws `geometry` on `side` through the colour-attributes shader with depth off and the
        "replace" blending mode; nothing without a graphics renderer, a geometry or triangles. */
    void renderScene (zek::Object& element) override;

private:
    JUCE_DECLARE_NON_COPYABLE (GeometryPositionUVRenderer)
};

} // namespace palvo
