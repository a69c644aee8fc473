/*
 * Tests how class libraries are added to, searched in and removed from the top-level library, and
 * how the registry's singletons and singleton lists follow. The helper classes write their
 * declaration steps and destruction into a string list that the test owns, so an order of events
 * can be compared as plain text. Tests on the fixture run inside a scoped model that starts before
 * the body and ends after it, while the last group starts and stops the object model itself.
 * Adding a library to the top level is what declares its classes, so tests build their trees
 * detached first. Libraries with a log must be removed before the test body ends, because their
 * destructors still write to it.
 */
#include "RegistryTestLibrary.h"

#include "Zek/Core/AttributesHost.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using namespace zek;
using namespace zek::registrytest;

/** A meta-class described by its base text and abstract flag that can log its declaration steps and
    its destruction. */
class LoggedClass : public CppClass
{
public:
    // The log is held by pointer and not owned. With the default null the class stays silent, so
    // tests that only look at lookups or instances need no log.
    LoggedClass (juce::String baseText, bool isAbstractClass, juce::StringArray* logToUse = nullptr)
        : base (std::move (baseText)), abstract (isAbstractClass), log (logToUse) {}

    ~LoggedClass() override
    {
        if (log != nullptr)
            log->add ("~" + getClassExpressionText());
    }

    // The base is kept as text and resolved on each call, so a class can be built before its base
    // exists. Empty text means a root class without a base.
    Class* getBaseClass() override      { return base.isEmpty() ? nullptr : resolveClassExpression (base); }
    bool isAbstract() const override    { return abstract; }
    // Concrete classes hand out a plain Object, which is enough for tests that only compare
    // instance names and classes. Abstract ones return null.
    Object* createInstance() override   { return abstract ? nullptr : new Object(); }

    void declareAttributes (ExecutionContext& context) override
    {
        if (log != nullptr)
            log->add (getClassExpressionText() + " attributes");

        // Every logged class sets the same attribute to its own name, so reading "origin" shows
        // whether a subclass kept its own value or got the one from its base.
        declareAttribute (context, "origin", makeState (getClassExpressionText()));
    }

    void declareVariables (ExecutionContext&) override
    {
        if (log != nullptr)
            log->add (getClassExpressionText() + " variables");
    }

private:
    juce::String base;
    bool abstract;
    juce::StringArray* log;
};

// A generator used only for its place in a library and the moment of its destruction. Asking it
// for a class fails with an error text. The log is a reference here, so unlike in the other
// helpers it can't be left out.
class LoggedGenerator : public ClassGenerator
{
public:
    explicit LoggedGenerator (juce::StringArray& l) : log (l) {}
    ~LoggedGenerator() override     { log.add ("~generator " + getName()); }

    std::unique_ptr<Class> generate (const StatePtr&, juce::String& error) override
    {
        error = "not used";
        return nullptr;
    }

private:
    juce::StringArray& log;
};

/** A library with a given name whose contents the test adds. */
class NamedLibrary : public Library
{
public:
    NamedLibrary (juce::String n, juce::StringArray* l = nullptr) : name (std::move (n)), log (l) {}

    // A derived destructor body runs before the base class destructor, so this entry comes before
    // those of the classes, generators and sub-libraries that Library still holds.
    ~NamedLibrary() override
    {
        if (log != nullptr)
            log->add ("~library " + name);
    }

    juce::String getLibraryName() const override    { return name; }

    Class* add (const juce::String& className, const juce::String& baseText, bool isAbstract = false)
    {
        // The library's log pointer is copied into each class, so the class can still log from its
        // destructor after this object's own members are gone. The library takes ownership and the
        // caller gets a plain pointer for later checks.
        return addClass (className, std::make_unique<LoggedClass> (baseText, isAbstract, log));
    }

private:
    juce::String name;
    juce::StringArray* log;
};

// Keeps the order of the input, so comparisons made with it check the collecting order as well as
// the contents.
juce::StringArray names (const std::vector<Class*>& classes)
{
    juce::StringArray result;

    for (auto* c : classes)
        result.add (c->getClassExpressionText());

    return result;
}

class CoreLibrary : public ::testing::Test
{
protected:
    // Must stay above the reference below: members are initialised in declaration order, and the
    // top-level library should be fetched once the model is running.
    ScopedRegistryTestModel model;
    TopLevelLibrary& topLevel = *TopLevelLibrary::getInstance();
};

//==============================================================================
TEST_F (CoreLibrary, TheZekTreeAndTheCoreRegistrations)
{
    EXPECT_EQ (topLevel.getLibraryName(), "<top-level>");

    auto* zekLibrary = topLevel.findLibrary ("Zek");
    ASSERT_NE (zekLibrary, nullptr);
    EXPECT_EQ (zekLibrary->getLibraryName(), "Zek");
    ASSERT_GE (zekLibrary->getNumSubLibraries(), 1);

    auto* core = zekLibrary->getSubLibrary (0);
    EXPECT_EQ (core->getLibraryName(), "Core");
    EXPECT_TRUE (core->isDeclared());
    EXPECT_EQ (zekLibrary->findLibraryByPath ("Core"), core);
    EXPECT_EQ (topLevel.findLibraryByPath ("Zek/Core"), core);
    EXPECT_EQ (topLevel.findLibraryByPath ("Zek"), zekLibrary);
    EXPECT_EQ (topLevel.findLibraryByPath ("Zek/Nothing"), nullptr);
    EXPECT_EQ (topLevel.findLibraryByPath ("Nothing/Core"), nullptr);
    // A path has to match to its last part. "Zek/Core" exists, but the extra "Deeper" gives null,
    // not the deepest library that was found.
    EXPECT_EQ (topLevel.findLibraryByPath ("Zek/Core/Deeper"), nullptr);
    EXPECT_EQ (core->getClass(), LibraryClass::getInstance());

    struct Row { const char* name; bool abstract; const char* base; };

    // The rows are in registration order and are compared by index. A null base marks the root
    // class, so a class added to the core library needs a row at the matching place.
    const Row rows[] = {
        { "Object",          true,  nullptr },
        { "Class",           true,  "Object" },
        { "CppClass",        true,  "Class" },
        { "Library",         true,  "Object" },
        { "ObjectSpace",     false, "Object" },
        { "ObjectConverter", true,  "Object" },
    };

    // This has to be an assertion that stops the test, since the loop below runs over the
    // library's class count and would read past the table if there were more classes than rows.
    ASSERT_EQ (core->getNumClasses(), (int) std::size (rows));

    for (int i = 0; i < core->getNumClasses(); ++i)
    {
        auto* cls = core->getClassAt (i);
        const auto& row = rows[i];
        EXPECT_EQ (cls->getClassExpressionText(), row.name);
        EXPECT_EQ (cls->isAbstract(), row.abstract) << row.name;
        EXPECT_EQ (cls->getLibrary(), core) << row.name;
        EXPECT_TRUE (cls->isDeclared()) << row.name;
        EXPECT_EQ (model.find (row.name), cls) << row.name;

        if (row.base == nullptr)
            EXPECT_EQ (cls->getDeclaredBaseClass(), nullptr);
        else if (auto* base = cls->getDeclaredBaseClass())
            EXPECT_EQ (base->getClassExpressionText(), row.base) << row.name;
        else
            ADD_FAILURE() << row.name << " has no base class";
    }

    // The typed handles must point to the same objects that the library owns, not to equal copies.
    EXPECT_EQ (ObjectClass::getInstance(), core->getClassAt (0));
    EXPECT_EQ (ClassClass::getInstance(), core->getClassAt (1));
    EXPECT_EQ (CppClassClass::getInstance(), core->getClassAt (2));
    EXPECT_EQ (LibraryClass::getInstance(), core->getClassAt (3));
    EXPECT_EQ (ObjectSpaceClass::getInstance(), core->getClassAt (4));
    EXPECT_EQ (ObjectConverterClass::getInstance(), core->getClassAt (5));

    ASSERT_EQ (core->getNumGenerators(), 2);
    EXPECT_EQ (core->getGeneratorAt (0)->getName(), "Converter");
    EXPECT_EQ (core->getGeneratorAt (1)->getName(), "OwnedPointerConverter");
    EXPECT_EQ (core->getGeneratorAt (0)->getLibrary(), core);

    // "ObjectSpace" makes spaces with a read-only "name".
    std::unique_ptr<Object> space (ObjectSpaceClass::getInstance()->createObject());
    // The cast gives null both for a failed creation and for an object of another type, so one
    // check covers the two cases.
    ASSERT_NE (dynamic_cast<ObjectSpace*> (space.get()), nullptr);
    auto* nameDeclaration = ObjectSpaceClass::getInstance()->getVariableDeclaration ("name");
    ASSERT_NE (nameDeclaration, nullptr);
    EXPECT_TRUE (nameDeclaration->isReadOnly());

    // Converter classes: abstract, derived from ObjectConverter, answering "source" and "target".
    auto* converter = model.find ("Converter({source=TestCircle, target=TestSquare})");
    ASSERT_NE (converter, nullptr) << model.lastError;
    EXPECT_TRUE (converter->isAbstract());
    EXPECT_EQ (converter->getLibrary(), core);
    EXPECT_EQ (converter->getDeclaredBaseClass(), ObjectConverterClass::getInstance());
    EXPECT_EQ (converter->getClassAttribute ("source", nullptr), TestCircleClass::getInstance());
    EXPECT_EQ (converter->getClassAttribute ("target", nullptr), TestSquareClass::getInstance());
    // An unknown class inside the parameters makes the whole expression fail, and the error names
    // the inner class, not the converter.
    EXPECT_EQ (model.find ("Converter({source=TestCircle, target=Nothing})"), nullptr);
    EXPECT_EQ (model.lastError, "Could not find class \"Nothing\"");

    auto* pointerConverter = model.find ("OwnedPointerConverter({sourcePointed=TestCircle, targetPointed=TestSquare})");
    ASSERT_NE (pointerConverter, nullptr) << model.lastError;
    EXPECT_TRUE (pointerConverter->isAbstract());
    EXPECT_EQ (pointerConverter->getClassAttribute ("sourcePointed", nullptr), TestCircleClass::getInstance());
}

TEST_F (CoreLibrary, ConcreteConvertersGetOneInstanceInTheConverterList)
{
    auto* converters = ObjectConverters::getInstance();
    ASSERT_NE (converters, nullptr);
    // Only the concrete converter class counts. The assertion also guards the access to index 0
    // below.
    ASSERT_EQ (converters->getNumInstances(), 1);

    auto* converter = dynamic_cast<TestCircleToSquare*> (converters->getInstanceAt (0));
    ASSERT_NE (converter, nullptr);
    EXPECT_EQ (converters->findInstanceByClassName ("TestCircleToSquare"), converter);
    EXPECT_EQ (converter->getSourceClass(), TestCircleClass::getInstance());
    EXPECT_EQ (converter->getTargetClass(), TestSquareClass::getInstance());
    EXPECT_FALSE (converter->isSecret());

    // Removing the library deletes the converter instance along with its class, so the converter
    // pointer must not be used after this. The list itself stays, now empty.
    topLevel.removeLibrary ("RegistryTest");
    EXPECT_EQ (converters->getNumInstances(), 0);
}

TEST_F (CoreLibrary, ABaseClassInALaterSiblingIsDeclaredInsideItsSubclass)
{
    juce::StringArray log;
    auto parent = std::make_unique<NamedLibrary> ("Parent", &log);
    auto first = std::make_unique<NamedLibrary> ("First", &log);
    auto second = std::make_unique<NamedLibrary> ("Second", &log);
    auto* derived = first->add ("Derived", "LaterBase");
    auto* base = second->add ("LaterBase", "Object");
    // The plain pointer is taken before the move, because the unique pointer is empty afterwards.
    auto* secondPointer = second.get();
    parent->addLibrary (std::move (first));
    parent->addLibrary (std::move (second));
    // Adding classes and sub-libraries to a detached parent declares nothing yet.
    EXPECT_FALSE (base->isDeclared());

    topLevel.addLibrary (std::move (parent));

    // Declaring "Derived" runs its attribute step, then needs "LaterBase" and declares that
    // completely, and only then goes on to its own variables. The base therefore appears between
    // the two steps of its subclass, although its library comes second.
    const juce::StringArray expected { "Derived attributes", "LaterBase attributes", "LaterBase variables", "Derived variables" };
    EXPECT_EQ (log, expected);
    EXPECT_TRUE (secondPointer->isDeclared());
    EXPECT_EQ (derived->getDeclaredBaseClass(), base);
    // The subclass's own attribute replaced the inherited one in place.
    EXPECT_EQ (derived->getStringAttribute ("origin", {}), "Derived");

    log.clear();
    // Needed for more than the lookups below: the model outlives the local log, so classes left in
    // place would write to a destroyed list when the model ends.
    topLevel.removeLibrary ("Parent");
    EXPECT_EQ (model.find ("Derived"), nullptr);
    EXPECT_EQ (model.find ("LaterBase"), nullptr);
}

TEST_F (CoreLibrary, CollectClassesWalksEverySubLibrary)
{
    auto tree = std::make_unique<NamedLibrary> ("Tree");
    auto branch = std::make_unique<NamedLibrary> ("Branch");
    auto leaf = std::make_unique<NamedLibrary> ("Leaf");
    tree->add ("Plant", "Object", true);
    tree->add ("Tree", "Plant");
    tree->add ("Stone", "Object");
    branch->add ("Shrub", "Plant", true);
    leaf->add ("Rose", "Shrub");
    branch->addLibrary (std::move (leaf));
    tree->addLibrary (std::move (branch));
    auto* treePointer = tree.get();
    topLevel.addLibrary (std::move (tree));

    auto* plant = model.find ("Plant");
    ASSERT_NE (plant, nullptr);

    std::vector<Class*> all, concrete;
    treePointer->collectClasses (plant, false, all);
    treePointer->collectClasses (plant, true, concrete);
    // A library's own classes come first in the order they were added, then those of its
    // sub-libraries, depth first. The base itself is included, and "Stone" is left out because it
    // derives from Object only.
    EXPECT_EQ (names (all), juce::StringArray ({ "Plant", "Tree", "Shrub", "Rose" }));
    // Abstract classes are dropped from the result but still followed: "Rose" is found through the
    // abstract "Shrub".
    EXPECT_EQ (names (concrete), juce::StringArray ({ "Tree", "Rose" }));

    // The same list is appended to, and the whole model can be searched from the top.
    std::vector<Class*> shapes;
    topLevel.collectClasses (TestShapeClass::getInstance(), true, shapes);
    topLevel.collectClasses (plant, true, shapes);
    EXPECT_EQ (names (shapes), juce::StringArray ({ "TestCircle", "TestSquare", "Tree", "Rose" }));

    std::vector<Class*> none;
    // A null base collects nothing; it doesn't mean "no filter".
    treePointer->collectClasses (nullptr, false, none);
    EXPECT_TRUE (none.empty());

    treePointer->findLibrary ("Branch")->removeLibrary ("Leaf");
    EXPECT_EQ (model.find ("Rose"), nullptr);
}

TEST_F (CoreLibrary, SingletonListsKeepOneInstancePerConcreteSubclass)
{
    // The list knows its base by name only, so it can be registered before any class called
    // "Animal" exists. It is added before the library so that it sees each declaration.
    auto list = std::make_unique<AutoDeclaredSingletons> ("Animal");
    auto* animals = list.get();
    model.registry().addSingletons (std::move (list));

    auto zoo = std::make_unique<NamedLibrary> ("Zoo");
    auto aviary = std::make_unique<NamedLibrary> ("Aviary");
    zoo->add ("Dog", "Animal");         // declared before its base: declares "Animal" first
    zoo->add ("Animal", "Object");      // named like the list's base: no instance, though concrete
    zoo->add ("Pet", "Animal", true);   // abstract: none
    zoo->add ("Cat", "Pet");
    zoo->add ("Stone", "Object");       // not an animal: none
    aviary->add ("Bird", "Animal");
    zoo->addLibrary (std::move (aviary));
    topLevel.addLibrary (std::move (zoo));

    EXPECT_EQ (animals->getNumInstances(), 3);
    // The names come back sorted, not in the order Dog, Cat, Bird in which the classes were added.
    EXPECT_EQ (animals->getInstanceNames(), juce::StringArray ({ "Bird", "Cat", "Dog" }));

    for (auto* className : { "Dog", "Cat", "Bird" })
    {
        auto* instance = animals->findInstanceByClassName (className);
        ASSERT_NE (instance, nullptr) << className;
        EXPECT_EQ (instance->getClass(), model.find (className));
        // These plain objects answer to their class name, so both lookups lead to the same
        // instance.
        EXPECT_EQ (animals->findInstanceByName (className), instance);
    }

    EXPECT_EQ (animals->findInstanceByClassName ("Animal"), nullptr);
    EXPECT_EQ (animals->findInstanceByClassName ("Pet"), nullptr);
    EXPECT_EQ (animals->findInstanceByName ("Stone"), nullptr);

    // A class declared later gets its instance; declaring it again does not make a second one.
    auto farm = std::make_unique<NamedLibrary> ("Farm");
    auto* cow = farm->add ("Cow", "Animal");
    topLevel.addLibrary (std::move (farm));
    EXPECT_EQ (animals->getNumInstances(), 4);
    // Reports an already declared class a second time; the count has to stay at four.
    model.registry().classDeclared (*cow);
    EXPECT_EQ (animals->getNumInstances(), 4);

    // Undeclared classes lose their instances.
    topLevel.removeLibrary ("Farm");
    EXPECT_EQ (animals->getNumInstances(), 3);
    EXPECT_EQ (animals->findInstanceByClassName ("Cow"), nullptr);

    // A list removed while it still holds instances deletes them with itself.
    model.registry().removeSingletons (animals);
    // The list is gone by now, so its pointer must not be used. This checks that the classes can
    // still be removed without it.
    topLevel.removeLibrary ("Zoo");
}

TEST_F (CoreLibrary, ALibraryIsTakenApartInReverseOrder)
{
    juce::StringArray log;
    auto library = std::make_unique<NamedLibrary> ("Parts", &log);
    library->add ("PartOne", "Object");
    library->add ("PartTwo", "PartOne");
    library->add ("PartThree", "Object");
    library->addClassGenerator ("GeneratorOne", std::make_unique<LoggedGenerator> (log));
    library->addClassGenerator ("GeneratorTwo", std::make_unique<LoggedGenerator> (log));
    library->addLibrary (std::make_unique<NamedLibrary> ("SubOne", &log));
    library->addLibrary (std::make_unique<NamedLibrary> ("SubTwo", &log));
    topLevel.addLibrary (std::move (library));
    // Drops the entries written while declaring, so that only destruction is compared below.
    log.clear();

    // Nothing happens for what a library does not hold.
    auto* parts = topLevel.findLibrary ("Parts");
    // "TestCircle" and "TestBox" exist, but in another library. Removal looks only at what this
    // library holds itself and must not reach across to them.
    parts->removeClass (model.find ("TestCircle"));
    parts->removeClass (nullptr);
    parts->removeClassGenerator ("TestBox");
    parts->removeLibrary ("Nothing");
    EXPECT_TRUE (log.isEmpty());
    EXPECT_NE (model.find ("TestCircle"), nullptr);
    EXPECT_NE (model.find ("TestBox(TestCircle)"), nullptr);

    topLevel.removeLibrary ("Parts");

    // After the library's own entry come sub-libraries, classes and generators, each group last
    // added first. Reversing the classes means "PartTwo" is destroyed before its base "PartOne".
    const juce::StringArray expected { "~library Parts", "~library SubTwo", "~library SubOne",
                                       "~PartThree", "~PartTwo", "~PartOne",
                                       "~generator GeneratorTwo", "~generator GeneratorOne" };
    EXPECT_EQ (log, expected);
    EXPECT_EQ (topLevel.findLibrary ("Parts"), nullptr);
    EXPECT_EQ (model.find ("PartOne"), nullptr);
    EXPECT_EQ (model.registry().findGenerator ("GeneratorOne"), nullptr);
}

TEST_F (CoreLibrary, ASubLibraryIsRemovedByItselfWhenTwoShareAName)
{
    juce::StringArray log;
    auto first = std::make_unique<NamedLibrary> ("Twin", &log);
    auto second = std::make_unique<NamedLibrary> ("Twin", &log);
    first->add ("FirstTwinClass", "Object");
    second->add ("SecondTwinClass", "Object");
    auto* firstPointer = first.get();
    auto* secondPointer = second.get();
    topLevel.addLibrary (std::move (first));
    topLevel.addLibrary (std::move (second));
    log.clear();

    // A library that is not a sub-library of this one (a grandchild, or none) is left alone.
    NamedLibrary stranger ("Twin");
    topLevel.removeSubLibrary (&stranger);
    topLevel.removeSubLibrary (nullptr);
    EXPECT_TRUE (log.isEmpty());

    topLevel.removeSubLibrary (secondPointer);
    // Only the second twin and its class are destroyed, although a lookup by name finds the first.
    EXPECT_EQ (log, juce::StringArray ({ "~library Twin", "~SecondTwinClass" }));
    EXPECT_EQ (model.find ("SecondTwinClass"), nullptr);
    EXPECT_NE (model.find ("FirstTwinClass"), nullptr);
    EXPECT_EQ (topLevel.findLibrary ("Twin"), firstPointer);
    EXPECT_TRUE (firstPointer->isDeclared());

    // Also takes the remaining logged class away while the local log still exists.
    topLevel.removeSubLibrary (firstPointer);
    EXPECT_EQ (topLevel.findLibrary ("Twin"), nullptr);
}

TEST_F (CoreLibrary, ClassHandlesBecomeNullWhenTheirLibraryDeletesThem)
{
    auto* circle = model.find ("TestCircle");
    ASSERT_NE (circle, nullptr);
    EXPECT_EQ (TestCircleClass::getInstance(), circle);

    // The class is deleted here, so the local pointer dangles from now on. The typed handle is
    // reset to null and can still be asked.
    model.library().removeClass (circle);
    EXPECT_EQ (TestCircleClass::getInstance(), nullptr);
    EXPECT_EQ (model.find ("TestCircle"), nullptr);

    topLevel.removeLibrary ("RegistryTest");
    EXPECT_EQ (TestShapeClass::getInstance(), nullptr);
    EXPECT_EQ (TestCircleToSquareClass::getInstance(), nullptr);
    // Handles of the core library are untouched, since only the test library was removed.
    EXPECT_NE (ObjectClass::getInstance(), nullptr);
}

//==============================================================================
TEST (CoreObjectModel, StartsAndStopsRepeatedly)
{
    // Several rounds show that a shutdown leaves nothing behind that would stop or spoil the next
    // start.
    for (int round = 0; round < 3; ++round)
    {
        {
            // Declared first in this scope and so destroyed last: the objects created below are
            // deleted while their classes still exist.
            ScopedRegistryTestModel model;
            auto& registry = model.registry();

            ASSERT_NE (ObjectClass::getInstance(), nullptr) << round;
            ASSERT_NE (TestCircleClass::getInstance(), nullptr) << round;

            std::unique_ptr<Object> circle (TestCircleClass::getInstance()->createObject());
            ASSERT_NE (circle, nullptr) << round;
            EXPECT_EQ (circle->getClass(), TestCircleClass::getInstance());
            EXPECT_NE (TestCircleClass::getInstance()->getDefaultObject(), nullptr);

            std::unique_ptr<Object> space (registry.findClass ("ObjectSpace")->createObject());
            EXPECT_NE (space, nullptr) << round;

            auto* box = registry.findClass ("TestBox(TestSquare)");
            ASSERT_NE (box, nullptr) << round;
            EXPECT_EQ (box->getName(), "Box of Test Squares");
            EXPECT_NE (registry.findClass ("Converter({source=TestSquare, target=TestCircle})"), nullptr);
            // Still one, because the converter class generated just above is abstract and gets no
            // instance.
            EXPECT_EQ (ObjectConverters::getInstance()->getNumInstances(), 1) << round;
        }

        // These checks use the variant that doesn't create, since a plain getInstance would make a
        // new singleton and hide whether the old one was deleted.
        EXPECT_EQ (ClassRegistry::getInstanceWithoutCreating(), nullptr);
        EXPECT_EQ (TopLevelLibrary::getInstanceWithoutCreating(), nullptr);
        EXPECT_EQ (ObjectConverters::getInstanceWithoutCreating(), nullptr);
        EXPECT_EQ (ObjectClass::getInstance(), nullptr);
        EXPECT_EQ (ObjectSpaceClass::getInstance(), nullptr);
        EXPECT_EQ (TestCircleClass::getInstance(), nullptr);
    }
}

TEST (CoreObjectModel, AConverterListAskedForBeforeStartUpIsTheOneTheCoreLibraryAdopts)
{
    // Creates the list while no model is running. Start-up then has to take over this list rather
    // than make its own, or pointers fetched early would refer to a list that no converter is
    // added to.
    auto* early = ObjectConverters::getInstance();
    ASSERT_NE (early, nullptr);

    {
        ScopedRegistryTestModel model;
        EXPECT_EQ (ObjectConverters::getInstance(), early);
        EXPECT_EQ (early->getNumInstances(), 1);
    }

    // The registry owned it and deleted it at shutdown.
    EXPECT_EQ (ObjectConverters::getInstanceWithoutCreating(), nullptr);
}

TEST (CoreObjectModel, ThreadsAskingForTheSingletonsAtOnceGetOneEach)
{
    constexpr int numThreads = 8;
    // Works as a starting gate: each thread counts down from 8 and then yields until the count is
    // 0, so the first calls to getInstance happen as close together as possible.
    std::atomic<int> waiting { numThreads };
    // Sized before the threads start, so each thread writes only its own element and needs no
    // lock.
    std::vector<ClassRegistry*> registries (numThreads, nullptr);
    std::vector<TopLevelLibrary*> topLevels (numThreads, nullptr);
    std::vector<std::thread> threads;

    for (int t = 0; t < numThreads; ++t)
    {
        // The index is captured by value because the loop changes it while threads run. Everything
        // else is captured by reference and has to live until the joins below.
        threads.emplace_back ([&, t]
        {
            --waiting;
            while (waiting > 0) std::this_thread::yield();

            registries[(size_t) t] = ClassRegistry::getInstance();
            topLevels[(size_t) t] = TopLevelLibrary::getInstance();
        });
    }

    // Joining also makes the threads' writes visible here, so the results may be read only after
    // this loop.
    for (auto& thread : threads)
        thread.join();

    ASSERT_NE (registries[0], nullptr);
    ASSERT_NE (topLevels[0], nullptr);

    for (int t = 1; t < numThreads; ++t)
    {
        EXPECT_EQ (registries[(size_t) t], registries[0]);
        EXPECT_EQ (topLevels[(size_t) t], topLevels[0]);
    }

    // No scoped model is in use here, so the singletons have to be shut down by hand, or they
    // would carry over into later tests. The collected pointers are invalid afterwards.
    shutdownObjectModel();
    EXPECT_EQ (ClassRegistry::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (TopLevelLibrary::getInstanceWithoutCreating(), nullptr);
}

} // namespace
