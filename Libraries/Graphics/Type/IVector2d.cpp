/*
 * Holds two integers as child objects, so that each can be changed and watched alone, while glm
 * values go in and out whole. The shorter constructors end in the two-value one, which alone
 * attaches the components. Copying, comparing and text go through shared component helpers that
 * are told the count, 2.
 */
#include "Graphics/Type/IVector2d.h"

#include "Graphics/Type/VectorComponents.h"

namespace graphics
{

IVector2d::IVector2d() : IVector2d (0, 0) {}

IVector2d::IVector2d (juce::int32 value) : IVector2d (value, value) {}

IVector2d::IVector2d (const glm::ivec2& vector) : IVector2d (vector.x, vector.y) {}

IVector2d::IVector2d (juce::int32 xValue, juce::int32 yValue)
    : zek::Object (IVector2dClass::getInstance()), x (xValue), y (yValue)
{
    x.setParent (this);
    y.setParent (this);
}

void IVector2d::setVector (const glm::ivec2& vector, zek::Notify notify)
{
    x.setValue (vector.x, notify);
    y.setValue (vector.y, notify);
}

bool IVector2d::copyTo (zek::Object& target) const
{
    if (&target == this)
        return true;

    // Any other kind of target is left to the base class.
    if (dynamic_cast<IVector2d*> (&target) == nullptr)
        return zek::Object::copyTo (target);

    zek::copyClassToSameType (*this, target);
    return copyVectorComponents (*this, target, 2);
}

bool IVector2d::equals (const zek::Object& other) const
{
    return dynamic_cast<const IVector2d*> (&other) != nullptr && vectorComponentsEqual (*this, other, 2);
}

juce::String IVector2d::toString() const
{
    return joinVectorComponentTexts (*this, 2, " ");
}

zek::Object* IVector2d::getComponent (int index)
{
    // The cast gives both branches the return type zek::Object*.
    return index == 0 ? static_cast<zek::Object*> (&x) : &y;
}

IVector2dClass::IVector2dClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (IVector2d, x, "Integer", false),
                      ZEK_VARIABLE (IVector2d, y, "Integer", false) } })
{
}

} // namespace graphics
