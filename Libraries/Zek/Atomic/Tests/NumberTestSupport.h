#pragma once

// Shared pieces of the tests of the numeric values: the object model with the numeric classes (a test
// library registers any that the "Atomic" library does not), a holder whose variables carry declared
// limits, a small enumeration, a stand-in for the "Rational" class when none is registered, a capture of
// what a context receives, and the State round trips through text and binary.

#include "Zek/Application/ZekLibrary.h"
#include "Zek/Atomic/Angle.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/Tests/StateRoundTrip.h"

#include <gtest/gtest.h>

#include <functional>

namespace zek::numbertest
{
using test::throughText;
using test::throughBinary;

constexpr double pi = juce::MathConstants<double>::pi;


//==============================================================================
/** Numbers as variables of an owner, with limits and flags given by their declarations; it is also
    the time base of the values below it when timeBase is set. */
class AtomicNumberHolder : public Object, public TimeBaseProvider
{
public:
    AtomicNumberHolder()
    {
        for (auto* variable : std::initializer_list<Object*> { &index, &level, &ratio, &free, &turn, &time })
            variable->setParent (this);
    }

    PositiveInteger index;  // oneBased
    Integer level;          // [0, 10]
    Real ratio;             // [100, 200], declared with integer limits
    Real free;              // no range
    Angle turn;             // no range
    Seconds time;

    Object* timeBase = nullptr;
    Object* getTimeBase (Object&) override   { return timeBase; }
};

class AtomicNumberHolderClass : public CppClassOf<AtomicNumberHolder, AtomicNumberHolderClass>
{
public:
    AtomicNumberHolderClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (AtomicNumberHolder, index, "PositiveInteger", false, { { "oneBased", "true" } }),
        ZEK_VARIABLE (AtomicNumberHolder, level, "Integer", false, { { "minimum", "0" }, { "maximum", "10" } }),
        ZEK_VARIABLE (AtomicNumberHolder, ratio, "Real", false, { { "minimum", "100" }, { "maximum", "200" } }),
        ZEK_VARIABLE (AtomicNumberHolder, free, "Real", false),
        ZEK_VARIABLE (AtomicNumberHolder, turn, "Angle", false),
        ZEK_VARIABLE (AtomicNumberHolder, time, "Seconds", false) } }) {}
};

/** low = 0, middle = 1, high = 2. */
class AtomicNumberLevelsClass : public EnumerationClassOf<Enumeration, AtomicNumberLevelsClass>
{
public:
    AtomicNumberLevelsClass()
    {
        addElement ("low", {}, 0);
        addElement ("middle", {}, 1);
        addElement ("high", {}, 2);
    }
};

/** A fraction p/q, standing in for "Rational" while no library registers that class. */
class AtomicNumberRational : public Object
{
public:
    AtomicNumberRational()
    {
        p.setParent (this);
        q.setParent (this);
    }

    PositiveInteger p;
    StrictlyPositiveInteger q;
};

class AtomicNumberRationalClass : public CppClassOf<AtomicNumberRational, AtomicNumberRationalClass>
{
public:
    AtomicNumberRationalClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (AtomicNumberRational, p, "PositiveInteger", false),
        ZEK_VARIABLE (AtomicNumberRational, q, "StrictlyPositiveInteger", false) } }) {}
};

//==============================================================================
/** The library "AtomicNumberTests": the numeric classes that no other library registers yet (in the
    order of their bases), then the test classes. */
class AtomicNumberTestLibrary : public Library
{
public:
    AtomicNumberTestLibrary()
    {
        addMissing<NumberClass> ("Number");
        addMissing<IntegerClass> ("Integer");
        addMissing<PositiveIntegerClass> ("PositiveInteger");
        addMissing<PositiveInteger7BitsClass> ("PositiveInteger7Bits");
        addMissing<PositiveInteger8BitsClass> ("PositiveInteger8Bits");
        addMissing<PositiveInteger9BitsClass> ("PositiveInteger9Bits");
        addMissing<PositiveInteger14BitsClass> ("PositiveInteger14Bits");
        addMissing<StrictlyPositiveIntegerClass> ("StrictlyPositiveInteger");
        addMissing<BoundedPositiveIntegerClass> ("BoundedPositiveInteger");
        addMissing<RealClass> ("Real");
        addMissing<PositiveRealClass> ("PositiveReal");
        addMissing<UnboundedPercentageClass> ("UnboundedPercentage");
        addMissing<PercentageClass> ("Percentage");
        addMissing<SignedPercentageClass> ("SignedPercentage");
        addMissing<AngleClass> ("Angle");
        addMissing<SignedAngleClass> ("SignedAngle");
        addMissing<SingleTurnAngleClass> ("SingleTurnAngle");
        addMissing<PositiveAngleClass> ("PositiveAngle");
        addMissing<MetersClass> ("Meters");
        addMissing<MillimetersClass> ("Millimeters");
        addMissing<PositiveMetersClass> ("PositiveMeters");
        addMissing<PositiveMillimetersClass> ("PositiveMillimeters");
        addMissing<PixelsClass> ("Pixels");
        addMissing<PositivePixelsClass> ("PositivePixels");
        addMissing<StrictlyPositivePixelsClass> ("StrictlyPositivePixels");
        addMissing<SecondsClass> ("Seconds");
        addMissing<MillisecondsClass> ("Milliseconds");
        addMissing<LuminousPowerClass> ("LuminousPower");
        addMissing<IlluminanceClass> ("Illuminance");
        addMissing<BrightnessClass> ("Brightness");
        addMissing<FrequencyClass> ("Frequency");
        addMissing<DecibelClass> ("Decibel");
        addMissing<RelativeTimeClass> ("RelativeTime");
        addMissing<AtomicNumberRationalClass> ("Rational");

        addClass<AtomicNumberHolderClass> ("AtomicNumberHolder");
        addClass<AtomicNumberLevelsClass> ("AtomicNumberLevels");
    }

    juce::String getLibraryName() const override    { return "AtomicNumberTests"; }

private:
    template <class MetaClass>
    void addMissing (const char* name)
    {
        if (! ClassRegistry::getInstance()->hasClass (name))
            addClass<MetaClass> (name);
    }
};

/** The object model with the numeric classes and the test classes, for the lifetime of a test. */
class AtomicNumberModelTest : public ::testing::Test
{
protected:
    AtomicNumberModelTest()
    {
        initializeObjectModel().addLibrary (std::make_unique<AtomicNumberTestLibrary>());
    }

    ~AtomicNumberModelTest() override
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("AtomicNumberTests");
        }

        shutdownObjectModel();
    }

    /** A new object of the class registered under name (owned by the caller). */
    static std::unique_ptr<Object> create (const juce::String& name)
    {
        auto* cls = findClass (name);
        EXPECT_NE (cls, nullptr) << name;
        return std::unique_ptr<Object> (cls != nullptr ? cls->createObject() : nullptr);
    }

    /** A holder whose class is the registered one. */
    static std::unique_ptr<AtomicNumberHolder> createHolder()
    {
        auto holder = std::make_unique<AtomicNumberHolder>();
        holder->setClass (AtomicNumberHolderClass::getInstance());
        return holder;
    }

    /** A Rational p/q of the registered class "Rational". */
    static std::unique_ptr<Object> createRational (int p, int q)
    {
        auto rational = create ("Rational");

        if (rational != nullptr)
        {
            rational->setClass (findClass ("Rational"));
            dynamic_cast<Integer&> (*rational->findVariable ("p")).setValue (p);
            dynamic_cast<Integer&> (*rational->findVariable ("q")).setValue (q);
        }

        return rational;
    }
};

//==============================================================================
/** Everything a context receives, as lines "Error: ...", "Warning: ...". */
class CollectedReports
{
public:
    ExecutionContext& context() noexcept    { return collector; }
    const juce::String& text() const        { return collected; }

private:
    juce::String collected;
    ToStringExecutionContext collector { collected };
};

/** Loads a State into an object; the reports go to reports. */
inline bool loadState (Object& object, const StatePtr& state, CollectedReports& reports)
{
    return loadObjectFromState (object, reports.context(), state, false);
}

/** Exports source with its class, carries the State through text and through binary, loads each into
    a new object of the class registered under className, and expects it to equal the source, with no
    report. */
inline void expectRoundTrips (const Object& source, const juce::String& className)
{
    SCOPED_TRACE ((className + " " + source.toString()).toStdString());
    auto* cls = findClass (className);
    ASSERT_NE (cls, nullptr);
    test::expectRoundTrips (source, [cls] { return std::unique_ptr<Object> (cls->createObject()); });
}

} // namespace zek::numbertest
