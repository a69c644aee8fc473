#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Type/Box2d.h"
#include "Zek/Atomic/Real.h"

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
    edge in pixels: placeShape() writes both. Abstract. Rendering thread.
*/
class Shape : public zek::Object
{
public:
    Shape();
    ~Shape() override;

    /** Places the shape: stores matrix in `placement` (nothing is signalled when it is unchanged),
        then lets the shape update what depends on its placement (updatePlacedValues). */
    void placeShape (const glm::mat4& matrix, const glm::vec2& canvasResolution);

    graphics::Matrix4d placement;
    zek::PositivePixels edgeLength;

    /** The `edgeLength` value (its value in pixels). */
    const zek::PositivePixels& getEdgeLength()         { return edgeLength; }
    /** The box of the shape in its normalised coordinates: the unit box here. */
    virtual Box2d computeBoundingBox()                  { return Box2d (Box2d::Initial::unit); }
    /** Appends the shape's outline to path: nothing here. */
    virtual void buildPath (Path2d& /*path*/)           {}

    /** The change stamp of the shape (0 when new). */
    juce::int64 getVersion() const noexcept             { return version; }
    void setVersion (juce::int64 newVersion) noexcept   { version = newVersion; }

    static zek::Class* getStaticClass() noexcept;

protected:
    /** Called by placeShape once `placement` holds the new matrix: a shape writes its `edgeLength`
        and whatever else follows from its placement, and places the shapes it is made of. Nothing
        here. */
    virtual void updatePlacedValues (const glm::vec2& canvasResolution);

    /** Whether this shape is being placed now: a shape reached again while it places its parts (a
        document may make a cycle of shapes) is left alone instead of recursing. */
    bool isBeingPlaced() const noexcept     { return placing; }

private:
    bool placing = false;
    juce::int64 version = 0;
};

/** The meta-class "Shape": abstract, base "Object", the interface snippet "Shape.pglsl",
    `nameForFriendlyNames` "Shape", `placement` and `edgeLength`. */
class ShapeClass : public ShaderClassOf<Shape, ShapeClass>
{ public: ShapeClass(); };

} // namespace palvo
