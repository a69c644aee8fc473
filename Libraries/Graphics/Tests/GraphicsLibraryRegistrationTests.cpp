/*
 * Checks what the graphics library registers and that unloading takes all of it away in the right
 * order. The first tests look classes up by name and compare them with the type library's table,
 * the abstract render target base and the two forms of Vector3d. The last one attaches a recorder
 * to the libraries and two classes, removes the library, and reads the order of deletion and the
 * state of the registry at each step from what was recorded.
 */
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"
#include "Graphics/GraphicsLibrary.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/View.h"

#include <gtest/gtest.h>

#include <map>

namespace graphics
{
namespace
{

/** Records the order in which the observed libraries and classes are deleted, and what the registry
    still held at each deletion. */
class GraphicsUnloadingRecorder : public zek::View
{
public:
    // The name is stored up front, under the object's address, so that objectDeleted() need not
    // ask an object that is already being deleted.
    void observe (zek::Object& object, const juce::String& name)
    {
        names[&object] = name;
        attach (object);
    }

    void objectDeleted (zek::Object& object) override
    {
        const auto name = names[&object];
        deleted.add (name);

        // Asks for the registry without creating one, so that a deletion late in shutdown does not
        // bring it back; no registry counts as nothing left.
        auto* registry = zek::ClassRegistry::getInstanceWithoutCreating();
        // GammaValue stands for the classes of the type library, and the Vector3d generator is
        // followed separately because it goes at a different moment.
        typeClassesLeft[name] = registry != nullptr && registry->findClass ("GammaValue") != nullptr;
        generatorLeft[name] = registry != nullptr && registry->findGenerator ("Vector3d") != nullptr;
    }

    // The addresses serve only as keys and are not followed after the deletion.
    std::map<zek::Object*, juce::String> names;
    juce::StringArray deleted;
    std::map<juce::String, bool> typeClassesLeft, generatorLeft;
};

/** The object model with the graphics library, added as the program adds it. */
class GraphicsLibraryRegistrationTest : public typetest::GraphicsTypeTest {};

//==============================================================================
TEST_F (GraphicsLibraryRegistrationTest, TypeLibraryHoldsItsTableAndTheGenerator)
{
    auto* typeLibrary = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("Graphics/Type");
    ASSERT_NE (typeLibrary, nullptr);
    // The sizes must agree before the loop, which uses one index for both the library and the
    // table.
    ASSERT_EQ (typeLibrary->getNumClasses(), (int) std::size (typetest::typeLibraryOrder));

    for (int i = 0; i < typeLibrary->getNumClasses(); ++i)
    {
        EXPECT_EQ (typeLibrary->getClassAt (i)->getClassExpressionText(), juce::String (typetest::typeLibraryOrder[i])) << i;
        // Comparing pointers shows that the registry and the library hold the same class object,
        // not just two of the same name.
        EXPECT_EQ (zek::findClass (typetest::typeLibraryOrder[i]), typeLibrary->getClassAt (i)) << typetest::typeLibraryOrder[i];
    }

    ASSERT_EQ (typeLibrary->getNumGenerators(), 1);
    EXPECT_EQ (zek::ClassRegistry::getInstance()->findGenerator ("Vector3d"), typeLibrary->getGeneratorAt (0));
}

TEST_F (GraphicsLibraryRegistrationTest, AbstractRenderTargetParametersAndTheirConcreteKinds)
{
    auto* base = zek::findClass ("RenderTargetParameters");
    ASSERT_NE (base, nullptr);
    EXPECT_TRUE (base->isAbstract());
    // An abstract class yields null instead of an object; the pointer type would release one if it
    // were made.
    EXPECT_EQ (typetest::GraphicsTypeObjectPtr (base->createObject()), nullptr);

    for (auto* name : { "ColorRenderTargetParameters", "DepthRenderTargetParameters" })
    {
        SCOPED_TRACE (name);
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr);
        ASSERT_NE (cls->getBaseClass(), nullptr);
        EXPECT_EQ (cls->getBaseClass()->getClassExpressionText(), "RenderTargetParameters");

        typetest::GraphicsTypeObjectPtr object (cls->createObject());
        ASSERT_NE (object, nullptr);
        EXPECT_EQ (object->getClass(), cls);
        // Checked through the created object's own class, so the link to the base is seen from an
        // instance as well as from the registry.
        EXPECT_TRUE (object->getClass()->inheritsFrom (base));
    }
}

TEST_F (GraphicsLibraryRegistrationTest, Vector3dIsAPlainClassAndATemplate)
{
    auto* plain = zek::findClass ("Vector3d");
    // The name with an argument reaches the class made by the generator, while the bare name finds
    // the plain class; the two must stay distinct.
    auto* generated = zek::findClass ("Vector3d(Real)");
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (generated, nullptr);
    EXPECT_NE (plain, generated);
    EXPECT_EQ (generated->getClassExpressionText(), "Vector3d(Real)");

    auto* real = zek::findClass ("RealVector3d");
    ASSERT_NE (real, nullptr);
    ASSERT_NE (real->getBaseClass(), nullptr);
    // The same pointer is expected, so RealVector3d derives from the one generated class and not
    // from a second copy.
    EXPECT_EQ (real->getBaseClass(), generated);
    EXPECT_EQ (real->getBaseClass()->getClassExpressionText(), "Vector3d(Real)");
}

TEST_F (GraphicsLibraryRegistrationTest, UnloadingRemovesTheModulesInReverseAndLeavesNoClass)
{
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    auto* graphicsLibrary = topLevel->findLibrary ("Graphics");
    ASSERT_NE (graphicsLibrary, nullptr);

    // Declared outside the library it watches, so it is still alive for each deletion it has to
    // record.
    GraphicsUnloadingRecorder recorder;

    for (int i = 0; i < graphicsLibrary->getNumSubLibraries(); ++i)
        recorder.observe (*graphicsLibrary->getSubLibrary (i), graphicsLibrary->getSubLibrary (i)->getLibraryName());

    for (auto* name : { "Vector3d", "RealVector3d" })
        recorder.observe (*zek::findClass (name), juce::String ("class ") + name);

    // Makes sure the generated class exists before unloading; otherwise finding none at the end
    // would prove nothing.
    ASSERT_NE (zek::findClass ("Vector3d(Real)"), nullptr);

    // Default objects are dropped first, while the library with their classes is still in place.
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("Graphics");

    // The modules, last first; the types stay until their own library goes.
    juce::StringArray modules;
    // The recorder also holds the two watched classes, told apart by their "class " prefix, so
    // they are left out here.
    for (auto& name : recorder.deleted)
        if (! name.startsWith ("class "))
            modules.add (name);

    EXPECT_EQ (modules.joinIntoString (" "), "OpenGL Output Context Buffer Type");

    // When each of these four was deleted, GammaValue could still be found, so no module outlived
    // the types.
    for (auto* name : { "OpenGL", "Output", "Context", "Buffer" })
        EXPECT_TRUE (recorder.typeClassesLeft[name]) << name;

    // Within "Type": RealVector3d goes, then the generator, then Vector3d.
    EXPECT_TRUE (recorder.generatorLeft["class RealVector3d"]);
    // By the time the plain class goes, the generator of the same name has already left the
    // registry.
    EXPECT_FALSE (recorder.generatorLeft["class Vector3d"]);
    EXPECT_LT (recorder.deleted.indexOf ("class RealVector3d"), recorder.deleted.indexOf ("class Vector3d"));

    for (auto* name : typetest::typeLibraryOrder)
        EXPECT_EQ (zek::findClass (name), nullptr) << name;

    // The registry itself outlives the library, so it can still be asked and must answer null.
    EXPECT_EQ (zek::ClassRegistry::getInstance()->findGenerator ("Vector3d"), nullptr);
    EXPECT_EQ (zek::findClass ("Vector3d(Real)"), nullptr);
}

} // namespace
} // namespace graphics
