#pragma once

#include "PalvoSDK/Layer/Shape/ShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/SingleShapeList.h"

namespace palvo
{

//==============================================================================
/**
    A shape generator of one shape (getShape), which it hands on as a list of that shape alone,
    placed by the generator's placement and stamped with the generator's change count as its
    version; without a shape it hands out nothing, and has an empty box and no outline. It takes
    the settings of any other shape generator assigned to it, and converts into a
    "PathShapeGenerator" of its outline. Abstract: the kinds give the shape. Rendering thread.
*/
class AtomicShapeGenerator : public ShapeGenerator
{
public:
    AtomicShapeGenerator();
    ~AtomicShapeGenerator() override;

    /** The generated shape; null for none. */
    virtual Shape* getShape() = 0;

    ShapeList* getShapeList (glm::vec2 resolution) override;
    Box2d computeBoundingBox() override;
    void buildOutlineGeometry (BufferArrayGeometry& geometry) override;
    ShapeGenerator* convertToPathGenerator() override;

    bool canAssignFrom (const zek::Object& other) const override;
    bool assignFrom (const zek::Object& other) override;

    static zek::Class* getStaticClass() noexcept;

private:
    SingleShapeList shapeList;
};

/** The meta-class "AtomicShapeGenerator": abstract, base "ShapeGenerator". */
class AtomicShapeGeneratorClass : public zek::CppClassOf<AtomicShapeGenerator, AtomicShapeGeneratorClass>
{ public: AtomicShapeGeneratorClass(); };

} // namespace palvo
