/*
 * Implements a 3D vector that owns three number objects whose class depends on the vector's own
 * class. The component slots may be empty: setClass fills them, and the first read through
 * getComponentAt does so by setting the current class again. Reads and writes of values pass
 * through that accessor, so they also work on a vector that was just default-constructed.
 * Assignment from vectors, numbers, colours and colour shifts ends in setComponents, with colours
 * first re-encoded for the rendering gamma when one is found.
 */
#include "Graphics/Type/Vector3d.h"

#include "Graphics/Type/ColorRenderingGamma.h"
#include "Graphics/Type/RealStateLoading.h"
#include "Graphics/Type/VectorComponents.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Standard/Color.h"
#include "Zek/Standard/ColorShift.h"
#include "Zek/Standard/GammaCorrection.h"

namespace graphics
{

Vector3d::Vector3d() = default;

// The slots are filled before the class is set, because setClass creates a component for every
// slot it finds empty. If createWithValue returns nothing for a value, that slot stays empty here
// and setClass fills it afterwards, without the value passed in.
Vector3d::Vector3d (zek::Class* componentClass, double xValue, double yValue, double zValue)
{
    const double values[] = { xValue, yValue, zValue };

    for (size_t i = 0; i < components.size(); ++i)
    {
        if (componentClass == nullptr)
            components[i].set (new zek::Real (values[i]), this);
        else if (auto number = zek::Number::createWithValue (*componentClass, values[i]))
            components[i].set (number.release(), this);
    }

    // When no component class is given, setClass is not called, and the three plain reals made
    // above are the whole state.
    if (componentClass != nullptr)
        setClass (zek::getTemplateClass ("Vector3d", componentClass));
}

Vector3d::~Vector3d() = default;

//==============================================================================
zek::Object* Vector3d::getComponentAt (int index) const
{
    // The const_cast lets const getters create components on demand. The index is not checked
    // here, so callers must pass 0, 1 or 2; getComponent maps other indices to 0 before calling.
    auto& self = const_cast<Vector3d&> (*this);
    auto& slot = self.components[(size_t) index];

    // Reading is what makes the components of a vector whose class was never set.
    if (slot.isEmpty())
        self.setClass (self.getClass());

    // setClass fills all the empty slots, so reading x of an empty vector makes y and z as well.
    return slot.get();
}

double Vector3d::getXValue() const     { return getVectorComponentValue (getX()); }
double Vector3d::getYValue() const     { return getVectorComponentValue (getY()); }
double Vector3d::getZValue() const     { return getVectorComponentValue (getZ()); }

glm::vec3 Vector3d::getVector() const
{
    return { (float) getXValue(), (float) getYValue(), (float) getZValue() };
}

void Vector3d::setComponents (double xValue, double yValue, double zValue)
{
    // getX() and its siblings create missing components, so an empty vector can be filled
    // directly. The three writes are separate: a listener that reacts at once to x still sees the
    // old y and z.
    setVectorComponentValue (getX(), xValue);
    setVectorComponentValue (getY(), yValue);
    setVectorComponentValue (getZ(), zValue);
}

void Vector3d::setVector (const glm::vec3& vector, zek::Notify notify)
{
    const float values[] = { vector.x, vector.y, vector.z };

    for (int i = 0; i < 3; ++i)
    {
        auto* component = getComponentAt (i);

        // Only reals can be set silently; other numbers always tell their owner.
        if (auto* real = dynamic_cast<zek::Real*> (component))
            real->setValue ((double) values[i], notify);
        else
            setVectorComponentValue (component, (double) values[i]);
    }
}

//==============================================================================
void Vector3d::setClass (zek::Class* newClass)
{
    // Components that already exist are kept as they are: giving the vector a class with another
    // "real" attribute neither replaces nor converts them. Only empty slots take the new component
    // class.
    zek::Object::setClass (newClass);
    createMissingComponents (newClass);
}

void Vector3d::createMissingComponents (zek::Class* vectorClass)
{
    // With three filled slots there is nothing to make, and the class attribute is not looked up.
    if (! components[0].isEmpty() && ! components[1].isEmpty() && ! components[2].isEmpty())
        return;

    // A null class is allowed and leads to the zek::Real fallback below.
    auto* componentClass = vectorClass != nullptr ? vectorClass->getClassAttribute ("real", nullptr) : nullptr;

    if (componentClass == nullptr)
        componentClass = zek::RealClass::getInstance();

    // Slots are handled one by one, so a partly filled vector keeps what it has: if only y is
    // empty, only y is created, and x and z keep their values.
    for (auto& slot : components)
    {
        if (! slot.isEmpty())
            continue;

        // Without the object model's classes (a vector made before the libraries are loaded) the
        // components are plain reals all the same.
        if (componentClass != nullptr)
            slot.createIfEmpty (componentClass, this);
        else
            slot.set (new zek::Real(), this);
    }
}

//==============================================================================
bool Vector3d::isConvertibleTo (zek::Object& target)
{
    // The classes are compared by pointer, so a subclass of zek::Color is left to the general
    // rule. Without the null test, a missing colour class would match a target whose own class is
    // null.
    auto* colorClass = zek::ColorClass::getInstance();

    if (colorClass != nullptr && target.getClass() == colorClass)
        return true;

    return zek::Object::isConvertibleTo (target);
}

bool Vector3d::copyTo (zek::Object& target) const
{
    // The plain class declares no variables, so the object model's copy would copy nothing: the
    // components are copied here whatever the class.
    if (&target == this)
        return true;

    // Only another Vector3d has the three components that the copy below writes to.
    if (dynamic_cast<Vector3d*> (&target) == nullptr)
        return zek::Object::copyTo (target);

    zek::copyClassToSameType (*this, target);
    return copyVectorComponents (*this, target, 3);
}

bool Vector3d::equals (const zek::Object& other) const
{
    if (&other == this)
        return true;

    auto* vector = dynamic_cast<const Vector3d*> (&other);

    if (vector == nullptr)
        return false;

    auto& self = const_cast<Vector3d&> (*this);
    auto& that = const_cast<Vector3d&> (*vector);

    // The class counts as well as the numbers: two vectors holding 1, 2, 3 differ when their
    // component classes gave them different vector classes.
    return self.getClass() == that.getClass() && vectorComponentsEqual (*this, other, 3);
}

juce::String Vector3d::toString() const
{
    return joinVectorComponentTexts (*this, 3, " ");
}

bool Vector3d::load (zek::ObjectImporter& importer)
{
    // A single real such as 0.5 gives (0.5, 0.5, 0.5); when the helper returns false, the general
    // load takes over.
    if (loadVectorFromSingleReal (*this, importer, 3))
        return true;

    return zek::Object::load (importer);
}

zek::Object* Vector3d::getComponent (int index)
{
    // Mapping an index such as -1 or 3 to 0 keeps the array access in bounds.
    return getComponentAt (index >= 0 && index < 3 ? index : 0);
}

//==============================================================================
bool Vector3d::assignTo (zek::Object& target) const
{
    // The cast also accepts subclasses of zek::Color, which is wider than the exact class match in
    // isConvertibleTo.
    if (auto* color = dynamic_cast<zek::Color*> (&target))
    {
        color->setRGB (getXValue(), getYValue(), getZValue());
        return true;
    }

    if (auto* gamma = dynamic_cast<zek::GammaCorrection*> (&target))
    {
        gamma->red.setValue (getXValue());
        gamma->green.setValue (getYValue());
        gamma->blue.setValue (getZValue());
        return true;
    }

    return zek::Object::assignTo (target);
}

bool Vector3d::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const Vector3d*> (&source) != nullptr
        || dynamic_cast<const zek::Number*> (&source) != nullptr
        || dynamic_cast<const zek::Color*> (&source) != nullptr;
}

bool Vector3d::assignFrom (const zek::Object& source)
{
    if (auto* vector = dynamic_cast<const Vector3d*> (&source))
    {
        // The three values are read before the first is written, so assigning a vector to itself
        // works too.
        setComponents (toSinglePrecision (vector->getXValue()),
                       toSinglePrecision (vector->getYValue()),
                       toSinglePrecision (vector->getZValue()));
        return true;
    }

    if (auto* number = dynamic_cast<const zek::Number*> (&source))
    {
        // One number fills the whole vector: 0.25 gives (0.25, 0.25, 0.25).
        const auto value = toSinglePrecision (number->getValueAsDouble());
        setComponents (value, value, value);
        return true;
    }

    if (dynamic_cast<const zek::Color*> (&source) != nullptr)
        return assignFromColor (source);

    if (auto* shift = dynamic_cast<const zek::ColorShift*> (&source))
    {
        // The shift's values are passed on directly, without the toSinglePrecision step used for
        // vectors and numbers.
        setComponents (shift->cyanRed.getValue(), shift->magentaGreen.getValue(), shift->yellowBlue.getValue());
        return true;
    }

    return false;
}

bool Vector3d::assignFromColor (const zek::Object& source)
{
    // The static_cast is unchecked: the caller must have established that source is a zek::Color,
    // as assignFrom does with its dynamic_cast.
    auto& color = static_cast<const zek::Color&> (source);
    double targetGamma = GammaValue::defaultGamma;

    // Colours are edited in gamma 2.2; an element that renders with another gamma gets them
    // re-encoded for it.
    if (! findColorConversionGamma (color, targetGamma))
    {
        // With no conversion to do, the colour's doubles are stored without a detour through
        // float.
        setComponents (color.red.getValue(), color.green.getValue(), color.blue.getValue());
        return true;
    }

    // The conversion works on a glm::vec3, so converted components carry only single precision.
    const glm::vec3 rgb ((float) color.red.getValue(), (float) color.green.getValue(), (float) color.blue.getValue());
    const auto converted = convertGamma (rgb, GammaValue::defaultGamma, targetGamma);
    setComponents ((double) converted.x, (double) converted.y, (double) converted.z);
    return true;
}

//==============================================================================
Vector3dClass::Vector3dClass()
    : CppClassOf ({ "Object" })
{
}

} // namespace graphics
