/*
 * Folds the output lists of the active children from left to right into one list, held by
 * placedList and handed out under the group's placement. The box, outline and helpers walk the
 * same active children, while the target element reaches inactive ones too. Assigning a generator
 * moves its modifiers to the group and makes it a child.
 */
#include "PalvoSDK/Layer/Shape/GroupShapeGenerator.h"

#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/StaticClass.h"

#include <vector>

namespace palvo
{

namespace
{
    /** The active children of group, in order. */
    std::vector<ShapeGenerator*> getActiveChildren (GroupShapeGenerator& group)
    {
        std::vector<ShapeGenerator*> active;

        // A null entry or the group itself is passed over; following the group itself would
        // recurse without end.
        for (int i = 0; i < group.shapes.getNumElements(); ++i)
            if (auto* child = group.shapes.getTypedElement (i); child != nullptr && child != &group
                                                                 && child->activation.getValue() == zek::ActivationState::active)
                active.push_back (child);

        return active;
    }
}

GroupShapeGenerator::GroupShapeGenerator() : rasterizeShapes (false)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &joiner, &rasterizeShapes, &shapes, &placedList })
        variable->setParent (this);
}

GroupShapeGenerator::~GroupShapeGenerator() = default;

ShapeList* GroupShapeGenerator::getShapeList (glm::vec2 resolution)
{
    ShapeList* current = nullptr;
    const auto rasterize = rasterizeShapes.getValue();

    // The fold starts at the first child that yields a list: if A gives null, B starts and C is
    // merged into B.
    for (auto* child : getActiveChildren (*this))
        current = current == nullptr ? child->getOutputList (resolution, rasterize)
                                     : mergeChildList (*child, current, &joiner, resolution, rasterize);

    // Without a list there is nothing to place, so the placement is set to the matrix it already
    // has.
    placedList.set (current != nullptr ? getPlacementMatrix() : placedList.placement.getMatrix(), current);
    // The same member is returned on each call, so a later call overwrites what an earlier caller
    // still holds.
    return &placedList;
}

Box2d GroupShapeGenerator::computeBoundingBox()
{
    Box2d box;

    // Each child's box is mapped by that child's placement into the group's coordinates; the
    // group's own placement is left out.
    for (auto* child : getActiveChildren (*this))
        box.addTransformedBox (child->getPlacementMatrix(), child->computeBoundingBox());

    return box;
}

void GroupShapeGenerator::buildOutlineGeometry (BufferArrayGeometry& geometry)
{
    for (auto* child : getActiveChildren (*this))
        child->buildOutlineGeometry (geometry);
}

void GroupShapeGenerator::setTargetElement (Element* element)
{
    ShapeGenerator::setTargetElement (element);

    // Activation is not checked here, so a child that is switched on later already has its
    // element.
    for (int i = 0; i < shapes.getNumElements(); ++i)
        if (auto* child = shapes.getTypedElement (i); child != nullptr && child != this)
            child->setTargetElement (element);
}

bool GroupShapeGenerator::registerHelpers (HelpersHost& host)
{
    const auto pushed = ShapeGenerator::registerHelpers (host);

    // The matrix is pushed only if the base registration succeeded, and the pop below repeats the
    // test to keep the host's stack balanced. The children are registered in both cases.
    if (pushed)
        host.pushModelMatrix (getPlacementMatrix());

    for (auto* child : getActiveChildren (*this))
        child->registerHelpers (host);

    if (pushed)
        host.popModelMatrix();

    return pushed;
}

Canvas* GroupShapeGenerator::getCanvasOfChild (zek::Object& child)
{
    // The vector of generators gets the canvas of the group as an element; other members keep the
    // base's answer.
    if (&child == &shapes)
        return &getElementCanvas (*this);

    return ShapeGenerator::getCanvasOfChild (child);
}

bool GroupShapeGenerator::canAssignFrom (const zek::Object& other) const
{
    return dynamic_cast<const ShapeGenerator*> (&other) != nullptr && dynamic_cast<const GroupShapeGenerator*> (&other) == nullptr;
}

bool GroupShapeGenerator::assignFrom (const zek::Object& other)
{
    if (! canAssignFrom (other))
        return false;

    auto& generator = const_cast<ShapeGenerator&> (dynamic_cast<const ShapeGenerator&> (other));
    // The modifiers are copied before the source is cleared, or they would be lost; left in place,
    // they would act in both the child and the group. The generator itself, not a copy, becomes
    // the child.
    copyModifiers (generator.modifiers, modifiers);
    generator.modifiers.clear (true);
    shapes.append (&generator, true);
    return true;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (GroupShapeGenerator)

GroupShapeGeneratorClass::GroupShapeGeneratorClass()
    : CppClassOf ({ "ShapeGenerator", false, {},
                    { ZEK_VARIABLE (GroupShapeGenerator, joiner, "ShapeJoinerOptions", false),
                      ZEK_VARIABLE (GroupShapeGenerator, rasterizeShapes, "Boolean", false, { { "default", "false" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (GroupShapeGenerator, shapes, "OwnedVector(ShapeGenerator)", false) } })
{
}

} // namespace palvo
