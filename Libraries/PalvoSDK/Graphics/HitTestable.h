#pragma once

#include "PalvoSDK/Graphics/GeometryHelpers.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace palvo
{

class BoundingSphere;
class Box3d;
class FloatSegment3d;
class GraphicsRenderer;

//==============================================================================
/**
    What the user interface picks on screen: an element that can be clicked or framed with a
    selection rectangle (cameras, geometry generators, content areas, masks, locators, trackers,
    projectors) implements it as a secondary base, and the renderer keeps the hit-testable side of
    every helper it records, so that graphics widgets can test the recorded helpers against the
    mouse. No data. Rendering thread.

    The defaults are built on each other: an implementation that answers only a bounding box gets a
    bounding sphere around it and ray hits on it; one that answers only a bounding sphere gets a box
    around the sphere and line tests against the sphere. One that answers neither hits nothing and
    gives the zero box and the zero sphere.
*/
class HitTestable
{
public:
    virtual ~HitTestable() = default;

    /** Whether segment (world coordinates, start to end) hits the object; on a hit, writes the
        point hit into position when there is one. Here: with a bounding box, the line along the
        segment meets the box (the hit nearest to the segment's start, behind it included) and that
        point is written; else, with a bounding sphere, whether the line passes within it (position
        untouched); else false. A segment of no length, or an empty box, hits nothing. */
    virtual bool rayHitTest (const FloatSegment3d& segment, glm::vec3& position);
    /** Whether the object's centre, through matrix with the perspective divide, lies in quad (its
        x and y, in either triangle of the quadrilateral). The centre is the bounding sphere's when
        its surface (4 pi r squared) is smaller than the bounding box's volume, else the box's;
        false when the object answers neither volume (or only empty ones). */
    virtual bool isCentreInQuad (const glm::mat4& matrix, const Quad2d& quad);

    /** Whether the object answers a bounding box. False by default. */
    virtual bool hasBoundingBox() const         { return false; }
    /** The bounding box in world coordinates. Here: the box around the bounding sphere (centre
        plus and minus sqrt (3) × radius) when there is one, else the box with both corners at the
        origin. */
    virtual Box3d getBoundingBox();
    /** Whether the object answers a bounding sphere. False by default. */
    virtual bool hasBoundingSphere() const      { return false; }
    /** The bounding sphere in world coordinates. Here: the sphere around the bounding box (its
        centre, half its diagonal) when there is one, else radius 0 at the origin. */
    virtual BoundingSphere getBoundingSphere();
    /** Draws the bounds with renderer in colour, whole or only their corners with cornersOnly.
        Here: the bounding box's twelve edges when there is one, else nothing. */
    virtual void drawBounds (GraphicsRenderer& renderer, const glm::vec4& colour, bool cornersOnly);
};

} // namespace palvo
