// Object converters: typed converters found through the registry by source and target class,
// target compatibility through template parameters, and their use by the generic conversions.

#include "Zek/Core/ObjectConverter.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

#include <cmath>

namespace zek::convertertest
{

/** An angle in radians; only converters turn it into anything else. */
class ConverterTestAngle : public Object
{
public:
    // The tests choose this value to steer the converter: half pi for an easy result, infinity for
    // a refused source, 0.0 for an accepted one.
    double radians = 0.0;
    // An object of another class makes the cast null and compares unequal. The radians are
    // compared exactly, without a tolerance, so an angle holding NaN is not equal even to itself.
    bool equals (const Object& other) const override
    {
        auto* o = dynamic_cast<const ConverterTestAngle*> (&other);
        return o != nullptr && o->radians == radians;
    }
};

// A value that can arrive by three routes: a converter writes x and y directly, copyTo is called
// on the source, and assignFrom is called on the target. The assigned flag lets a test tell the
// last route from the other two.
class ConverterTestVector : public Object
{
public:
    double x = 0.0, y = 0.0;
    // Set by assignFrom alone and never cleared, so a test needs a fresh vector to see which route
    // was taken.
    bool assigned = false;
    /** Takes other vectors only: an angle is not assignable. */
    bool canAssignFrom (const Object& source) const override    { return dynamic_cast<const ConverterTestVector*> (&source) != nullptr; }
    // The cast also accepts subclasses, which is how a labelled vector gets in. Any other source
    // is refused before a member changes, so a failed assignment leaves the old value whole.
    bool assignFrom (const Object& source) override
    {
        auto* v = dynamic_cast<const ConverterTestVector*> (&source);
        if (v == nullptr) return false;
        x = v->x; y = v->y; assigned = true;
        return true;
    }

    /** x and y are not declared variables, so the generic copy would not see them: a value class
        copies its own value. */
    bool copyTo (Object& target) const override
    {
        // The target's assigned flag is deliberately left alone: a copy between equal classes must
        // stay distinguishable from an assignment.
        auto* v = dynamic_cast<ConverterTestVector*> (&target);
        if (v == nullptr) return false;
        v->x = x; v->y = y;
        return true;
    }
};

/** A vector of another class: assignable to a plain vector, though not of its class. */
class ConverterTestLabelledVector : public ConverterTestVector {};

// Shape and circle are empty because only their inheritance matters: the pointer and map tests ask
// whether a circle may stand where a shape is wanted, and the reverse.
class ConverterTestShape : public Object {};
class ConverterTestCircle : public ConverterTestShape {};

/** Angle to vector: (cos, sin); refuses angles that are not finite. */
class ConverterTestAngleToVector : public Converter<ConverterTestAngle, ConverterTestVector>
{
public:
    // Counts real conversions, not look-ups or checks, so a test can prove that asking about a
    // conversion does not perform it.
    int numConversions = 0;

    // Writes the target in place and cannot fail, since unsuitable angles are turned down by
    // canConvertTyped. For radians = pi / 2 the target becomes (about 6e-17, 1).
    bool convertTyped (ExecutionContext&, ConverterTestAngle& source, ConverterTestVector& target) override
    {
        ++numConversions;
        target.x = std::cos (source.radians);
        target.y = std::sin (source.radians);
        return true;
    }

    // The look-up depends on the source's value through this check, not only on its class. The
    // cosine and sine of an infinite angle are NaN, so such a source must be refused before the
    // conversion starts.
    bool canConvertTyped (ConverterTestAngle& source) override    { return std::isfinite (source.radians); }
};

/** A shape pointer into a circle pointer (the target class is OwnedPointer(ConverterTestCircle)). */
class ConverterTestShapeToCircle : public ObjectConverter
{
public:
    // Reports success without touching either object. That is enough here, because the tests only
    // look this converter up and never run it.
    bool convert (ExecutionContext&, Object&, Object&) override   { return true; }
};

/** A converter hidden from the user: its class says "secret". */
class ConverterTestSecret : public ObjectConverter
{
public:
    bool convert (ExecutionContext&, Object&, Object&) override   { return true; }
};

// Defines the class object that goes with Type, named Type plus "Class". The remaining arguments
// become the braced list given to the base constructor: at least the base class expression,
// optionally more. The preprocessor splits a list such as { "secret", "true" } at its comma, and
// __VA_ARGS__ puts it together again. Commas inside the quoted expressions do not split.
#define ZEK_CONVERTER_TEST_CLASS(Type, ...) \
    class Type##Class : public CppClassOf<Type, Type##Class> { public: Type##Class() : CppClassOf ({ __VA_ARGS__ }) {} };

// The base classes are given as text. For converters that text also carries the source and target
// as template parameters, and the tests check that getSourceClass and getTargetClass agree with
// it.
ZEK_CONVERTER_TEST_CLASS (ConverterTestAngle, "Object")
ZEK_CONVERTER_TEST_CLASS (ConverterTestVector, "Object")
ZEK_CONVERTER_TEST_CLASS (ConverterTestLabelledVector, "ConverterTestVector")
ZEK_CONVERTER_TEST_CLASS (ConverterTestShape, "Object")
ZEK_CONVERTER_TEST_CLASS (ConverterTestCircle, "ConverterTestShape")
ZEK_CONVERTER_TEST_CLASS (ConverterTestAngleToVector, "Converter({source=ConverterTestAngle, target=ConverterTestVector})")
ZEK_CONVERTER_TEST_CLASS (ConverterTestShapeToCircle, "OwnedPointerConverter({sourcePointed=ConverterTestShape, targetPointed=ConverterTestCircle})")
ZEK_CONVERTER_TEST_CLASS (ConverterTestSecret, "Converter({source=ConverterTestCircle, target=ConverterTestVector})", false, { { "secret", "true" } })

/** Vector to angle: atan2 (y, x). Registered by a library of its own, after the others. */
class ConverterTestVectorToAngle : public Converter<ConverterTestVector, ConverterTestAngle>
{
public:
    // The inverse of the angle converter, up to full turns: the vector (0, 1) gives atan2 (1, 0),
    // which is pi / 2.
    bool convertTyped (ExecutionContext&, ConverterTestVector& source, ConverterTestAngle& target) override
    {
        target.radians = std::atan2 (source.y, source.x);
        return true;
    }
};

ZEK_CONVERTER_TEST_CLASS (ConverterTestVectorToAngle, "Converter({source=ConverterTestVector, target=ConverterTestAngle})")

#undef ZEK_CONVERTER_TEST_CLASS

class ConverterTestLateLibrary : public Library
{
public:
    // Holds one converter only, so adding and removing this library in the middle of a test
    // changes nothing but the way from vector to angle.
    ConverterTestLateLibrary()      { addClass<ConverterTestVectorToAngleClass> ("ConverterTestVectorToAngle"); }
    juce::String getLibraryName() const override    { return "ConverterTestLate"; }
};

class ConverterTestLibrary : public Library
{
public:
    ConverterTestLibrary()
    {
        // Plain classes come first and the converters whose base expressions name them come after.
        // ConverterTestVectorToAngle is left out on purpose, because one test needs to start
        // without it.
        addClass<ConverterTestAngleClass> ("ConverterTestAngle");
        addClass<ConverterTestVectorClass> ("ConverterTestVector");
        addClass<ConverterTestLabelledVectorClass> ("ConverterTestLabelledVector");
        addClass<ConverterTestShapeClass> ("ConverterTestShape");
        addClass<ConverterTestCircleClass> ("ConverterTestCircle");
        addClass<ConverterTestAngleToVectorClass> ("ConverterTestAngleToVector");
        addClass<ConverterTestShapeToCircleClass> ("ConverterTestShapeToCircle");
        addClass<ConverterTestSecretClass> ("ConverterTestSecret");
    }

    // The fixture's destructor removes the library by this name, so the two strings must stay
    // equal.
    juce::String getLibraryName() const override    { return "ConverterTest"; }
};

// Gives each test a model with the converter classes registered and takes them out again
// afterwards, so that no converter leaks into other tests.
class CoreObjectConverter : public standardtest::StandardModelTest
{
protected:
    CoreObjectConverter()
    {
        // The registry follows the libraries: converters registered here show up in it, and one
        // test relies on the same happening for a library added later.
        TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ConverterTestLibrary>());
        converters = ObjectConverters::getInstance();
    }

    ~CoreObjectConverter() override
    {
        // Asking without creating avoids building a new top-level library during teardown merely
        // to remove something from it.
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            // Default instances are objects of the classes about to go, so they are dropped before
            // the library that holds those classes.
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("ConverterTest");
        }
    }

    // Scans the list in order and returns the first instance that casts to T, or null when none
    // does. The instance stays with the list, so callers must not delete it.
    template <class T>
    static T* converterOf (ObjectConverters& list)
    {
        for (int i = 0; i < list.getNumInstances(); ++i)
            if (auto* c = dynamic_cast<T*> (list.getInstanceAt (i)))
                return c;
        return nullptr;
    }

    ObjectConverters* converters = nullptr;
};

//==============================================================================
TEST_F (CoreObjectConverter, ATypedConverterIsFoundAndUsedByTheGenericConversions)
{
    ASSERT_NE (converters, nullptr);
    // Taken from the registry rather than built here, so the later comparisons by address show
    // that look-ups return the registered instance itself.
    auto* angleToVector = converterOf<ConverterTestAngleToVector> (*converters);
    ASSERT_NE (angleToVector, nullptr);
    EXPECT_EQ (angleToVector->getSourceClass(), ConverterTestAngleClass::getInstance());
    EXPECT_EQ (angleToVector->getTargetClass(), ConverterTestVectorClass::getInstance());
    EXPECT_FALSE (angleToVector->isSecret());

    ConverterTestAngle angle;
    angle.radians = juce::MathConstants<double>::halfPi;
    ConverterTestVector vector;

    EXPECT_EQ (converters->findConverter (angle, ConverterTestVectorClass::getInstance()), angleToVector);
    EXPECT_TRUE (converters->hasConverter (angle, ConverterTestVectorClass::getInstance()));
    // Converters work in one direction and are not implied between equal classes: nothing leads
    // from angle to angle or from vector to vector. A null target class also finds nothing.
    EXPECT_FALSE (converters->hasConverter (angle, ConverterTestAngleClass::getInstance()));
    EXPECT_FALSE (converters->hasConverter (vector, ConverterTestVectorClass::getInstance()));
    EXPECT_EQ (converters->findConverter (angle, nullptr), nullptr);

    // The vector cannot be assigned from an angle, but the converter makes it convertible.
    EXPECT_FALSE (vector.canAssignFrom (angle));
    // True although canAssignFrom has just said no, so the generic question must consult the
    // converters as well as the assignment.
    EXPECT_TRUE (angle.isConvertibleTo (vector));
    EXPECT_TRUE (angle.isConvertibleToClass (ConverterTestVectorClass::getInstance()));
    EXPECT_TRUE (angle.convertTo (vector));
    // Exactly one: the look-ups and the isConvertibleTo calls above have not run the conversion.
    EXPECT_EQ (angleToVector->numConversions, 1);
    // The tolerance is needed because halfPi is rounded, so its cosine is a tiny non-zero number.
    EXPECT_NEAR (vector.x, 0.0, 1e-12);
    EXPECT_NEAR (vector.y, 1.0, 1e-12);
    EXPECT_FALSE (vector.assigned);

    // A refused source: no converter, and the fallback assignment refuses too.
    angle.radians = std::numeric_limits<double>::infinity();
    EXPECT_EQ (converters->findConverter (angle, ConverterTestVectorClass::getInstance()), nullptr);
    EXPECT_FALSE (angle.isConvertibleTo (vector));
    EXPECT_FALSE (angle.convertTo (vector));
    // Still 1, so the infinite angle was turned down before convertTyped could write NaN into the
    // vector.
    EXPECT_EQ (angleToVector->numConversions, 1);

    std::vector<ObjectConverter*> from;
    angle.radians = 0.0;
    // The angle is finite again, so its value no longer rules the converter out. One entry is
    // expected, as the other converters registered by this fixture take a circle or a pointer.
    converters->getConvertersFrom (angle, from);
    ASSERT_EQ (from.size(), 1u);
    EXPECT_EQ (from[0], angleToVector);
}

TEST_F (CoreObjectConverter, WithoutAConverterConversionFallsBackToAssignment)
{
    // Same class: the assignment is a copy.
    ConverterTestVector source, target;
    source.x = 3.0;
    source.y = 4.0;

    EXPECT_EQ (converters->findConverter (source, ConverterTestVectorClass::getInstance()), nullptr);
    EXPECT_TRUE (source.convertTo (target));
    EXPECT_EQ (target.x, 3.0);
    EXPECT_EQ (target.y, 4.0);
    // False shows that two objects of the same class went through copyTo and not through
    // assignFrom.
    EXPECT_FALSE (target.assigned);

    // Another class: the target assigns itself from the source.
    ConverterTestLabelledVector labelled;
    labelled.x = -1.0;
    labelled.y = 2.0;
    ConverterTestVector other;

    // No converter is involved for the subclass either, so the success below can only come from
    // the fallback.
    EXPECT_EQ (converters->findConverter (labelled, ConverterTestVectorClass::getInstance()), nullptr);
    EXPECT_TRUE (labelled.isConvertibleTo (other));
    EXPECT_TRUE (labelled.convertTo (other));
    // The classes differ, so the work passes to the target's assignFrom, which sets the flag. The
    // values are moved without arithmetic and can be compared exactly.
    EXPECT_TRUE (other.assigned);
    EXPECT_EQ (other.x, -1.0);
    EXPECT_EQ (other.y, 2.0);
}

TEST_F (CoreObjectConverter, AClassFoundWithoutConvertersGainsAndLosesThemWithTheirClasses)
{
    // Asked twice, so that the second answer comes from what the first one found.
    ConverterTestVector vector;
    vector.y = 1.0;
    ConverterTestAngle angle;
    auto* angleClass = ConverterTestAngleClass::getInstance();

    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (converters->findConverter (vector, angleClass), nullptr);

    // Fails with no converter registered for this direction, which also shows that the angle does
    // not accept a vector by assignment.
    EXPECT_FALSE (vector.convertTo (angle));

    auto* topLevel = TopLevelLibrary::getInstance();
    // Registers the missing converter while the registry already has negative answers for this
    // pair. Those answers must not stick.
    topLevel->addLibrary (std::make_unique<ConverterTestLateLibrary>());
    auto* vectorToAngle = converterOf<ConverterTestVectorToAngle> (*converters);
    ASSERT_NE (vectorToAngle, nullptr);

    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (converters->findConverter (vector, angleClass), vectorToAngle);

    EXPECT_TRUE (vector.convertTo (angle));
    // The vector is (0, 1), so the expected angle is atan2 (1, 0), a quarter turn.
    EXPECT_DOUBLE_EQ (angle.radians, juce::MathConstants<double>::halfPi);

    // Its class gone, the converter is gone from every look-up (the lists hold no stale entry).
    topLevel->resetDefaultObjects();
    // The pointer vectorToAngle is not used after this, since the list no longer holds the
    // instance it pointed to.
    topLevel->removeLibrary ("ConverterTestLate");
    EXPECT_EQ (converterOf<ConverterTestVectorToAngle> (*converters), nullptr);
    EXPECT_EQ (converters->findConverter (vector, angleClass), nullptr);
    std::vector<ObjectConverter*> from;
    converters->getConvertersFrom (vector, from);
    EXPECT_TRUE (from.empty());
    // Asked for the base class of converters, the look-up still finds one: removing the late
    // library took away its own converter and left the others.
    EXPECT_EQ (converters->findConverterOfClass (ObjectConverterClass::getInstance()) != nullptr, true);
}

TEST_F (CoreObjectConverter, PointerTargetsMatchRequestsForTheirBaseButNotTheReverse)
{
    auto* shapePointer = getOwnedPointerClass (ConverterTestShapeClass::getInstance());
    auto* circlePointer = getOwnedPointerClass (ConverterTestCircleClass::getInstance());
    auto* objectPointer = findClass ("OwnedPointer(Object)");
    ASSERT_TRUE (shapePointer != nullptr && circlePointer != nullptr && objectPointer != nullptr);

    // The first class is what a converter yields, the second what is requested. A pointer to a
    // circle serves a request for a pointer to an object or a shape. The reverse fails, since the
    // object pointed to need not be a circle.
    EXPECT_TRUE (ObjectConverters::isCompatibleClass (circlePointer, objectPointer));
    EXPECT_TRUE (ObjectConverters::isCompatibleClass (circlePointer, shapePointer));
    EXPECT_FALSE (ObjectConverters::isCompatibleClass (objectPointer, circlePointer));
    EXPECT_FALSE (ObjectConverters::isCompatibleClass (shapePointer, circlePointer));
    // The parameter alone is not enough: a pointer to a circle is not itself a circle. A null
    // class is compatible with nothing.
    EXPECT_FALSE (ObjectConverters::isCompatibleClass (circlePointer, ConverterTestCircleClass::getInstance()));
    EXPECT_FALSE (ObjectConverters::isCompatibleClass (nullptr, objectPointer));

    // Lists of parameters: classes compared position by position.
    auto* mapOfCircles = findClass ("Map({key=String,value=ConverterTestCircle})");
    auto* mapOfShapes = findClass ("Map({key=String,value=ConverterTestShape})");
    ASSERT_TRUE (mapOfCircles != nullptr && mapOfShapes != nullptr);
    // The keys are equal and a circle is a shape, so both positions match. Swapped, the second
    // position fails and with it the whole comparison.
    EXPECT_TRUE (ObjectConverters::isCompatibleClass (mapOfCircles, mapOfShapes));
    EXPECT_FALSE (ObjectConverters::isCompatibleClass (mapOfShapes, mapOfCircles));

    auto* shapeToCircle = converterOf<ConverterTestShapeToCircle> (*converters);
    ASSERT_NE (shapeToCircle, nullptr);
    // The target class is built from the converter's targetPointed parameter and must be the same
    // class object that getOwnedPointerClass returns, because the two are compared by address.
    EXPECT_EQ (shapeToCircle->getTargetClass(), circlePointer);
    EXPECT_EQ (converters->findConverterOfClass (ConverterTestShapeToCircleClass::getInstance()), shapeToCircle);

    // The pointer owns nothing: the look-up has to work from the pointer's declared class, not
    // from an object inside it.
    ObjectOwnedPointer source (shapePointer, nullptr);
    // The converter yields circle pointers, so it also answers the wider request for a pointer to
    // any object.
    EXPECT_EQ (converters->findConverter (source, objectPointer), shapeToCircle);
    EXPECT_EQ (converters->findConverter (source, circlePointer), shapeToCircle);

    // A pointer to the base class is not a pointer to the derived class.
    ObjectOwnedPointer objectSource (objectPointer, nullptr);
    EXPECT_EQ (converters->findConverter (objectSource, circlePointer), nullptr);
}

TEST_F (CoreObjectConverter, SecretConvertersSayWhatTheirClassSays)
{
    auto* secret = converterOf<ConverterTestSecret> (*converters);
    ASSERT_NE (secret, nullptr);
    // Comes from the "secret" attribute given with the class definition. The angle converter has
    // no such attribute and answers false.
    EXPECT_TRUE (secret->isSecret());

    // Secret or not, a converter is a converter for the generic operations.
    ConverterTestCircle circle;
    ConverterTestVector vector;
    EXPECT_EQ (converters->findConverter (circle, ConverterTestVectorClass::getInstance()), secret);
    std::vector<ObjectConverter*> list;
    converters->getConverters (circle, ConverterTestVectorClass::getInstance(), list);
    // Only one entry: the angle converter has the same target, but its source class does not fit a
    // circle.
    ASSERT_EQ (list.size(), 1u);
    EXPECT_EQ (list[0], secret);
    EXPECT_EQ (converters->findConverterOfClass (ObjectConverterClass::getInstance()) != nullptr, true);
}

} // namespace zek::convertertest
