/*
 * Stores two reals as direct members and plugs them into the object model as one value. The other
 * constructors delegate to the one taking two doubles, which sets the class and the parent links.
 * Copying, comparing, text and loading hand the component count 2 to shared vector helpers, and
 * fall back to zek::Object where the vector case does not apply.
 */
#include "Graphics/Type/Vector2d.h"

#include "Graphics/Type/RealStateLoading.h"
#include "Graphics/Type/VectorComponents.h"

namespace graphics
{

Vector2d::Vector2d() : Vector2d (0.0, 0.0) {}

Vector2d::Vector2d (double value) : Vector2d (value, value) {}

Vector2d::Vector2d (const glm::vec2& vector) : Vector2d ((double) vector.x, (double) vector.y) {}

Vector2d::Vector2d (double xValue, double yValue)
    : zek::Object (Vector2dClass::getInstance()), x (xValue), y (yValue)
{
    // The components are members, not separately owned objects, so each must be told which vector
    // it belongs to.
    x.setParent (this);
    y.setParent (this);
}

void Vector2d::setVector (const glm::vec2& vector, zek::Notify notify)
{
    // x is written before y, so code that reacts at once to the change of x can see the new x
    // beside the old y.
    x.setValue ((double) vector.x, notify);
    y.setValue ((double) vector.y, notify);
}

bool Vector2d::copyTo (zek::Object& target) const
{
    if (&target == this)
        return true;

    if (dynamic_cast<Vector2d*> (&target) == nullptr)
        return zek::Object::copyTo (target);

    zek::copyClassToSameType (*this, target);
    return copyVectorComponents (*this, target, 2);
}

bool Vector2d::equals (const zek::Object& other) const
{
    // The type test comes first, so the component comparison runs only on another Vector2d.
    return dynamic_cast<const Vector2d*> (&other) != nullptr && vectorComponentsEqual (*this, other, 2);
}

juce::String Vector2d::toString() const
{
    return joinVectorComponentTexts (*this, 2, " ");
}

bool Vector2d::load (zek::ObjectImporter& importer)
{
    // A single real such as 0.5 gives (0.5, 0.5) and ends the load here.
    if (loadVectorFromSingleReal (*this, importer, 2))
        return true;

    return zek::Object::load (importer);
}

zek::Object* Vector2d::getComponent (int index)
{
    return index == 0 ? &x : &y;
}

//==============================================================================
namespace
{
    // In the order the editors list them; y grows downwards, as on screen.
    const char* const vector2dPresets =
        "{\n"
        "center = {x=0.5, y=0.5},\n"
        "left = {x=0.0, y=0.5},\n"
        "topLeft = {x=0.0, y=0.0},\n"
        "top = {x=0.5, y=0.0},\n"
        "topRight = {x=1.0, y=0.0},\n"
        "right = {x=1.0, y=0.5},\n"
        "bottomRight = {x=1.0, y=1.0},\n"
        "bottom = {x=0.5, y=1.0},\n"
        "bottomLeft = {x=0.0, y=1.0}\n"
        "}";
}

// The variables are listed in the order of getComponent's indices: x is 0, y is 1.
Vector2dClass::Vector2dClass()
    : CppClassOf ({ "Object", false,
                    { { "presets", vector2dPresets },
                      { "learnable", "true" } },
                    { ZEK_VARIABLE (Vector2d, x, "Real", false),
                      ZEK_VARIABLE (Vector2d, y, "Real", false) } })
{
}

} // namespace graphics
