/*
 * Checks that the graphics library puts the classes of its "Type" part into the object model's
 * registry in a fixed order and takes them out again cleanly. The first test walks the registered
 * names against typeLibraryOrder and compares registry lookups with the static meta-class
 * pointers. The second attaches a recorder to each meta-class, removes the whole "Graphics"
 * library and reads back the order of deletion, the registry and the pointers. Both work on the
 * object model that the fixture builds for each test.
 */
#include "GraphicsTypeTestSupport.h"

#include "Graphics/Type/BlendingFactor.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/GammaValue.h"
#include "Graphics/Type/PixelFormat.h"
#include "Graphics/Type/TextureWrapMode.h"
#include "Graphics/Type/WindingOrder.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/View.h"

namespace graphics::typetest
{
namespace
{

/** Records, as each meta-class is deleted, its name and whether it had left the registry. */
class ClassRemovalRecorder : public zek::View
{
public:
    // Must run while the class is still alive: the deletion callback gets only a zek::Object, so
    // the name is stored here under the object's address and looked up later.
    void observe (zek::Class& cls)
    {
        names[&cls] = cls.getClassExpressionText();
        attach (cls);
    }

    void objectDeleted (zek::Object& object) override
    {
        const auto name = names[&object];
        removed.add (name);

        // The lookup happens inside the callback, so it shows whether the class had left the
        // registry before its deletion was announced, not merely by the end of the removal.
        if (zek::findClass (name) != nullptr)
            stillRegistered.add (name);
    }

    std::map<zek::Object*, juce::String> names;
    juce::StringArray removed, stillRegistered;
};

/** The names of the classes the library "Type" registered, in its order. */
juce::StringArray getTypeLibraryClassNames()
{
    juce::StringArray names;

    if (auto* typeLibrary = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("Graphics/Type"))
        for (int i = 0; i < typeLibrary->getNumClasses(); ++i)
            names.add (typeLibrary->getClassAt (i)->getClassExpressionText());

    return names;
}

using GraphicsTypeLibraryTest = GraphicsTypeTest;

//==============================================================================
TEST_F (GraphicsTypeLibraryTest, RegistersItsClassesInTheTableOrder)
{
    const auto registered = getTypeLibraryClassNames();
    ASSERT_FALSE (registered.isEmpty());

    // Every registered class has its place in the table, and they come in the table's order.
    int lastPosition = -1;

    for (auto& name : registered)
    {
        // A name missing from the table gives the end position, which equals the table's size, so
        // the ASSERT_LT below catches it.
        const auto position = (int) (std::find_if (std::begin (typeLibraryOrder), std::end (typeLibraryOrder),
                                                   [&name] (const char* n) { return name == n; })
                                     - std::begin (typeLibraryOrder));
        ASSERT_LT (position, (int) std::size (typeLibraryOrder)) << name << " is not in the table";
        // Strictly greater, so a class registered twice fails too. Gaps pass: a table entry that
        // is not registered goes unnoticed here.
        EXPECT_GT (position, lastPosition) << name << " comes too early";
        lastPosition = position;

        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr) << name;
        EXPECT_EQ (cls->getClassExpressionText(), name);
    }

    // The meta-class pointers are the registered classes.
    EXPECT_EQ (zek::findClass ("GammaValue"), GammaValueClass::getInstance());
    EXPECT_EQ (zek::findClass ("CubeFace"), CubeFaceClass::getInstance());
    EXPECT_EQ (zek::findClass ("PixelFormat"), PixelFormatClass::getInstance());
    EXPECT_EQ (zek::findClass ("BlendingFactor"), BlendingFactorClass::getInstance());
    EXPECT_EQ (registered[0], "GammaValue");
}

TEST_F (GraphicsTypeLibraryTest, RemovesItsClassesInReverseAndClearsTheirPointers)
{
    // The names are copied before the removal, because afterwards the library can no longer be
    // asked for them.
    auto registered = getTypeLibraryClassNames();
    ASSERT_FALSE (registered.isEmpty());

    ClassRemovalRecorder recorder;

    for (auto& name : registered)
        recorder.observe (*zek::findClass (name));

    // Shows that the pointer was set beforehand, so that the null checks at the end prove a
    // change.
    EXPECT_NE (WindingOrderClass::getInstance(), nullptr);

    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // Default objects are reset before their classes go, in the same order as in the fixture's
    // destructor, which makes both calls again after this test.
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("Graphics");

    juce::StringArray reversed;
    for (int i = registered.size(); --i >= 0;)
        reversed.add (registered[i]);

    // Comparing the joined names checks order and completeness at once: a class whose deletion was
    // never announced would be missing from the left side.
    EXPECT_EQ (recorder.removed.joinIntoString (" "), reversed.joinIntoString (" "));
    EXPECT_TRUE (recorder.stillRegistered.isEmpty()) << recorder.stillRegistered.joinIntoString (" ");

    for (auto& name : typeLibraryOrder)
        EXPECT_EQ (zek::findClass (name), nullptr) << name;

    for (auto* pointer : std::initializer_list<zek::Class*> {
             GammaValueClass::getInstance(), PixelColorSpaceClass::getInstance(), PixelSubSamplingClass::getInstance(),
             PixelCompressionClass::getInstance(), PixelFormatClass::getInstance(), TextureWrapModeClass::getInstance(),
             CubeFaceClass::getInstance(), WindingOrderClass::getInstance(), BlendingFactorClass::getInstance() })
        EXPECT_EQ (pointer, nullptr);
}

} // namespace
} // namespace graphics::typetest
