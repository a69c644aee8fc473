#pragma once

#include "PalvoSDK/Type/ComponentClassGenerator.h"
#include "PalvoSDK/Type/EulerAngles.h"
#include "PalvoSDK/Type/Position3d.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOptionValue.h"

namespace palvo
{

class ObjectAndSpeedClass;

//==============================================================================
/**
    A value and its rate of change, both of one class: the pair reads, converts and assigns like its
    value, and advances a target by its speed over a time step. The typed classes ObjectAndSpeed(T)
    make both parts of class T when the class is set; the plain class leaves them empty.
*/
class ObjectAndSpeed : public zek::Object
{
public:
    /** Both parts empty. */
    ObjectAndSpeed();
    /** Owns both parts, which become its children. */
    ObjectAndSpeed (zek::Object* value, zek::Object* speed);
    ~ObjectAndSpeed() override;

    zek::ObjectOptionValue value, speed;

    /** Replaces both parts (owned from now on). */
    void set (zek::Object* newValue, zek::Object* newSpeed);
    bool hasValueAndSpeed() const noexcept      { return ! value.isEmpty() && ! speed.isEmpty(); }
    /** The value's class, else the class attribute "type" (null without). */
    zek::Class* getValueClass() const;
    /** Both parts take the default instances of their classes (nothing without both parts). */
    void resetToDefaults();
    /** Component i of target (the value of a target pair) := value component i + speed component
        i × dt, for the components both have. */
    void applySpeed (double dt, zek::Object& target) const;

    static ObjectAndSpeedClass* getStaticClass() noexcept;

    /** Then, unless both parts exist, both become new objects of the class's attribute "type". */
    void setClass (zek::Class* newClass) override;
    bool equals (const zek::Object& other) const override;
    /** "value: <value>; speed: <speed>". */
    juce::String toString() const override;
    bool isConvertibleTo (zek::Object& target) override;
    bool canAssignFrom (const zek::Object& source) const override;
    bool assignTo (zek::Object& target) const override;
    bool assignFrom (const zek::Object& source) override;
};

/** Whether the object's class inherits from ObjectAndSpeed (a typed class counts). */
bool isObjectAndSpeed (const zek::Object& object);

/** A pair of values of the compiled class T, built from copies of two values. */
template <class T>
class ValueAndSpeed : public ObjectAndSpeed
{
public:
    ValueAndSpeed (const T& initialValue, const T& initialSpeed)
        : ObjectAndSpeed (copyOf (initialValue), copyOf (initialSpeed)) {}

private:
    static zek::Object* copyOf (const T& source)
    {
        auto* copy = new T();
        copy->setClass (const_cast<T&> (source).getClass());
        source.copyTo (*copy);
        return copy;
    }
};

class RealAndSpeed : public ValueAndSpeed<zek::Real>
{
public:
    RealAndSpeed (double value = 0.0, double speed = 0.0);
};

class MetersAndSpeed : public ValueAndSpeed<zek::Meters>
{
public:
    MetersAndSpeed (double value = 0.0, double speed = 0.0);
    /** "<value>m; <speed> m/s". */
    juce::String toString() const override;
};

class AngleAndSpeed : public ValueAndSpeed<zek::Angle>
{
public:
    /** In radians and radians per second. */
    AngleAndSpeed (double value = 0.0, double speed = 0.0);
    /** "<value> degrees; <speed> degrees/s". */
    juce::String toString() const override;
};

class Position3dAndSpeed : public ValueAndSpeed<Position3d>
{
public:
    Position3dAndSpeed();
};

class Rotation3dAndSpeed : public ValueAndSpeed<EulerAngles>
{
public:
    Rotation3dAndSpeed();
};

//==============================================================================
/** "ObjectAndSpeed" ("Position and Speed"): learnable, no variables. */
class ObjectAndSpeedClass : public zek::CppClassOf<ObjectAndSpeed, ObjectAndSpeedClass>
{
public:
    ObjectAndSpeedClass();
};

/** The template "ObjectAndSpeed" (parameter "type"): ObjectAndSpeed(T) on "Object" with value and speed of class T. */
class ObjectAndSpeedClassGenerator : public ComponentClassGenerator
{
public:
    ObjectAndSpeedClassGenerator();

    using ObjectAndSpeedClass = ComponentGeneratedClass;
};

class RealAndSpeedClass : public zek::CppClassOf<RealAndSpeed, RealAndSpeedClass>                  { public: RealAndSpeedClass(); };
class Position3dAndSpeedClass : public zek::CppClassOf<Position3dAndSpeed, Position3dAndSpeedClass>  { public: Position3dAndSpeedClass(); };
class MetersAndSpeedClass : public zek::CppClassOf<MetersAndSpeed, MetersAndSpeedClass>              { public: MetersAndSpeedClass(); };
class AngleAndSpeedClass : public zek::CppClassOf<AngleAndSpeed, AngleAndSpeedClass>                 { public: AngleAndSpeedClass(); };
class Rotation3dAndSpeedClass : public zek::CppClassOf<Rotation3dAndSpeed, Rotation3dAndSpeedClass>  { public: Rotation3dAndSpeedClass(); };

} // namespace palvo
