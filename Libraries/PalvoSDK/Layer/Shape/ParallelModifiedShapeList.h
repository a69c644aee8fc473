#pragma once

#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <memory>
#include <vector>

namespace palvo
{

//==============================================================================
/**
    What a parallel shape modifier makes of a source list: one modified shape per source shape,
    each placed like its source shape. It counts as its source list (0 without one) and visits the
    modified shapes it holds, which it owns. No declared variables; the modifier sets the source and
    the shapes. Rendering thread.
*/
class ParallelModifiedShapeList : public ShapeList
{
public:
    ParallelModifiedShapeList();
    ~ParallelModifiedShapeList() override;

    /** One modified shape with its placement in the list. */
    struct Entry
    {
        std::unique_ptr<Shape> shape;
        glm::mat4 placement { 1.0f };
    };

    /** The list the shapes were made from (not owned). */
    zek::WeakPointer<ShapeList> sourceList;

    /** Replaces the modified shapes. */
    void setModifiedShapes (std::vector<Entry> newShapes)   { shapes = std::move (newShapes); }
    std::vector<Entry>& getModifiedShapes() noexcept        { return shapes; }

    static zek::Class* getStaticClass() noexcept;

protected:
    bool visitShapes (const glm::mat4& matrix, const ShapeVisitor& visitor) override;
    int countShapes() override;

private:
    std::vector<Entry> shapes;
};

/** The meta-class "ParallelModifiedShapeList": base "ShapeList", no variables. */
class ParallelModifiedShapeListClass : public zek::CppClassOf<ParallelModifiedShapeList, ParallelModifiedShapeListClass>
{ public: ParallelModifiedShapeListClass(); };

} // namespace palvo
