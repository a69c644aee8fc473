#pragma once

#include "PalvoSDK/Layer/Shape/Shape.h"

#include <functional>

namespace palvo
{

class ShapeGenerator;

//==============================================================================
/**
    A lazy description of the shapes a generator produces: asked with a canvas resolution (pixels)
    and a matrix (from the list's normalised coordinates to normalised canvas coordinates, the unit
    square being the canvas), a list places each of its shapes (Shape::placeShape with the scaling
    by the resolution times the matrix times its own placements) and hands it to a callback, in
    order. Lists are chained through weak pointers that a document may turn into a cycle: a list
    reached again while it is visited or counted counts 0 and hands out nothing. Abstract.
    Rendering thread.
*/
class ShapeList : public zek::Object
{
public:
    ShapeList();
    ~ShapeList() override;

    /** What a list hands its shapes to. */
    class Callback
    {
    public:
        virtual ~Callback() = default;
        /** Whether the consumer needs shapes that can be drawn (rasterised where a list rasterises). */
        virtual bool needsRendering()               { return true; }
        /** Receives one placed shape; false stops the iteration. */
        virtual bool process (Shape& shape) = 0;
    };

    /** The number of shapes the list hands out (0 for a list reached again through a cycle). */
    int getNumShapes();
    /** Places every shape for resolution under matrix and hands it to callback, in order; false
        when the callback stopped the iteration. */
    bool forEachShape (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback);
    /** forEachShape with a callback that needs rendering and calls process. */
    bool forEachShape (glm::vec2 resolution, const glm::mat4& matrix, const std::function<bool (Shape&)>& process);

    /** The sum of the edge lengths (pixels) of the shapes handed out under the identity, asked
        without rendering: a rasterising list rasterises nothing for it. */
    float computeOverallLength (glm::vec2 resolution);
    /** One shape for all the shapes handed out under matrix: the first one alone, or each later one
        merged into it by slot A of its generator's merged list (a shape without generator replaces
        it); null for an empty list. */
    Shape* getUnionShape (glm::vec2 resolution, const glm::mat4& matrix);

    /** The scaling by (width, height, 1): normalised canvas coordinates to pixels. */
    static glm::mat4 getResolutionScaling (glm::vec2 resolution) noexcept;

    static zek::Class* getStaticClass() noexcept;

protected:
    virtual int countShapes() = 0;
    virtual bool visitShapes (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback) = 0;

private:
    bool busy = false;
};

/** The meta-class "ShapeList": abstract, base "Object", no variables. */
class ShapeListClass : public zek::CppClassOf<ShapeList, ShapeListClass>
{ public: ShapeListClass(); };

/** The generator a shape belongs to: for a rendered shape, that of its source (none without one);
    otherwise the shape's parent when it is a generator, else its nearest generator ancestor. */
ShapeGenerator* findShapeGenerator (Shape& shape);

class Element;

/** The texture mask or shape layer an object works for: starting from the object itself when it is
    an element (else its nearest element ancestor), the first element up the parents that is a
    TextureMask or a ShapeLayer; null at the root. */
Element* findTextureMaskOrShapeLayer (zek::Object& object);

} // namespace palvo
