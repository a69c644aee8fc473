/*
 * Registers three abstract geometry classes that share one pair of variables, a buffer reference
 * and its vertex count. Both variables are declared once, on the base, and the point and line
 * classes inherit them without adding any. They differ in their shader side: points replace the
 * base snippet, lines keep it.
 */
#include "PalvoSDK/Graphics/Geometry/RenderedGeometry.h"

#include "PalvoSDK/StaticClass.h"

#include "PointsRenderedGeometry.pglsl.h"
#include "RenderedGeometry.pglsl.h"

namespace palvo
{

RenderedGeometry::RenderedGeometry()
{
    geometryBuffer.setParent (this);
    geometryBufferNumVertices.setParent (this);
}

RenderedGeometry::~RenderedGeometry() = default;

PointsRenderedGeometry::PointsRenderedGeometry() = default;
PointsRenderedGeometry::~PointsRenderedGeometry() = default;

LinesRenderedGeometry::LinesRenderedGeometry() = default;
LinesRenderedGeometry::~LinesRenderedGeometry() = default;

PALVO_DEFINE_STATIC_CLASS (RenderedGeometry)
PALVO_DEFINE_STATIC_CLASS (PointsRenderedGeometry)
PALVO_DEFINE_STATIC_CLASS (LinesRenderedGeometry)

RenderedGeometryClass::RenderedGeometryClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (RenderedGeometry),
                     { "Geometry", true, {},
                       { ZEK_VARIABLE (RenderedGeometry, geometryBuffer, "WeakPointer(Buffer)", false, { { "internal", "true" } }),
                         ZEK_VARIABLE (RenderedGeometry, geometryBufferNumVertices, "PositiveInteger", false, { { "internal", "true" } }) } })
{
}

// The `true` marks the class as abstract, and no variables follow because the base already
// declares the two.
PointsRenderedGeometryClass::PointsRenderedGeometryClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (PointsRenderedGeometry), { "RenderedGeometry", true })
{
}

// CppClassOf takes no shader source, which is how this class ends up without a snippet of its own.
LinesRenderedGeometryClass::LinesRenderedGeometryClass()
    : CppClassOf ({ "RenderedGeometry", true })
{
}

} // namespace palvo
