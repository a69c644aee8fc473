#pragma once

#include "Zek/Atomic/Real.h"

#include <glm/vec4.hpp>

namespace graphics
{

//==============================================================================
/**
    A 4D vector of reals (x, y, z, w), the columns of 4x4 matrices and the RGBA colours that shaders
    read. It takes the value of a number (all four components), a 2D vector (x, y, 1, 1), a 3D
    vector (x, y, z, 1) and an RGBA colour (converted to the rendering gamma of the nearest element
    that provides one, unless every colour component is exactly 0 or 1); it gives its value to RGBA
    colours, clamped. Its text is "x y z w"; a State that is a single real sets all four.

    Like every object it is used by one thread at a time.
*/
class Vector4d : public zek::Object
{
public:
    /** (0, 0, 0, 0). */
    Vector4d();
    /** All four components equal to value. */
    explicit Vector4d (double value);
    Vector4d (double x, double y, double z, double w);
    explicit Vector4d (const glm::vec4& vector);

    /** The components, variables of this object in this order. */
    zek::Real x, y, z, w;

    /** The components in single precision. */
    glm::vec4 getVector() const noexcept
    {
        return { (float) x.getValue(), (float) y.getValue(), (float) z.getValue(), (float) w.getValue() };
    }

    /** Sets the four components, each signalling its own change when it differs and notify is yes. */
    void setVector (const glm::vec4& vector, zek::Notify notify = zek::Notify::yes);
    /** Sets the four components from doubles, with change notification. */
    void setComponents (double x, double y, double z, double w);

    //==============================================================================
    /** Each component of the target takes this one's class and value. */
    bool copyTo (zek::Object& target) const override;
    /** Exactly a zek::ColorWithAlpha target: true; otherwise the object model's rule. */
    bool isConvertibleTo (zek::Object& target) override;
    /** True for a Vector4d whose components equal these. */
    bool equals (const zek::Object& other) const override;
    /** "x y z w". */
    juce::String toString() const override;
    /** A real State sets the four components (notified); any other State loads by variables. */
    bool load (zek::ObjectImporter& importer) override;
    int getNumComponents() const override      { return 4; }
    /** x, y, z or w by index; any other index gives x. */
    zek::Object* getComponent (int index) override;
    /** An RGBA colour takes x, y, z, w clamped to [0, 1]; anything else as the object model assigns. */
    bool assignTo (zek::Object& target) const override;
    /** True for a number, a 2D vector, a 3D vector or an RGBA colour. */
    bool canAssignFrom (const zek::Object& source) const override;
    /** See the class comment; an unsupported source changes nothing and returns false. */
    bool assignFrom (const zek::Object& source) override;
};

/** The meta-class "Vector4d": base "Object", friendlyName "4D Vector", variables x, y, z, w ("Real"). */
class Vector4dClass : public zek::CppClassOf<Vector4d, Vector4dClass>
{
public:
    Vector4dClass();
};

} // namespace graphics
