#pragma once

#include "PalvoSDK/Layer/Shape/ShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/SingleShapeList.h"

namespace palvo
{

//==============================================================================
/**
    A shape generator of one shape (getShape), which it hands on as a list of that shape alone, in
    normalised coordinates of the canvas. Abstract: the kinds give the shape. Rendering thread.
*/
class AtomicShapeGenerator : public ShapeGenerator
{
public:
    AtomicShapeGenerator();
    ~AtomicShapeGenerator() override;

    /** The generated shape; null produces no list. */
    virtual Shape* getShape() = 0;

    static zek::Class* getStaticClass() noexcept;

protected:
    ShapeList* produceShapes (glm::vec2 canvasResolution) override;

private:
    SingleShapeList shapeList;
};

/** The meta-class "AtomicShapeGenerator": abstract, base "ShapeGenerator". */
class AtomicShapeGeneratorClass : public zek::CppClassOf<AtomicShapeGenerator, AtomicShapeGeneratorClass>
{ public: AtomicShapeGeneratorClass(); };

} // namespace palvo
