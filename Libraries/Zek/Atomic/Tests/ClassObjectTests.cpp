/*
 * Exercises ClassObject, a value that names a meta-class or none: its text, State round trips,
 * loading, change signals, assignment and displayed name. A second small library adds a holder
 * that declares such a value with its own friendly name. The fixture registers it once the base
 * fixture has started the object model and removes it before the base shuts the model down. Tests
 * that count changes detach their ChangeCounter at the end, because it is declared after the value
 * and so destroyed before it.
 */
#include "AtomicTestSupport.h"

#include "Zek/Atomic/ClassObject.h"
#include "Zek/Atomic/NameableObject.h"

namespace zek::atomictest
{
namespace
{

/** A class value declared as a variable, with a friendly name of its own. */
class AtomicClassHolder : public Object
{
public:
    // The parent link ties the value to the holder, whose class declares the friendly name that
    // getName() is expected to return.
    AtomicClassHolder()     { documentation.setParent (this); }
    ClassObject documentation;
};

class AtomicClassHolderClass : public CppClassOf<AtomicClassHolder, AtomicClassHolderClass>
{
public:
    // The attribute text carries its own quotation marks, which are not part of the name:
    // getName() is expected to give Documentation class without them.
    AtomicClassHolderClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (AtomicClassHolder, documentation, "ClassObject", false, { { "friendlyName", "\"Documentation class\"" } }) } }) {}
};

class AtomicClassTestLibrary : public Library
{
public:
    AtomicClassTestLibrary()                        { addClass<AtomicClassHolderClass> ("AtomicClassHolder"); }
    // The fixture's destructor removes the library by this exact text, so the two have to change
    // together.
    juce::String getLibraryName() const override    { return "AtomicClassTests"; }
};

class AtomicClassObject : public AtomicModelTest
{
protected:
    AtomicClassObject()
    {
        // The base constructor has already run initializeObjectModel(), so there is a top-level
        // library to add to.
        TopLevelLibrary::getInstance()->addLibrary (std::make_unique<AtomicClassTestLibrary>());
    }

    ~AtomicClassObject() override
    {
        // Asking without creating keeps the teardown from bringing up a new top-level library when
        // none is left.
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            // Default objects are reset while the library is still registered, since they may be
            // instances of its classes.
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("AtomicClassTests");
        }
    }

    /** Loads a State into the value; reports go to the returned text. */
    static bool load (ClassObject& value, const StatePtr& state, juce::String& reports)
    {
        ToStringExecutionContext context (reports);
        return loadObjectFromState (value, context, state, false);
    }
};

TEST_F (AtomicClassObject, NamesNoClassByDefault)
{
    const ClassObject none;
    EXPECT_EQ (none.getClass(), nullptr);
    EXPECT_EQ (none.toString(), "< None >");

    // Naming nothing saves nothing: the State stays void, and void loads back as none.
    const auto state = StateObjectExporter::objectToState (none, 0, false);
    EXPECT_TRUE (state == nullptr || state->getType() == State::Type::voidType)
        << (state != nullptr ? state->toText() : juce::String());

    // The target handed to the round trip already names a class, so a load that merely left it
    // alone would not pass as none.
    expectRoundTrips (none, [] { return std::make_unique<ClassObject> (findClass ("String")); });
}

TEST_F (AtomicClassObject, ClassExpressionsRoundTrip)
{
    // The registry resolves a whole class expression with its argument, not just plain names.
    auto* vectorOfStrings = findClass ("OwnedVector(String)");
    ASSERT_NE (vectorOfStrings, nullptr);

    const ClassObject value (vectorOfStrings);
    EXPECT_EQ (value.getClass(), vectorOfStrings);
    EXPECT_EQ (value.toString(), "OwnedVector(String)");

    const auto state = StateObjectExporter::objectToState (value, 0, false);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getType(), State::Type::classExpression);
    EXPECT_EQ (state->toText().trim(), "OwnedVector(String)");

    // The names cover a class with a type argument, a plain class, an enumeration spelled out in
    // the expression and the class of the value itself.
    for (auto* name : { "OwnedVector(String)", "String", "Enumeration({low, high})", "ClassObject" })
    {
        SCOPED_TRACE (name);
        auto* cls = findClass (name);
        ASSERT_NE (cls, nullptr);
        // The targets start out naming no class, so the class found after loading must have come
        // from the State.
        expectRoundTrips (ClassObject (cls), [] { return std::make_unique<ClassObject>(); });
    }
}

TEST_F (AtomicClassObject, LoadingStringsAndOtherStates)
{
    ClassObject value;
    ChangeCounter counter;
    value.addView (&counter);
    juce::String reports;

    // A class name as text is looked up in the registry.
    EXPECT_TRUE (load (value, makeState ("String"), reports)) << reports;
    EXPECT_EQ (value.getClass(), StringObjectClass::getInstance());
    EXPECT_EQ (counter.of (value), 1);

    EXPECT_TRUE (load (value, makeState ("OwnedVector(String)"), reports)) << reports;
    EXPECT_EQ (value.getClass(), findClass ("OwnedVector(String)"));

    // An unknown name loads as none and the load still succeeds.
    EXPECT_TRUE (load (value, makeState ("NoSuchClassAnywhere"), reports)) << reports;
    EXPECT_EQ (value.getClass(), nullptr);
    // The three loads so far each changed the class: none to String, String to the vector, and the
    // vector to none for the unknown name.
    EXPECT_EQ (counter.of (value), 3);

    // An empty text and a void State name no class.
    value.setClass (StringObjectClass::getInstance(), Notify::no);
    // A class was set silently just before, so the null afterwards shows that the load cleared it.
    EXPECT_TRUE (load (value, makeState (""), reports)) << reports;
    EXPECT_EQ (value.getClass(), nullptr);

    value.setClass (StringObjectClass::getInstance(), Notify::no);
    EXPECT_TRUE (load (value, makeState(), reports)) << reports;
    EXPECT_EQ (value.getClass(), nullptr);
    // Checked before the failing load below, which writes its error to the same text.
    EXPECT_TRUE (reports.isEmpty()) << reports;

    // Any other State must be a class expression.
    value.setClass (StringObjectClass::getInstance(), Notify::no);
    // A refused load returns false and keeps the class set before it, unlike an unknown name,
    // which clears it.
    EXPECT_FALSE (load (value, makeState (42), reports));
    EXPECT_TRUE (reports.contains ("Wrong type")) << reports;
    EXPECT_EQ (value.getClass(), StringObjectClass::getInstance());

    value.removeView (&counter);
}

TEST_F (AtomicClassObject, SetClassCopyAndEquality)
{
    auto* stringClass = StringObjectClass::getInstance();
    ClassObject value;
    ChangeCounter counter;
    value.addView (&counter);

    value.setClass (stringClass, Notify::yes);
    value.setClass (stringClass, Notify::yes);         // the same class: nothing
    EXPECT_EQ (counter.of (value), 1);
    // Notify::no still changes the value, to none, but the counter stays at 1.
    value.setClass (nullptr, Notify::no);
    EXPECT_EQ (counter.of (value), 1);
    // On a ClassObject, getClass() gives the class it names; the qualified Object::getClass()
    // below is needed to reach the meta-class of the object itself.
    EXPECT_EQ (value.getClass(), nullptr);

    // The value accessors leave the object's own meta-class alone.
    EXPECT_EQ (value.Object::getClass(), ClassObjectClass::getInstance());

    // The value names nothing at this point, so the copy is a real change and takes the counter
    // from 1 to 2.
    const ClassObject source (stringClass);
    EXPECT_FALSE (value.equals (source));
    EXPECT_TRUE (source.copyTo (value));
    EXPECT_TRUE (value.equals (source));
    EXPECT_EQ (value.getClass(), stringClass);
    EXPECT_EQ (counter.of (value), 2);

    // A text object is another type of value, so both the copy and the comparison answer false.
    StringObject text;
    EXPECT_FALSE (source.copyTo (text));
    EXPECT_FALSE (source.equals (text));
    // Two values that name no class count as equal.
    EXPECT_TRUE (ClassObject().equals (ClassObject()));

    value.removeView (&counter);
}

TEST_F (AtomicClassObject, AMetaClassAssignsItselfToClassValuesOnly)
{
    auto* stringClass = StringObjectClass::getInstance();
    ClassObject value;
    ChangeCounter counter;
    value.addView (&counter);

    // The meta-class is the source here: assigning it makes the value name that class and signals
    // one change.
    EXPECT_TRUE (stringClass->assignTo (value));
    EXPECT_EQ (value.getClass(), stringClass);
    EXPECT_EQ (counter.of (value), 1);

    // Through the generic conversion too; any other target refuses.
    EXPECT_TRUE (ClassObjectClass::getInstance()->convertTo (value));
    EXPECT_EQ (value.getClass(), ClassObjectClass::getInstance());

    StringObject text ("unchanged");
    EXPECT_FALSE (stringClass->assignTo (text));
    EXPECT_EQ (text.getValue(), "unchanged");

    value.removeView (&counter);
}

TEST_F (AtomicClassObject, NameComesFromTheDeclarationThenTheNamedClass)
{
    AtomicClassHolder holder;
    // The named class alone would give the name Text, as the loose value below shows, so this
    // checks that the declaration comes first.
    holder.documentation.setClass (StringObjectClass::getInstance(), Notify::no);
    EXPECT_EQ (holder.documentation.getName(), "Documentation class");

    // Without a holder there is no declaration to consult, so the name falls back to that of the
    // class it names.
    const ClassObject loose (StringObjectClass::getInstance());
    EXPECT_EQ (loose.getName(), "Text");                // the friendly name of "String"

    // With neither a declaration nor a named class, the generic name from Object is used, and it
    // must not be empty.
    const ClassObject none;
    EXPECT_EQ (none.getName(), none.Object::getName());
    EXPECT_FALSE (none.getName().isEmpty());
}

} // namespace
} // namespace zek::atomictest
