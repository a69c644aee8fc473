#pragma once

#include "Zek/Atomic/AtomicValue.h"
#include "Zek/Container/ObjectOptionValue.h"
#include "Zek/Core/Class.h"

#include <glm/vec3.hpp>

#include <array>

namespace graphics
{

//==============================================================================
/**
    A 3D vector whose components are numbers of a class chosen by the vector's class: the class
    attribute "real" (set on every class that the generator "Vector3d" makes, Vector3d(Percentage)
    for instance), zek::Real when the class has none. The vector owns its three components; they are
    made when its class is set or when one is first read, so a default-constructed vector holds
    nothing until then.

    It takes the value of another 3D vector, of a number (all three components), of a colour
    (converted to the rendering gamma of the nearest element that provides one) and of a colour
    shift; it gives its value to colours (clamped) and gamma corrections. Its text is "x y z".

    Like every object it is used by one thread at a time.
*/
class Vector3d : public zek::Object
{
public:
    /** No components yet: they come with the class. */
    Vector3d();
    /** Components of componentClass holding x, y and z clamped to that class's range, and the class
        Vector3d(componentClass) (when the library that makes it is loaded). Without a component
        class (the object model not loaded) the components are plain reals and the class is left
        to be found later. */
    Vector3d (zek::Class* componentClass, double x, double y, double z);
    ~Vector3d() override;

    //==============================================================================
    /** The components, made first when missing; null only when the component class makes nothing. */
    zek::Object* getX()                     { return getComponentAt (0); }
    zek::Object* getY()                     { return getComponentAt (1); }
    zek::Object* getZ()                     { return getComponentAt (2); }
    const zek::Object* getX() const         { return getComponentAt (0); }
    const zek::Object* getY() const         { return getComponentAt (1); }
    const zek::Object* getZ() const         { return getComponentAt (2); }

    /** The component values as doubles (0 for a component that is not a number). */
    double getXValue() const;
    double getYValue() const;
    double getZValue() const;

    /** The components in single precision. */
    glm::vec3 getVector() const;

    /** Sets the three values, each component signalling its own change when it differs. */
    void setComponents (double x, double y, double z);
    /** Sets the three values from single precision; with Notify::no real components signal nothing
        (other numbers always do). */
    void setVector (const glm::vec3& vector, zek::Notify notify = zek::Notify::yes);

    //==============================================================================
    /** Stores the class as every object does, then makes the missing components from the class
        attribute "real" of newClass (zek::Real without it), with this vector as their parent. */
    void setClass (zek::Class* newClass) override;
    /** Exactly a zek::Color target: true; otherwise the object model's rule. */
    bool isConvertibleTo (zek::Object& target) override;
    /** Copies the component values into another 3D vector (whatever their classes); other targets
        as the object model copies. */
    bool copyTo (zek::Object& target) const override;
    /** True for a 3D vector of the same class whose components equal these. */
    bool equals (const zek::Object& other) const override;
    /** "x y z", each written by its component's class. */
    juce::String toString() const override;
    /** A real State sets the three components (notified); any other State loads by variables. */
    bool load (zek::ObjectImporter& importer) override;
    int getNumComponents() const override   { return 3; }
    /** x, y or z by index; any other index gives x. */
    zek::Object* getComponent (int index) override;
    /** A colour takes x, y, z clamped to [0, 1]; a gamma correction takes them as gammas (a negative
        value gives 0); anything else as the object model assigns. */
    bool assignTo (zek::Object& target) const override;
    /** True for a 3D vector, a number or a colour. */
    bool canAssignFrom (const zek::Object& source) const override;
    /** See the class comment; an unsupported source changes nothing and returns false. */
    bool assignFrom (const zek::Object& source) override;

private:
    std::array<zek::ObjectOptionValue, 3> components;

    zek::Object* getComponentAt (int index) const;
    void createMissingComponents (zek::Class* vectorClass);
    bool assignFromColor (const zek::Object& color);
};

/** The meta-class "Vector3d": base "Object", no variables of its own (its generated classes
    Vector3d(C) declare x, y and z of class C). */
class Vector3dClass : public zek::CppClassOf<Vector3d, Vector3dClass>
{
public:
    Vector3dClass();
};

} // namespace graphics
