/*
 * Checks that the pointer library registers its classes and generators in a fixed order, and that
 * removing it leaves nothing behind. Both tests walk the same table, in which a null handle marks
 * a generator. The first looks at a running object model; the second starts and stops the model
 * itself, because it must also see the handles before the model exists.
 */
#include "Zek/Atomic/Tests/AtomicTestSupport.h"

#include "Zek/Pointer/ObjectNativeHandle.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSharedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Pointer/ZekPointerLibrary.h"

namespace zek::atomictest
{
namespace
{

using PointerLibrary = AtomicModelTest;

/** The library's table in registration order: classes with their handles, generators without. */
const Row pointerRows[] =
{
    { "ObjectWeakPointerBase",  handleOf<ObjectWeakPointerBaseClass> },
    { "ObjectWeakPointer",      handleOf<ObjectWeakPointerClass> },
    { "WeakPointer",            nullptr },
    { "ObjectOwnedPointer",     handleOf<ObjectOwnedPointerClass> },
    { "OwnedPointer",           nullptr },
    { "ObjectSharedPointer",    handleOf<ObjectSharedPointerClass> },
    { "SharedPointer",          nullptr },
    { "NativeHandle",           handleOf<NativeHandleClass> },
};

TEST_F (PointerLibrary, FollowsAtomicAndRegistersItsTableInOrder)
{
    auto* zek = TopLevelLibrary::getInstance()->findLibrary ("Zek");
    ASSERT_NE (zek, nullptr);
    // A lower bound, so further libraries may follow; the assertion also guards the access to
    // index 2 below.
    ASSERT_GE (zek->getNumSubLibraries(), 3);
    EXPECT_EQ (zek->getSubLibrary (1)->getLibraryName(), "Atomic");
    auto* library = zek->getSubLibrary (2);
    EXPECT_EQ (library->getLibraryName(), "Pointer");

    // The library lists classes and generators separately, so each kind has its own index. For
    // example, WeakPointer in the third row is generator 0, and ObjectOwnedPointer after it is
    // class 2.
    int classIndex = 0, generatorIndex = 0;

    for (auto& row : pointerRows)
    {
        if (row.handle != nullptr)
        {
            ASSERT_LT (classIndex, library->getNumClasses()) << row.name;
            auto* cls = library->getClassAt (classIndex++);
            EXPECT_EQ (cls->getClassExpressionText(), row.name);
            // The handle must return the very class object that is registered, not merely one of
            // the same name.
            EXPECT_EQ (cls, row.handle()) << row.name;
            EXPECT_TRUE (cls->isDeclared()) << row.name;
        }
        else
        {
            ASSERT_LT (generatorIndex, library->getNumGenerators()) << row.name;
            auto* generator = library->getGeneratorAt (generatorIndex++);
            EXPECT_EQ (generator->getName(), row.name);
            EXPECT_EQ (ClassRegistry::getInstance()->findGenerator (row.name), generator);
        }
    }

    // The loop has counted 5 classes and 3 generators. Equality here catches an entry the library
    // registers but the table lacks.
    EXPECT_EQ (library->getNumClasses(), classIndex);
    EXPECT_EQ (library->getNumGenerators(), generatorIndex);

    // The default passed is true, so a false result shows that the attribute is really set on the
    // class.
    EXPECT_FALSE (findClass ("ObjectSharedPointer")->getBooleanAttribute ("animatable", true));
    EXPECT_EQ (findClass ("ObjectWeakPointer")->getDeclaredBaseClass(), findClass ("ObjectWeakPointerBase"));
}

// A plain TEST without a fixture, since the model must not be running when the first loop reads
// the handles.
TEST (PointerLibraryRemoval, EveryHandleIsNullAndEveryNameForgottenAfterRemoval)
{
    for (auto& row : pointerRows)
    {
        if (row.handle != nullptr)
        {
            EXPECT_EQ (row.handle(), nullptr) << row.name << " before the library exists";
        }
    }

    initializeObjectModel();
    auto* registry = ClassRegistry::getInstance();
    // The lookup brings a generated class into being, so the removal has one to clear away as
    // well.
    ASSERT_NE (findClass ("WeakPointer(Integer)"), nullptr);

    auto* zek = TopLevelLibrary::getInstance()->findLibrary ("Zek");
    // The containers use the weak pointers (selections), so they go first, as on shutdown.
    zek->removeLibrary ("Container");
    zek->removeLibrary ("Pointer");

    for (auto& row : pointerRows)
    {
        if (row.handle != nullptr)
            EXPECT_EQ (row.handle(), nullptr) << row.name;
        else
            EXPECT_EQ (registry->findGenerator (row.name), nullptr) << row.name;

        EXPECT_FALSE (registry->hasClass (row.name)) << row.name;
    }

    // With its generator gone, the name can neither be found nor generated again.
    EXPECT_EQ (findClass ("WeakPointer(Integer)"), nullptr);
    shutdownObjectModel();
}

} // namespace
} // namespace zek::atomictest
