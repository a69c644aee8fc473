/*
 * Checks what the Container library registers, how its classes relate and what is left after its
 * removal. One table of rows drives both the registration test and the removal test, so a class
 * added to the library needs a row at the right position. Further tests cover abstract classes,
 * base classes, attributes and the names of classes generated from expressions. The removal test
 * starts and shuts down the object model itself, since it takes the library out of it.
 */
#include "ContainerTestSupport.h"

#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/StringVector.h"
#include "Zek/Container/ZekContainerLibrary.h"

namespace zek::containertest
{
namespace
{

using ContainerLibrary = ContainerModelTest;

/** A row of a library's registration table: a class with its handle, or a generator (no handle). */
struct Row
{
    const char* name;
    Class* (*handle)();
};

// Wrapping getInstance in a function lets the table ask for the handle at the moment of the check.
// A stored pointer would not do, since the handle is set while the library is registered and null
// after its removal.
template <class MetaClass>
Class* handleOf()     { return MetaClass::getInstance(); }

// The order of the rows is part of the expectation, but classes and generators are counted
// separately. OwnedVector is the third row yet generator 0, and StringVector, the fourth row, is
// class 2.
const Row containerRows[] =
{
    { "Container",              handleOf<ContainerClass> },
    { "ObjectOwnedVector",      handleOf<ObjectOwnedVectorClass> },
    { "OwnedVector",            nullptr },
    { "StringVector",           handleOf<StringVectorClass> },
    { "ObjectMap",              handleOf<ObjectMapClass> },
    { "Map",                    nullptr },
    { "NamedObjectMap",         handleOf<NamedObjectMapClass> },
    { "ObjectSelection",        handleOf<ObjectSelectionClass> },
    { "Selection",              nullptr },
    { "ObjectOption",           handleOf<ObjectOptionClass> },
    { "Option",                 nullptr },
    { "Optional",               handleOf<OptionalClass> },
};

/** Compares a library's classes and generators, each list in order, with a table. */
template <size_t N>
void expectLibraryMatches (Library& library, const Row (&rows)[N])
{
    std::vector<const Row*> classes, generators;

    // The conditional yields one of the two vectors itself, not a copy, so push_back fills the
    // right list and keeps the table's order within it.
    for (auto& row : rows)
        (row.handle != nullptr ? classes : generators).push_back (&row);

    // A fatal check, because the loop below indexes classes by the library's count.
    ASSERT_EQ (library.getNumClasses(), (int) classes.size());

    for (int i = 0; i < library.getNumClasses(); ++i)
    {
        auto* cls = library.getClassAt (i);
        EXPECT_EQ (cls->getClassExpressionText(), classes[(size_t) i]->name) << "position " << i;
        EXPECT_EQ (cls, classes[(size_t) i]->handle()) << classes[(size_t) i]->name;
        // The lookup by name must lead to the same object as the position and the handle, so all
        // three ways to the class agree.
        EXPECT_EQ (findClass (classes[(size_t) i]->name), cls) << classes[(size_t) i]->name;
        EXPECT_TRUE (cls->isDeclared()) << classes[(size_t) i]->name;
    }

    ASSERT_EQ (library.getNumGenerators(), (int) generators.size());

    for (int i = 0; i < library.getNumGenerators(); ++i)
    {
        EXPECT_EQ (library.getGeneratorAt (i)->getName(), generators[(size_t) i]->name);
        EXPECT_EQ (ClassRegistry::getInstance()->findGenerator (generators[(size_t) i]->name), library.getGeneratorAt (i));
    }
}

//==============================================================================
TEST_F (ContainerLibrary, FollowsPointerAndRegistersItsTableInOrder)
{
    auto* zek = TopLevelLibrary::getInstance()->findLibrary ("Zek");
    ASSERT_NE (zek, nullptr);
    // At least four, so that the indices 2 and 3 below exist; libraries that follow Container do
    // not disturb the test.
    ASSERT_GE (zek->getNumSubLibraries(), 4);
    EXPECT_EQ (zek->getSubLibrary (2)->getLibraryName(), "Pointer");
    EXPECT_EQ (zek->getSubLibrary (3)->getLibraryName(), "Container");
    expectLibraryMatches (*zek->getSubLibrary (3), containerRows);
}

TEST_F (ContainerLibrary, AbstractClassesBasesAndAttributes)
{
    for (auto* name : { "Container", "Optional" })
    {
        // An abstract class can be found by name, but creating an object from it gives null.
        EXPECT_TRUE (findClass (name)->isAbstract()) << name;
        EXPECT_EQ (findClass (name)->createObject(), nullptr) << name;
    }

    // StringVector is a class of its own over the generated OwnedVector(String).
    auto* stringVector = findClass ("StringVector");
    auto* generated = findClass ("OwnedVector(String)");
    ASSERT_NE (generated, nullptr);
    EXPECT_NE (stringVector, generated);
    EXPECT_EQ (stringVector->getDeclaredBaseClass(), generated);
    EXPECT_EQ (findClass ("NamedObjectMap")->getDeclaredBaseClass(), findClass ("Map({key=String,value=Object})"));

    // The fallback passed is true, so a result of false can only come from the attribute itself.
    EXPECT_EQ (findClass ("ObjectOwnedPointer")->getBooleanAttribute ("animatable", true), false);
    EXPECT_EQ (findClass ("ObjectWeakPointer")->getClassAttribute ("target", nullptr), findClass ("Object"));
    EXPECT_EQ (findClass ("ObjectSelection")->getDeclaredBaseClass(), findClass ("Container"));
    EXPECT_EQ (findClass ("ObjectOption")->findVariableIndex ("enabled"), 0);
}

TEST_F (ContainerLibrary, GeneratedClassesNameThemselvesAfterTheirParameters)
{
    // The names are read from the classes, so most expected texts follow a renamed class. The
    // Selection and Option rows spell out Gadget and therefore depend on the name of
    // ContainerTestOtherItem.
    const auto item = findClass ("ContainerTestItem")->getName();
    const auto gadget = findClass ("ContainerTestOtherItem")->getName();
    const auto text = findClass ("String")->getName();

    const struct { const char* expression; juce::String name; const char* base; } cases[] =
    {
        { "WeakPointer(ContainerTestItem)",     item + " Selector",             "ObjectWeakPointer" },
        { "OwnedPointer(ContainerTestItem)",    "Child " + item,                "ObjectOwnedPointer" },
        { "SharedPointer(ContainerTestItem)",   "Shared " + item,               "ObjectSharedPointer" },
        { "OwnedVector(ContainerTestItem)",     "List of " + item + "s",        "ObjectOwnedVector" },
        { "Map({key=String,value=ContainerTestOtherItem})", "List of " + gadget + "s per " + text, "ObjectMap" },
        { "Selection(ContainerTestOtherItem)",  "Selection of Gadgets",         "ObjectSelection" },
        { "Option(ContainerTestOtherItem)",     "Gadget (Optional)",            "ObjectOption" },
    };

    for (auto& c : cases)
    {
        auto* cls = findClass (c.expression);
        ASSERT_NE (cls, nullptr) << c.expression;
        EXPECT_EQ (cls->getName(), c.name) << c.expression;
        EXPECT_EQ (cls->getDeclaredBaseClass(), findClass (c.base)) << c.expression;
        EXPECT_FALSE (cls->isAbstract()) << c.expression;
    }

    EXPECT_EQ (findClass ("OwnedVector(ContainerTestItem)")->getClassAttribute ("target", nullptr), findClass ("ContainerTestItem"));
    EXPECT_TRUE (findClass ("OwnedPointer(ContainerTestItem)")->hasAttribute ("animatable"));
    // A map expression needs its value parameter; with name in its place no class is generated.
    EXPECT_EQ (findClass ("Map({key=String,name=ContainerTestItem})"), nullptr);
}

//==============================================================================
TEST (ContainerLibraryRemoval, EveryHandleIsNullAndEveryNameForgottenAfterRemoval)
{
    initializeObjectModel();
    auto* registry = ClassRegistry::getInstance();
    // Both generated classes are made to exist before the removal, so that finding null for them
    // later shows they were forgotten and not merely never created.
    ASSERT_NE (findClass ("Selection(Object)"), nullptr);
    ASSERT_NE (findClass ("Option(Integer)"), nullptr);

    auto* zek = TopLevelLibrary::getInstance()->findLibrary ("Zek");
    zek->removeLibrary ("Container");

    for (auto& row : containerRows)
    {
        // A class is checked through its handle and a generator through the registry, while the
        // name must be gone from the registry in both cases.
        if (row.handle != nullptr)
            EXPECT_EQ (row.handle(), nullptr) << row.name;
        else
            EXPECT_EQ (registry->findGenerator (row.name), nullptr) << row.name;

        EXPECT_FALSE (registry->hasClass (row.name)) << row.name;
    }

    EXPECT_EQ (findClass ("Selection(Object)"), nullptr);
    EXPECT_EQ (findClass ("Option(Integer)"), nullptr);

    shutdownObjectModel();

    // A fresh model registers them again.
    initializeObjectModel();
    // Comparing with the handle shows that it was set again, and to the class the new model finds
    // by name.
    EXPECT_EQ (findClass ("ObjectSelection"), ObjectSelectionClass::getInstance());
    shutdownObjectModel();

    for (auto& row : containerRows)
    {
        // Generators have no handle to look at, so only the class rows are checked after the
        // shutdown.
        if (row.handle != nullptr)
        {
            EXPECT_EQ (row.handle(), nullptr) << row.name << " after shutdown";
        }
    }
}

} // namespace
} // namespace zek::containertest
