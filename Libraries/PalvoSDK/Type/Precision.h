#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"

namespace palvo
{

class Precision2dClass;
class Precision3dClass;

//==============================================================================
/**
    The subdivision counts of a parametric geometry on two axes, with a uniform flag that keeps them
    equal (turning it on sets both to their mean, rounded down, at least 1). A "maximum" declared on
    the precision's variable limits each count.
*/
class Precision2d : public zek::Object
{
public:
    /** n × n, uniform (the class makes 10 × 10). */
    explicit Precision2d (juce::int32 n = 10);
    /** x × y, uniform when they are equal. */
    Precision2d (juce::int32 x, juce::int32 y);
    ~Precision2d() override;

    zek::StrictlyPositiveInteger x, y;
    zek::Boolean uniform;

    /** uniform, then x, then y, with notification but without the uniform rule. */
    void set (juce::int32 newX, juce::int32 newY, bool newUniform);

    static Precision2dClass* getStaticClass() noexcept;

    bool isConvertibleTo (zek::Object& target) override;
    int getNumComponents() const override       { return 2; }
    zek::Object* getComponent (int index) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** graphics::IVector2d takes integers, graphics::Vector2d reals. */
    bool assignTo (zek::Object& target) const override;
    bool canAssignFrom (const zek::Object& source) const override;
    /** From a graphics::Vector2d: each component rounded (at least 1); uniform when they are equal. */
    bool assignFrom (const zek::Object& source) override;
    bool areChangesAtomic() const override      { return true; }
};

/** The counts on three axes; the same rules as Precision2d, without the declared maximum. */
class Precision3d : public zek::Object
{
public:
    /** 10 × 10 × 10, uniform. */
    Precision3d();
    ~Precision3d() override;

    zek::StrictlyPositiveInteger x, y, z;
    zek::Boolean uniform;

    static Precision3dClass* getStaticClass() noexcept;

    bool isConvertibleTo (zek::Object& target) override;
    int getNumComponents() const override       { return 3; }
    zek::Object* getComponent (int index) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    bool assignTo (zek::Object& target) const override;
    bool canAssignFrom (const zek::Object& source) const override;
    bool assignFrom (const zek::Object& source) override;
    bool areChangesAtomic() const override      { return true; }
};

/** "Precision2d" ("2D Precision"): x, y (StrictlyPositiveInteger), uniform (Boolean, default true). */
class Precision2dClass : public zek::CppClassOf<Precision2d, Precision2dClass>
{
public:
    Precision2dClass();
};

/** "Precision3d" ("3D Precision"): x, y, z (StrictlyPositiveInteger), uniform (Boolean). */
class Precision3dClass : public zek::CppClassOf<Precision3d, Precision3dClass>
{
public:
    Precision3dClass();
};

} // namespace palvo
