/*
 * Holds a 2D point as a horizontal and a vertical canvas value, and converts it to and from
 * fractions, pixels, plain 2D vectors and saved states. Loading chooses between three saved forms:
 * version 1 states in percents, states that name their unit, and all others, which the base class
 * reads. Exchange with Vector2d is in fractions in both directions.
 */
#include "PalvoSDK/Type/Canvas2dPosition.h"

#include "Graphics/Type/Vector2d.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{

Canvas2dPosition::Canvas2dPosition() : Canvas2dPosition (glm::vec2 (0.0f)) {}

Canvas2dPosition::Canvas2dPosition (const glm::vec2& fractions)
    : x ((double) fractions.x), y ((double) fractions.y)
{
    // Lookups such as getElementCanvas start from the parent of the object they are given. Without
    // these links a climb from x or y would end at once and find no canvas.
    x.setParent (this);
    y.setParent (this);
}

Canvas2dPosition::~Canvas2dPosition() = default;

Canvas2dPositionClass* Canvas2dPosition::getStaticClass() noexcept     { return Canvas2dPositionClass::getInstance(); }

void Canvas2dPosition::setVec2 (const glm::vec2& fractions, zek::Notify notify)
{
    x.setFraction ((double) fractions.x, notify);
    y.setFraction ((double) fractions.y, notify);
}

void Canvas2dPosition::setPixels (int pixelX, int pixelY)
{
    x.setValueInUnit ((double) pixelX, canvasUnits::pixels);
    y.setValueInUnit ((double) pixelY, canvasUnits::pixels);
}

//==============================================================================
bool Canvas2dPosition::isConvertibleTo (zek::Object& target)
{
    // Accepts the same vector type that assignTo handles; keep the two in step.
    return dynamic_cast<graphics::Vector2d*> (&target) != nullptr || zek::Object::isConvertibleTo (target);
}

bool Canvas2dPosition::load (zek::ObjectImporter& importer)
{
    const auto state = importer.getCurrentState();   // a copy: reading entries pushes onto the importer's stack

    // The version is tested first, so a version 1 state is read as percents even if it has a
    // "unit" entry.
    if (state != nullptr && state->getVersion() == 1)
        return loadInUnit (importer, canvasUnits::percents);

    if (state != nullptr && state->findVariableValue ("unit") != nullptr)
    {
        CanvasUnit unit;

        // A unit that cannot be read falls through to the ordinary load below.
        if (importer.readObjectVariable ("unit", unit))
            return loadInUnit (importer, (int) unit.getValue());
    }

    return zek::Object::load (importer);
}

bool Canvas2dPosition::loadInUnit (zek::ObjectImporter& importer, int unit)
{
    // x and y are of different classes, so both are cast to their common base to share one loop.
    // Each axis loads by itself: one that is missing or unreadable keeps its present value, and
    // the result is still true.
    for (auto* value : { static_cast<CanvasValue*> (&x), static_cast<CanvasValue*> (&y) })
    {
        zek::Real amount;

        if (importer.readObjectVariable (value == &x ? "x" : "y", amount))
            value->setValueInUnit (amount.getValue(), unit);
    }

    return true;
}

bool Canvas2dPosition::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // There is no third component, so a "z" entry is reported as loaded and its value dropped.
    if (name == "z")
        return true;

    return zek::Object::loadVariable (importer, name);
}

zek::Object* Canvas2dPosition::getComponent (int index)
{
    // Any index other than 0 gives y, including negative ones and those above 1.
    return index == 0 ? static_cast<zek::Object*> (&x) : &y;
}

bool Canvas2dPosition::assignTo (zek::Object& target) const
{
    if (auto* vector = dynamic_cast<graphics::Vector2d*> (&target))
    {
        const auto fractions = toVec2();
        vector->x.setValue ((double) fractions.x);
        vector->y.setValue ((double) fractions.y);
        return true;
    }

    return zek::Object::assignTo (target);
}

bool Canvas2dPosition::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const graphics::Vector2d*> (&source) != nullptr;
}

bool Canvas2dPosition::assignFrom (const zek::Object& source)
{
    auto* vector = dynamic_cast<const graphics::Vector2d*> (&source);

    // Unlike assignTo, this does not fall back to the base class: any source but a Vector2d is
    // refused and the position stays as it was.
    if (vector == nullptr)
        return false;

    setVec2 (vector->getVector());
    return true;
}

//==============================================================================
Canvas2dPositionClass::Canvas2dPositionClass()
    : CppClassOf ({ "Object", false, { { "friendlyName", "\"2D Position\"" }, { "learnable", "true" } },
                    { ZEK_VARIABLE (Canvas2dPosition, x, "HorizontalCanvasValue", false),
                      ZEK_VARIABLE (Canvas2dPosition, y, "VerticalCanvasValue", false) } })
{
}

} // namespace palvo
