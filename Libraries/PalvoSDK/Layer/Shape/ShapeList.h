#pragma once

#include "PalvoSDK/Layer/Shape/Shape.h"

#include <functional>

namespace palvo
{

//==============================================================================
/**
    The ordered, placed shapes that a shape generator produces and a renderer draws. A list
    answers how many shapes it holds and visits each with its accumulated placement matrix. Lists
    point at each other through weak pointers that a document may turn into a cycle: a list reached
    again while it is visited or counted counts 0 and visits nothing. Abstract. Rendering thread.
*/
class ShapeList : public zek::Object
{
public:
    ShapeList();
    ~ShapeList() override;

    /** A consumer of the shapes of a list, each handed over placed. */
    class Callback
    {
    public:
        virtual ~Callback() = default;
        /** Whether the consumer needs shapes that can be drawn. */
        virtual bool needsRendering()               { return true; }
        /** Receives one placed shape; false stops the iteration. */
        virtual bool process (Shape& shape) = 0;
    };

    /** Places every shape for a canvas of resolution pixels and hands it to callback, in order;
        matrix maps the list's normalised coordinates to normalised canvas coordinates. False when
        the callback stopped. */
    virtual bool forEachShape (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback);
    /** The sum of the shapes' edge lengths in pixels for a canvas of resolution pixels. */
    float computeOverallLength (glm::vec2 resolution);

    /** Called with each shape and its placement matrix; false stops the visit. */
    using ShapeVisitor = std::function<bool (Shape& shape, const glm::mat4& placement)>;

    /** Calls visitor for each shape with matrix times the list's own placements, in order; false
        when the visitor stopped the visit. */
    bool forEachShape (const glm::mat4& matrix, const ShapeVisitor& visitor);
    /** The number of shapes the list holds (0 for a list reached again through a cycle). */
    int getNumShapes();

    /** Places each shape (Shape::placeShape) with matrix times its placement in the list. */
    void placeShapes (const glm::mat4& matrix, const glm::vec2& canvasResolution);
    /** The sum of the shapes' `edgeLength`, in visiting order. */
    double getTotalEdgeLength();

    static zek::Class* getStaticClass() noexcept;

protected:
    virtual bool visitShapes (const glm::mat4& matrix, const ShapeVisitor& visitor) = 0;
    virtual int countShapes() = 0;

private:
    bool busy = false;
};

/** The meta-class "ShapeList": abstract, base "Object", no variables. */
class ShapeListClass : public zek::CppClassOf<ShapeList, ShapeListClass>
{ public: ShapeListClass(); };

} // namespace palvo
