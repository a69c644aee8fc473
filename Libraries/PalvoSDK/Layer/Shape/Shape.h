#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Type/Box2d.h"
#include "Zek/Atomic/Real.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace palvo
{

class Path2d;

//==============================================================================
/**
    A 2D figure on a canvas given by a signed distance in canvas pixels (positive outside, 0 on the
    edge, negative inside) and the position along its edge of the nearest edge point. The figure
    itself is shader code: every shape class carries a snippet implementing the interface `Shape`
    of "Shape.pglsl", bound to the object's variables when a renderer draws it.

    `placement` ("Matrix4d", the identity) is the matrix of the shape's last placement, from its
    normalised coordinates to canvas pixels, and `edgeLength` ("PositivePixels", 0) the length of its
    edge in pixels. The edge length is computed lazily: a placement that turns or scales the shape
    marks it stale, a translation does not, and getEdgeLength() computes it again when stale.

    A version stamp sums what a shape is made of: shapes built of others recompute it from theirs
    when they are placed, and rendered shapes rasterise again only when it moves. Abstract.
    Rendering thread.
*/
class Shape : public zek::Object
{
public:
    Shape();
    ~Shape() override;

    graphics::Matrix4d placement;
    zek::PositivePixels edgeLength;

    //==============================================================================
    /** Whether the edge closes on itself (false here; concrete shapes answer). */
    virtual bool isClosed() const                   { return false; }
    /** Values a concrete shape may reshape; unchanged here. */
    virtual float valueHook1 (float value)          { return value; }
    virtual float valueHook2 (float value)          { return value; }
    /** The box of the shape in its normalised coordinates: the unit square here. */
    virtual Box2d computeBoundingBox() const        { return Box2d (Box2d::Initial::unit); }
    /** Appends the shape's outline to path (nothing here). */
    virtual void buildPath (Path2d&)                {}
    /** Places the shape on a canvas of resolution pixels with matrix (normalised coordinates to
        pixels). Nothing happens for the matrix and resolution of the last placement; a change of
        the matrix's first two columns marks the edge length stale. Overrides place their parts,
        then call this. */
    virtual void placeShape (const glm::mat4& matrix, const glm::vec2& resolution);
    /** The point of the edge at edgePosition pixels along it, with its tangent and normal; false
        (all three zero here) when the position lies beyond the edge. */
    virtual bool computeEdgePoint (float edgePosition, glm::vec2& position, glm::vec2& tangent, glm::vec2& normal);
    /** The length of the edge in pixels as placed now: 0 here. */
    virtual float computeEdgeLength()               { return 0.0f; }

    //==============================================================================
    /** `edgeLength`, computed again first (and stored with notification) when it is stale. */
    const zek::PositivePixels& getEdgeLength();
    bool isEdgeLengthDirty() const noexcept         { return edgeLengthDirty; }
    /** Marks the edge length stale: a shape whose figure changes calls it. */
    void setEdgeLengthDirty() noexcept              { edgeLengthDirty = true; }

    juce::int64 getVersion() const noexcept         { return version; }
    void setVersion (juce::int64 newVersion) noexcept   { version = newVersion; }
    /** The resolution of the last placement ((0, 0) before the first). */
    glm::vec2 getLastResolution() const noexcept    { return lastResolution; }

    static zek::Class* getStaticClass() noexcept;

protected:
    /** Marks flag for its lifetime; not entered (and leaving flag alone) when it was already set, as
        when a document makes a cycle of shapes. */
    class ReentryScope
    {
    public:
        explicit ReentryScope (bool& f) noexcept : flag (f), entered (! f)    { flag = true; }
        ~ReentryScope()                                                       { if (entered) flag = false; }
        bool isEntered() const noexcept                                       { return entered; }
        ReentryScope (const ReentryScope&) = delete;
        ReentryScope& operator= (const ReentryScope&) = delete;
    private:
        bool& flag;
        const bool entered;
    };

    /** Set while the shape places its parts, and while it forwards a question to them. */
    bool placing = false;
    mutable bool forwarding = false;

private:
    bool edgeLengthDirty = false;
    juce::int64 version = 0;
    glm::vec2 lastResolution { 0.0f, 0.0f };
};

/** The meta-class "Shape": abstract, base "Object", the interface snippet "Shape.pglsl",
    `nameForFriendlyNames` "Shape", `placement` and `edgeLength`. */
class ShapeClass : public ShaderClassOf<Shape, ShapeClass>
{ public: ShapeClass(); };

} // namespace palvo
