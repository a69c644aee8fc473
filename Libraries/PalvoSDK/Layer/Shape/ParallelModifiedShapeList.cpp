/*
 * Walks a sub-list and hands on the modifier's shape in place of each one it meets. visitShapes()
 * resets the context, then wraps the caller's callback in one that modifies, places and forwards
 * during the sub-list's own walk, so no shapes are gathered in between. The context is a member
 * rewritten shape by shape, so a modifier must read it during its call.
 */
#include "PalvoSDK/Layer/Shape/ParallelModifiedShapeList.h"

#include "PalvoSDK/Layer/Shape/ParallelShapeModifier.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    // Each shape is asked for signed distances within 100 pixels.
    constexpr int signedDistances = 2;
    constexpr double maxAbsDistance = 100.0;

    class ModifyCallback : public ShapeList::Callback
    {
    public:
        ModifyCallback (ShapeList::Callback& c, ParallelShapeModifier& m, ShapeContext& x, glm::vec2 r)
            : consumer (c), modifier (m), context (x), resolution (r) {}

        bool needsRendering() override              { return consumer.needsRendering(); }

        bool process (Shape& shape) override
        {
            // Read once, before the modifier runs, and reused for the position below. With lengths
            // 3, 5 and 2 the shapes start at 0, 3 and 8, even when the second is left out.
            const auto length = shape.getEdgeLength().getValue();
            context.shapeLength.setValue (length);
            auto* result = modifier.modifyShape (context, shape);
            context.shapeIndex.setValue (context.shapeIndex.getValue() + 1);
            context.shapeEdgePosition.setValue (context.shapeEdgePosition.getValue() + length);

            // True lets the walk go on to the next shape.
            if (result == nullptr)
                return true;

            result->placeShape (shape.placement.getMatrix(), resolution);
            return consumer.process (*result);
        }

    private:
        ShapeList::Callback& consumer;
        ParallelShapeModifier& modifier;
        ShapeContext& context;
        glm::vec2 resolution;
    };
}

ParallelModifiedShapeList::ParallelModifiedShapeList()
{
    subList.setParent (this);
    modifier.setParent (this);
    context.setParent (this);
}

ParallelModifiedShapeList::~ParallelModifiedShapeList() = default;

void ParallelModifiedShapeList::set (ParallelShapeModifier* newModifier, ShapeList* list)
{
    if (modifier.get() != newModifier)
        modifier.set (newModifier, false);

    if (subList.get() != list)
        subList.set (list, false);
}

ParallelShapeModifier* ParallelModifiedShapeList::getModifier()
{
    return modifier.get();
}

bool ParallelModifiedShapeList::visitShapes (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback)
{
    auto* list = subList.get();
    auto* m = modifier.get();

    if (list == nullptr || m == nullptr)
        return true;

    // The overall length is needed before the walk, as the first shape's context already carries
    // it.
    context.set (0, list->getNumShapes(), 0.0, 0.0, list->computeOverallLength (resolution), signedDistances, maxAbsDistance);
    ModifyCallback modifying (callback, *m, context, resolution);
    return list->forEachShape (resolution, matrix, modifying);
}

int ParallelModifiedShapeList::countShapes()
{
    // Shapes the modifier leaves out still count, so this can exceed the number handed out.
    auto* list = subList.get();
    return list != nullptr ? list->getNumShapes() : 0;
}

PALVO_DEFINE_STATIC_CLASS (ParallelModifiedShapeList)

ParallelModifiedShapeListClass::ParallelModifiedShapeListClass() : CppClassOf ({ "ShapeList", false, {}, {} }) {}

} // namespace palvo
