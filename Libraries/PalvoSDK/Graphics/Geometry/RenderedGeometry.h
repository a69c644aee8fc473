#pragma once

#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/Buffer.h"

namespace palvo
{

//==============================================================================
/**
    The abstract base of geometries whose vertices another module renders into a buffer: the
    buffer (`geometryBuffer`, not owned) and its number of vertices (`geometryBufferNumVertices`),
    both internal variables that the snippets read. No concrete subclass exists here: the class is
    registered and its snippet ("RenderedGeometry.pglsl", every Geometry function left to its
    default) is there for the shader compiler, but nothing is created by name.
*/
class RenderedGeometry : public Geometry
{
public:
    RenderedGeometry();
    ~RenderedGeometry() override;

    /** The rendered vertices ("WeakPointer(Buffer)", internal): 18 floats a vertex, as
        fetchBaseGeometryAttributes reads them. */
    zek::WeakPointer<zek::Buffer> geometryBuffer;
    /** How many vertices geometryBuffer holds ("PositiveInteger", internal). */
    zek::PositiveInteger geometryBufferNumVertices;

    static zek::Class* getStaticClass() noexcept;
};

/** Rendered points: no surface to touch or hit; a surface sample is one of the points, uniformly
    at random, and none when there are no points. Abstract; snippet "PointsRenderedGeometry.pglsl". */
class PointsRenderedGeometry : public RenderedGeometry
{
public:
    PointsRenderedGeometry();
    ~PointsRenderedGeometry() override;

    static zek::Class* getStaticClass() noexcept;
};

/** Rendered lines. Abstract; no snippet of its own (its class answers RenderedGeometry's). */
class LinesRenderedGeometry : public RenderedGeometry
{
public:
    LinesRenderedGeometry();
    ~LinesRenderedGeometry() override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "RenderedGeometry": abstract, base "Geometry", the snippet, `geometryBuffer` and
    `geometryBufferNumVertices` (each "internal"). */
class RenderedGeometryClass : public ShaderClassOf<RenderedGeometry, RenderedGeometryClass>
{ public: RenderedGeometryClass(); };

/** The meta-class "PointsRenderedGeometry": abstract, base "RenderedGeometry", the snippet. */
class PointsRenderedGeometryClass : public ShaderClassOf<PointsRenderedGeometry, PointsRenderedGeometryClass>
{ public: PointsRenderedGeometryClass(); };

/** The meta-class "LinesRenderedGeometry": abstract, base "RenderedGeometry", no attributes of its own. */
class LinesRenderedGeometryClass : public zek::CppClassOf<LinesRenderedGeometry, LinesRenderedGeometryClass>
{ public: LinesRenderedGeometryClass(); };

} // namespace palvo
