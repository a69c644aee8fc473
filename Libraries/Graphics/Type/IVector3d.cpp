/*
 * Keeps three integers as child objects and converts them from and to a glm vector. Every
 * constructor ends in the three-value one, and the shared component helpers are given the count 3,
 * which has to match getNumComponents().
 */
#include "Graphics/Type/IVector3d.h"

#include "Graphics/Type/VectorComponents.h"

namespace graphics
{

IVector3d::IVector3d() : IVector3d (0, 0, 0) {}

IVector3d::IVector3d (juce::int32 value) : IVector3d (value, value, value) {}

IVector3d::IVector3d (const glm::ivec3& vector) : IVector3d (vector.x, vector.y, vector.z) {}

IVector3d::IVector3d (juce::int32 xValue, juce::int32 yValue, juce::int32 zValue)
    : zek::Object (IVector3dClass::getInstance()), x (xValue), y (yValue), z (zValue)
{
    x.setParent (this);
    y.setParent (this);
    z.setParent (this);
}

void IVector3d::setVector (const glm::ivec3& vector, zek::Notify notify)
{
    // Components are written one after the other, so with notification on, a listener to x can see
    // a mixed vector: going from (1, 2, 3) to (4, 5, 6), it finds (4, 2, 3).
    x.setValue (vector.x, notify);
    y.setValue (vector.y, notify);
    z.setValue (vector.z, notify);
}

bool IVector3d::copyTo (zek::Object& target) const
{
    if (&target == this)
        return true;

    if (dynamic_cast<IVector3d*> (&target) == nullptr)
        return zek::Object::copyTo (target);

    zek::copyClassToSameType (*this, target);
    return copyVectorComponents (*this, target, 3);
}

bool IVector3d::equals (const zek::Object& other) const
{
    return dynamic_cast<const IVector3d*> (&other) != nullptr && vectorComponentsEqual (*this, other, 3);
}

juce::String IVector3d::toString() const
{
    return joinVectorComponentTexts (*this, 3, " ");
}

zek::Object* IVector3d::getComponent (int index)
{
    switch (index)
    {
        case 1:  return &y;
        case 2:  return &z;
        // Takes 0 as well as indices such as -1 or 3, so the result is never null.
        default: return &x;
    }
}

IVector3dClass::IVector3dClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (IVector3d, x, "Integer", false),
                      ZEK_VARIABLE (IVector3d, y, "Integer", false),
                      ZEK_VARIABLE (IVector3d, z, "Integer", false) } })
{
}

} // namespace graphics
