/*
 * Keeps four integers as child objects, with the glm vector as the form for whole-value access.
 * The constructors meet in the four-value one, and copying, comparing and text pass the count 4 to
 * the shared component helpers.
 */
#include "Graphics/Type/IVector4d.h"

#include "Graphics/Type/VectorComponents.h"

namespace graphics
{

IVector4d::IVector4d() : IVector4d (0, 0, 0, 0) {}

IVector4d::IVector4d (juce::int32 value) : IVector4d (value, value, value, value) {}

IVector4d::IVector4d (const glm::ivec4& vector) : IVector4d (vector.x, vector.y, vector.z, vector.w) {}

IVector4d::IVector4d (juce::int32 xValue, juce::int32 yValue, juce::int32 zValue, juce::int32 wValue)
    : zek::Object (IVector4dClass::getInstance()), x (xValue), y (yValue), z (zValue), w (wValue)
{
    // The components already hold their values here, so the starting values signal nothing to the
    // vector.
    x.setParent (this);
    y.setParent (this);
    z.setParent (this);
    w.setParent (this);
}

void IVector4d::setVector (const glm::ivec4& vector, zek::Notify notify)
{
    x.setValue (vector.x, notify);
    y.setValue (vector.y, notify);
    z.setValue (vector.z, notify);
    w.setValue (vector.w, notify);
}

bool IVector4d::copyTo (zek::Object& target) const
{
    // Copying onto itself succeeds at once, without touching class or components.
    if (&target == this)
        return true;

    if (dynamic_cast<IVector4d*> (&target) == nullptr)
        return zek::Object::copyTo (target);

    // The class is copied before the components, once the target is known to be an IVector4d.
    zek::copyClassToSameType (*this, target);
    return copyVectorComponents (*this, target, 4);
}

bool IVector4d::equals (const zek::Object& other) const
{
    // The type test comes first and short-circuits, so the helper only ever compares two IVector4d
    // objects.
    return dynamic_cast<const IVector4d*> (&other) != nullptr && vectorComponentsEqual (*this, other, 4);
}

juce::String IVector4d::toString() const
{
    return joinVectorComponentTexts (*this, 4, " ");
}

zek::Object* IVector4d::getComponent (int index)
{
    switch (index)
    {
        case 1:  return &y;
        case 2:  return &z;
        case 3:  return &w;
        default: return &x;
    }
}

IVector4dClass::IVector4dClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (IVector4d, x, "Integer", false),
                      ZEK_VARIABLE (IVector4d, y, "Integer", false),
                      ZEK_VARIABLE (IVector4d, z, "Integer", false),
                      ZEK_VARIABLE (IVector4d, w, "Integer", false) } })
{
}

} // namespace graphics
