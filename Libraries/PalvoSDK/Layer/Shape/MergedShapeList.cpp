#include "PalvoSDK/Layer/Shape/MergedShapeList.h"

#include "PalvoSDK/Graphics/Geometry/SdfMerger.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    void pointAt (zek::WeakPointer<Shape>& pointer, Shape* target)
    {
        if (pointer.get() != target)
            pointer.set (target, true);
    }
}

MergedShapeList::MergedShapeList()
{
    existingShapes.setParent (this);
    addedShapes.setParent (this);
}

MergedShapeList::~MergedShapeList() = default;

MergedShapeList::Mode MergedShapeList::getMode() const
{
    const auto merger = options.merger.getValue();

    if (merger == SdfMerger::passThrough)
        return Mode::concatenate;

    if (merger == SdfMerger::replace && options.mergeOpacity.getValue() >= 1.0)
        return Mode::addedOnly;

    return Mode::merge;
}

int MergedShapeList::countShapes()
{
    auto count = [] (zek::WeakPointer<ShapeList>& pointer)
    {
        auto* list = pointer.get();
        return list != nullptr ? list->getNumShapes() : 0;
    };

    switch (getMode())
    {
        case Mode::concatenate:     return count (existingShapes) + count (addedShapes);
        case Mode::addedOnly:       return count (addedShapes);
        case Mode::merge:           break;
    }

    return 1;
}

bool MergedShapeList::visitShapes (const glm::mat4& matrix, const ShapeVisitor& visitor)
{
    auto* existing = existingShapes.get();
    auto* added = addedShapes.get();

    switch (getMode())
    {
        case Mode::concatenate:
            if (existing != nullptr && ! existing->forEachShape (matrix, visitor))
                return false;

            return added == nullptr || added->forEachShape (matrix, visitor);

        case Mode::addedOnly:
            return added == nullptr || added->forEachShape (matrix, visitor);

        case Mode::merge:
            break;
    }

    size_t nextUnion = 0;
    glm::mat4 existingPlacement (1.0f), addedPlacement (1.0f);
    auto& existingShape = collapse (existing, existingPlacement, nextUnion);
    auto& addedShape = collapse (added, addedPlacement, nextUnion);

    pointAt (merged.existingShape, &existingShape);
    merged.existingShapePlacement.setMatrix (existingPlacement);
    pointAt (merged.addedShape, &addedShape);
    merged.addedShapePlacement.setMatrix (addedPlacement);
    merged.options.merger.setValue (options.merger.getValue());
    merged.options.mergeOpacity.setValue (options.mergeOpacity.getValue());
    merged.options.joiner.setValue (options.joiner.getValue());
    merged.options.joinerRadius.setValue (options.joinerRadius.getValue());
    merged.options.joinerExponent.setValue (options.joinerExponent.getValue());
    merged.options.joinerCount.setValue (options.joinerCount.getValue());

    return visitor (merged, matrix);
}

Shape* MergedShapeList::getUnionOf (ShapeList& list, glm::mat4& shapePlacement)
{
    size_t nextUnion = 0;
    auto& shape = collapse (&list, shapePlacement, nextUnion);
    return &shape != &empty ? &shape : nullptr;
}

Shape& MergedShapeList::collapse (ShapeList* list, glm::mat4& shapePlacement, size_t& nextUnion)
{
    std::vector<std::pair<Shape*, glm::mat4>> shapes;

    if (list != nullptr)
        list->forEachShape (glm::mat4 (1.0f), [&shapes] (Shape& shape, const glm::mat4& placement)
        {
            shapes.emplace_back (&shape, placement);
            return true;
        });

    shapePlacement = glm::mat4 (1.0f);

    if (shapes.empty())
        return empty;

    // Pairwise, level by level: a balanced tree keeps the merged snippet shallow (it holds its parts
    // whole, so a chain would grow its code with the square of its length). Neighbours stay in order,
    // so the edges still run one after another.
    while (shapes.size() > 1)
    {
        std::vector<std::pair<Shape*, glm::mat4>> next;

        for (size_t i = 0; i + 1 < shapes.size(); i += 2)
        {
            if (nextUnion == unions.size())
                unions.push_back (std::make_unique<MergedShape>());

            auto& u = *unions[nextUnion++];
            pointAt (u.existingShape, shapes[i].first);
            u.existingShapePlacement.setMatrix (shapes[i].second);
            pointAt (u.addedShape, shapes[i + 1].first);
            u.addedShapePlacement.setMatrix (shapes[i + 1].second);
            u.options.set (SdfMerger::add, 1.0, nullptr, 0.0);
            next.emplace_back (&u, glm::mat4 (1.0f));
        }

        if (shapes.size() % 2 != 0)
            next.push_back (shapes.back());

        shapes = std::move (next);
    }

    shapePlacement = shapes.front().second;
    return *shapes.front().first;
}

PALVO_DEFINE_STATIC_CLASS (MergedShapeList)

MergedShapeListClass::MergedShapeListClass()
    : CppClassOf ({ "ShapeList", false, {},
                    { ZEK_VARIABLE (MergedShapeList, existingShapes, "WeakPointer(ShapeList)", false),
                      ZEK_VARIABLE (MergedShapeList, addedShapes, "WeakPointer(ShapeList)", false) } })
{
}

} // namespace palvo
