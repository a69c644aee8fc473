#pragma once

#include "Zek/Container/ObjectOptionValue.h"
#include "PalvoSDK/Type/ComponentClassGenerator.h"

namespace palvo
{

class IntervalClass;

//==============================================================================
/**
    A range of numbers of one class C, chosen by the interval's class Interval(C), kept in two
    equivalent forms: center and size (of C's difference class), and begin and end. Editing either
    form updates the other. Moving the center or changing the size keeps the range inside the
    center's bounds; begin is never left above end (the edited one stops at the other). Loading takes
    begin and end as the authoritative form; older States name them "x" and "y".
*/
class Interval : public zek::Object
{
public:
    /** Nothing held yet: the components come with the class. */
    Interval();
    /** Components of componentClass (size: its difference class) set to the values. The class of the
        interval itself comes from its owner's declaration. */
    Interval (zek::Class* componentClass, double center, double size, double begin, double end);
    ~Interval() override;

    zek::Object* getCenter() const noexcept     { return center.get(); }
    zek::Object* getSize() const noexcept       { return size.get(); }
    zek::Object* getBegin() const noexcept      { return begin.get(); }
    zek::Object* getEnd() const noexcept        { return end.get(); }
    double getCenterValue() const noexcept;
    double getSizeValue() const noexcept;
    double getBeginValue() const noexcept;
    double getEndValue() const noexcept;

    /** begin := center - size / 2, end := center + size / 2. */
    void updateBeginEnd();
    /** size := end - begin, center := (begin + end) / 2. */
    void updateCenterSize();
    /** Sets begin and end, then center and size; nothing when both are unchanged. */
    void setBeginEnd (double b, double e);
    /** center 0.5, size 1, begin 0, end 1. */
    void reset();
    /** (value - begin) / size, clamped to [0, 1] when asked. The size must not be 0. */
    double normalize (double value, bool clamp) const;

    static IntervalClass* getStaticClass() noexcept;

    //==============================================================================
    void setClass (zek::Class* newClass) override;
    bool isConvertibleTo (zek::Object& target) override;
    /** The object model's load, then updateCenterSize() whatever its outcome. */
    bool load (zek::ObjectImporter& importer) override;
    /** "x" and "y" are begin and end; "uniform" is ignored. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    int getNumComponents() const override       { return 2; }
    /** begin for 0, end for every other index. */
    zek::Object* getComponent (int index) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** A graphics::Vector2d takes (begin, end). */
    bool assignTo (zek::Object& target) const override;
    bool canAssignFrom (const zek::Object& source) const override;
    /** From a graphics::Vector2d: begin := x and end := y, each under the edit rules (the end first
        when x lies beyond the current end, so that an ordered pair is taken whole). */
    bool assignFrom (const zek::Object& source) override;
    bool areChangesAtomic() const override      { return true; }

private:
    zek::ObjectOptionValue center, size, begin, end;
};

/** The abstract plain class "Interval", base of every Interval(C). */
class IntervalClass : public zek::CppClassOf<Interval, IntervalClass>
{
public:
    IntervalClass();
};

/** The template "Interval": one parameter "real"; Interval(C) is named "<C> Interval" and declares
    center (C, 0.5), size (C:diff, 1.0), begin (C), end (C, 1.0). */
class IntervalClassGenerator : public ComponentClassGenerator
{
public:
    IntervalClassGenerator();

    /** The generated meta-class Interval(C). */
    using IntervalClass = ComponentGeneratedClass;
};

} // namespace palvo
