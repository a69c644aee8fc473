/*
 * Pairs an input position with an output position and blocks hand editing of the input while a
 * point locator is linked. The link is weak, so the point does not keep its locator alive.
 */
#include "PalvoSDK/Project/Stage/MapperPoint.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

MapperPoint::MapperPoint()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &locator, &input, &output })
        variable->setParent (this);
}

MapperPoint::~MapperPoint() = default;

bool MapperPoint::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    const auto editable = zek::Object::isVariableEditable (variable, declarator);

    if (&variable == &input)
    {
        auto& linked = const_cast<zek::WeakPointer<PointLocator>&> (locator);
        // Declared before the link is read, and even when it is empty, so that linking or
        // unlinking a locator later makes the answer for `input` be worked out again.
        declarator.declareDependency (linked);
        return editable && linked.get() == nullptr;
    }

    return editable;
}

PALVO_DEFINE_STATIC_CLASS (MapperPoint)

MapperPointClass::MapperPointClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (MapperPoint, locator, "WeakPointer(PointLocator)", false, { { "textWhenEmpty", "\"< None >\"" } }),
                      ZEK_VARIABLE (MapperPoint, input, "Canvas2dPosition", false),
                      ZEK_VARIABLE (MapperPoint, output, "Canvas2dPosition", false) } })
{
}

} // namespace palvo
