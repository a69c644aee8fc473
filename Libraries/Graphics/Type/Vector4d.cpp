/*
 * Stores four reals as direct members and converts between them and numbers, smaller vectors and
 * RGBA colours. The other constructors delegate to the one taking four doubles, which sets the
 * class and the parent links. Assignment picks a branch by the source's type, fills in what the
 * source lacks, and writes through setComponents. Colours may be re-encoded for the rendering
 * gamma on the way in, while assignTo passes the components to a colour without any gamma step.
 */
#include "Graphics/Type/Vector4d.h"

#include "Graphics/Type/ColorRenderingGamma.h"
#include "Graphics/Type/RealStateLoading.h"
#include "Graphics/Type/Vector2d.h"
#include "Graphics/Type/Vector3d.h"
#include "Graphics/Type/VectorComponents.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace graphics
{

Vector4d::Vector4d() : Vector4d (0.0, 0.0, 0.0, 0.0) {}

Vector4d::Vector4d (double value) : Vector4d (value, value, value, value) {}

Vector4d::Vector4d (const glm::vec4& vector)
    : Vector4d ((double) vector.x, (double) vector.y, (double) vector.z, (double) vector.w)
{
}

Vector4d::Vector4d (double xValue, double yValue, double zValue, double wValue)
    : zek::Object (Vector4dClass::getInstance()), x (xValue), y (yValue), z (zValue), w (wValue)
{
    // The reals are members of this vector, so the parent links are set once here and hold for its
    // lifetime.
    for (auto* component : { &x, &y, &z, &w })
        component->setParent (this);
}

void Vector4d::setVector (const glm::vec4& vector, zek::Notify notify)
{
    x.setValue ((double) vector.x, notify);
    y.setValue ((double) vector.y, notify);
    z.setValue ((double) vector.z, notify);
    w.setValue ((double) vector.w, notify);
}

void Vector4d::setComponents (double xValue, double yValue, double zValue, double wValue)
{
    // The components are written one after another, so a listener that reacts at once to x still
    // sees the old y, z and w.
    x.setValue (xValue);
    y.setValue (yValue);
    z.setValue (zValue);
    w.setValue (wValue);
}

//==============================================================================
bool Vector4d::copyTo (zek::Object& target) const
{
    if (&target == this)
        return true;

    // A target of another type may not have four components, so it goes to the general copy.
    if (dynamic_cast<Vector4d*> (&target) == nullptr)
        return zek::Object::copyTo (target);

    zek::copyClassToSameType (*this, target);
    return copyVectorComponents (*this, target, 4);
}

bool Vector4d::isConvertibleTo (zek::Object& target)
{
    // The match is on the exact class. The null test keeps a missing colour class from matching a
    // target whose class is null as well.
    auto* colorClass = zek::ColorWithAlphaClass::getInstance();

    if (colorClass != nullptr && target.getClass() == colorClass)
        return true;

    return zek::Object::isConvertibleTo (target);
}

bool Vector4d::equals (const zek::Object& other) const
{
    // Unlike Vector3d, this compares no classes: being a Vector4d with equal components is enough.
    return dynamic_cast<const Vector4d*> (&other) != nullptr && vectorComponentsEqual (*this, other, 4);
}

juce::String Vector4d::toString() const
{
    return joinVectorComponentTexts (*this, 4, " ");
}

bool Vector4d::load (zek::ObjectImporter& importer)
{
    // A single real such as 0.5 gives (0.5, 0.5, 0.5, 0.5), w included.
    if (loadVectorFromSingleReal (*this, importer, 4))
        return true;

    return zek::Object::load (importer);
}

zek::Object* Vector4d::getComponent (int index)
{
    switch (index)
    {
        case 1:  return &y;
        case 2:  return &z;
        case 3:  return &w;
        // Index 0 also arrives here, so x needs no case of its own.
        default: return &x;
    }
}

//==============================================================================
bool Vector4d::assignTo (zek::Object& target) const
{
    if (auto* color = dynamic_cast<zek::ColorWithAlpha*> (&target))
    {
        color->setRGBA (x.getValue(), y.getValue(), z.getValue(), w.getValue());
        return true;
    }

    return zek::Object::assignTo (target);
}

bool Vector4d::canAssignFrom (const zek::Object& source) const
{
    // These four types are the branches of assignFrom; a source type added to one belongs in the
    // other too.
    return dynamic_cast<const zek::Number*> (&source) != nullptr
        || dynamic_cast<const Vector2d*> (&source) != nullptr
        || dynamic_cast<const Vector3d*> (&source) != nullptr
        || dynamic_cast<const zek::ColorWithAlpha*> (&source) != nullptr;
}

bool Vector4d::assignFrom (const zek::Object& source)
{
    if (auto* number = dynamic_cast<const zek::Number*> (&source))
    {
        // A number also sets w: 0.5 gives (0.5, 0.5, 0.5, 0.5), whereas the vector branches below
        // set w to 1.
        const auto value = toSinglePrecision (number->getValueAsDouble());
        setComponents (value, value, value, value);
        return true;
    }

    if (auto* vector2 = dynamic_cast<const Vector2d*> (&source))
    {
        // The missing z and w become 1, not 0: (0.25, 0.75) gives (0.25, 0.75, 1, 1).
        setComponents (toSinglePrecision (vector2->x.getValue()), toSinglePrecision (vector2->y.getValue()), 1.0, 1.0);
        return true;
    }

    if (auto* vector3 = dynamic_cast<const Vector3d*> (&source))
    {
        // With w = 1 the result is an ordinary point in homogeneous coordinates, or an opaque
        // colour when read as RGBA.
        setComponents (toSinglePrecision (vector3->getXValue()), toSinglePrecision (vector3->getYValue()),
                       toSinglePrecision (vector3->getZValue()), 1.0);
        return true;
    }

    if (auto* color = dynamic_cast<const zek::ColorWithAlpha*> (&source))
    {
        // Local copies are used because the conversion below may replace them; the source colour
        // is not changed.
        auto red = color->red.getValue();
        auto green = color->green.getValue();
        auto blue = color->blue.getValue();
        double targetGamma = GammaValue::defaultGamma;

        // Black, white and the primaries read the same in every gamma.
        const auto isZeroOrOne = [] (double c) { return c == 0.0 || c == 1.0; };

        // The cheap test runs first, so the gamma search is skipped for a colour like (1, 0, 0).
        // One fractional component is enough to start it, as in (1, 0.5, 0). When the search finds
        // no gamma to convert to, the colour is stored unconverted.
        if (! (isZeroOrOne (red) && isZeroOrOne (green) && isZeroOrOne (blue))
             && findColorConversionGamma (*color, targetGamma))
        {
            // Red, green and blue are converted together in single precision; unconverted colours
            // keep their double values.
            const auto converted = convertGamma (glm::vec3 ((float) red, (float) green, (float) blue),
                                                 GammaValue::defaultGamma, targetGamma);
            red = (double) converted.x;
            green = (double) converted.y;
            blue = (double) converted.z;
        }

        // Alpha is passed on untouched, since gamma encoding concerns only the colour components.
        setComponents (red, green, blue, color->alpha.getValue());
        return true;
    }

    // Nothing has been written at this point, so an unsupported source leaves the vector as it
    // was.
    return false;
}

//==============================================================================
Vector4dClass::Vector4dClass()
    : CppClassOf ({ "Object", false,
                    { { "friendlyName", "\"4D Vector\"" } },
                    { ZEK_VARIABLE (Vector4d, x, "Real", false),
                      ZEK_VARIABLE (Vector4d, y, "Real", false),
                      ZEK_VARIABLE (Vector4d, z, "Real", false),
                      ZEK_VARIABLE (Vector4d, w, "Real", false) } })
{
}

} // namespace graphics
