#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "Zek/Core/Object.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace zek
{
class ExecutionContext;
class UInt32Buffer;
}

namespace graphics
{
class GeometryShader;
class GraphicsContext;
}

namespace palvo
{

class BoundingSphere;
class Box3d;
class FloatSegment3d;
class FragmentColorShader;
class GraphicsRenderer;

//==============================================================================
/**
    The abstract base of every geometry: vertex data a graphics renderer draws as points, lines or
    triangles, which reports its bounds, answers ray hit tests, says which kinds of data it carries
    (GeometryProperty) and carries a shader snippet ("Geometry.pglsl", the interface `Geometry`) that
    lets GPU code sample its surface, test contacts and trace rays.

    The virtual operations below keep this order in every geometry of the module; subclasses append
    their own after them. A geometry is owned like every reflected object (by its owner's owned
    pointer or vector); others refer to it through zek::WeakPointer<Geometry>. Used on the thread of
    the rendering service whose graphics context is current; no locks.
*/
class Geometry : public zek::Object
{
public:
    /** The sides drawTriangles takes, by their SurfaceSide values. */
    enum Side : int { frontSide = SurfaceSide::front, backSide = SurfaceSide::back, bothSides = SurfaceSide::both };

    Geometry();
    ~Geometry() override;

    //==============================================================================
    /** Whether the geometry carries property (a GeometryProperty value). */
    virtual bool hasProperty (juce::int32 property) = 0;
    /** Brings the tables that random surface samples read up to date; context is only passed on.
        Nothing here. */
    virtual void updateSamplingData (zek::ExecutionContext* context);
    /** Prepares what drawing needs on context; false when the preparation failed. True here. */
    virtual bool preload (graphics::GraphicsContext& context);
    /** Frees what preload made on context. Nothing here. */
    virtual void unload (graphics::GraphicsContext& context);
    /** For a geometry whose vertices share positions, the buffer giving each vertex's position index
        (owned by the geometry), with the number of distinct positions in numPositions. Here null,
        numPositions set to 0. */
    virtual zek::UInt32Buffer* getVertexToPositionIndices (juce::int64& numPositions);
    /** Called before any draw of the geometry in geometryType (a graphics::GeometryType value);
        false skips the draw, with the reason in error when the geometry gives one. True here. */
    virtual bool prepareDraw (GraphicsRenderer& renderer, juce::int64 geometryType, bool flag, juce::String& error);
    /** Issues the renderer's primitive draws of the geometry in geometryType, instances times;
        only between the renderer's beginDraw and endDraw. True when something was drawn. */
    virtual bool draw (GraphicsRenderer& renderer, juce::int64 geometryType, juce::int64 instances) = 0;
    /** The one-call drawing entry: prepareDraw, then beginDraw (shader, geometryShader) (stops when
        either refuses, without message), then drawTriangles (renderer, side) for triangles or
        draw (renderer, geometryType, 1) for any other type, then endDraw. geometryShader may be
        null; side is ignored outside triangles. */
    virtual void render (GraphicsRenderer& renderer, FragmentColorShader* shader, graphics::GeometryShader* geometryShader,
                         juce::int64 geometryType, int side);
    /** The number of points. */
    virtual juce::int64 getNumPoints() = 0;
    /** The number of line segments. */
    virtual juce::int64 getNumLines() = 0;
    /** The number of triangles. */
    virtual juce::int64 getNumTriangles() = 0;
    /** Whether the data of kind is ready. True here. */
    virtual bool isReady (juce::int32 kind);
    /** The bounds in local coordinates; here both corners at the origin. */
    virtual Box3d getBoundingBox();
    /** The bounding sphere in local coordinates; here the origin with radius 0. */
    virtual BoundingSphere getBoundingSphere();
    /** Tests segment (local coordinates, start to end) against the surface; on a hit, writes the
        first point hit into position and returns true. False here, position untouched. */
    virtual bool rayHitTest (const FloatSegment3d& segment, glm::vec3& position);
    /** Draws getBoundingBox() with its twelve edges in colour, whole or only as marks at both ends
        of each edge when cornersOnly. */
    virtual void drawBoundingBox (GraphicsRenderer& renderer, const glm::vec4& colour, bool cornersOnly);
    /** The frame at fraction (0 to 1) of the total length of the geometry's lines; the identity here. */
    virtual glm::mat4 getMatrixAlongLines (double fraction);
    /** The total length of the geometry's lines; 0 here. */
    virtual double getLinesLength();
    /** A sphere (local coordinates) holding every point rayHitTest can report, up to the rounding
        of the segment's own coordinates, so that a caller bringing rays from elsewhere (a
        transform) may turn away a line passing well outside it without asking: true with the
        sphere written when the geometry gives one. False here: no promise. A class that overrides
        rayHitTest overrides this too. */
    virtual bool getRayHitSphere (BoundingSphere& sphere);

    //==============================================================================
    /** Draws the geometry as triangles with face culling chosen from side (a SurfaceSide value):
        front culls back faces, back culls front faces, both draws back faces then front faces, any
        other value leaves the culling as it is. Culling is off afterwards whatever the side. Returns
        what the (last) draw returned. Call it between the renderer's beginDraw and endDraw. */
    bool drawTriangles (GraphicsRenderer& renderer, int side);

    /** The registered meta-class, null outside the Geometry library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Geometry": abstract, base "Object", the snippet "Geometry.pglsl" and
    "creatableInteractively" false. */
class GeometryClass : public ShaderClassOf<Geometry, GeometryClass>
{ public: GeometryClass(); };

} // namespace palvo
