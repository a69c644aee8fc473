/*
 * Checks the classes of the library "Context" from registration to removal, through a fixture that
 * builds the whole object model for each test and takes it down afterwards. Two tests read the
 * registered declarations, two fill report records and look at their text or saved state, one
 * compares the memory units in declarations and live objects, and the last removes the library
 * itself and looks for leftovers. The table of class names is shared by the order test and the
 * removal test.
 */
#include "Graphics/Context/ShaderSourceCode.h"
#include "Graphics/GraphicsLibrary.h"
#include "Graphics/Type/GraphicsContextProperties.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/Tests/StateRoundTrip.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace graphics
{
namespace
{
using zek::declarationstest::ExpectedClass;
using zek::declarationstest::expectDeclaration;
using zek::declarationstest::ObjectDeleter;

/** The object model with the graphics library, added as the program adds it. */
class GraphicsContextLibraryTest : public ::testing::Test
{
protected:
    GraphicsContextLibraryTest()
    {
        // The model has to exist before a library can be added to it; the unique_ptr hands the
        // library over, so the fixture keeps no pointer to it.
        zek::initializeObjectModel().addLibrary (std::make_unique<GraphicsLibrary>());
    }

    ~GraphicsContextLibraryTest() override
    {
        // Asks without creating, so that teardown does not build a new top-level library only to
        // empty it.
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            // Default objects go first, while their classes are still registered.
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("Graphics");
        }

        // Stands outside the condition, so the model is shut down even when no top-level library
        // was found.
        zek::shutdownObjectModel();
    }

    static zek::Library* findContextLibrary()
    {
        return zek::TopLevelLibrary::getInstance()->findLibraryByPath ("Graphics/Context");
    }
};

/** The classes of the library "Context", in registration order. */
const char* const contextClassNames[] =
{
    "VertexShader", "GeometryShader", "FragmentShader", "GraphicsOutputProperties", "GraphicsCardPerformances",
    "GraphicsCardIdentifiers", "GraphicsCardProperties", "GraphicsContextProperties", "GraphicsContext", "ShaderSourceCode",
};

// The first loop accepts gaps in the order but no swapped, repeated or unlisted class. The second
// closes the gaps: every name except GraphicsContext must be found and must belong to this very
// library.
TEST_F (GraphicsContextLibraryTest, RegistersTheReportRecordsAndShaderClassesInOrder)
{
    auto* library = findContextLibrary();
    ASSERT_NE (library, nullptr);

    // Each class the library holds comes after the one before it in the registration order.
    int previous = -1;

    for (int i = 0; i < library->getNumClasses(); ++i)
    {
        const auto name = library->getClassAt (i)->getClassExpressionText();
        const auto* found = std::find_if (std::begin (contextClassNames), std::end (contextClassNames),
                                          [&name] (const char* n) { return name == n; });
        // Without this stop an unlisted name would get position 10, one past the last entry, and
        // pass the comparison below.
        ASSERT_NE (found, std::end (contextClassNames)) << name;
        const auto position = (int) (found - std::begin (contextClassNames));
        // Strictly greater, so duplicates fail too: GraphicsCardProperties at 6 followed by
        // GraphicsContextProperties at 7 passes, but the same name twice compares 6 with 6. The
        // start value -1 lets the first class stand at position 0.
        EXPECT_GT (position, previous) << name;
        previous = position;
    }

    // The graphics context's own meta-class comes with the context interface.
    for (auto* name : contextClassNames)
        if (auto* cls = zek::findClass (name); juce::String (name) != "GraphicsContext")
            EXPECT_TRUE (cls != nullptr && cls->getLibrary() == library) << name;
}

TEST_F (GraphicsContextLibraryTest, ClassesHaveTheirBasesAndVariablesInOrder)
{
    // A row holds the class name, its base, whether it is abstract, and its variables as pairs of
    // name and type. GraphicsContext has no row. A variable added to a record, or moved within it,
    // needs the same change here.
    const ExpectedClass table[] =
    {
        { "VertexShader", "Object", true, {} },
        { "GeometryShader", "Object", true, {} },
        { "FragmentShader", "Object", true, {} },
        { "GraphicsOutputProperties", "Object", false,
          { { "name", "String" }, { "activated", "Boolean" }, { "bounds", "PixelRectangle" } } },
        { "GraphicsCardPerformances", "Object", false,
          { { "gpuLoad", "Percentage" }, { "memoryControllerLoad", "Percentage" }, { "videoEngineLoad", "Percentage" },
            { "busInterfaceLoad", "Percentage" } } },
        { "GraphicsCardIdentifiers", "Object", false,
          { { "serialNumber", "String" }, { "pciIdentifier", "String" }, { "osIdentifier", "String" }, { "osIndex", "Integer" } } },
        { "GraphicsCardProperties", "Object", false,
          { { "name", "String" }, { "identifiers", "GraphicsCardIdentifiers" }, { "dedicatedMemory", "BoundedMemorySize" },
            { "sharedSystemMemory", "BoundedMemorySize" }, { "performances", "GraphicsCardPerformances" },
            { "outputs", "OwnedVector(GraphicsOutputProperties)" } } },
        { "GraphicsContextProperties", "Object", false,
          { { "graphicsCards", "OwnedVector(GraphicsCardProperties)" }, { "cardName", "String" }, { "vendorName", "String" },
            { "renderName", "String" }, { "renderVersion", "String" }, { "shadingLanguageVersion", "String" },
            { "videoRamUsage", "BoundedMemorySize" }, { "sharedRamUsage", "BoundedMemorySize" },
            { "isVendorAMD", "Boolean" }, { "isVendorNvidia", "Boolean" }, { "isVendorIntel", "Boolean" },
            { "vramSwapCount", "PositiveInteger" } } },
        { "ShaderSourceCode", "SourceCode", false, {} },
    };

    for (auto& row : table)
        expectDeclaration (row);

    auto* source = zek::findClass ("ShaderSourceCode");
    ASSERT_NE (source, nullptr);
    const auto displayed = source->getAttribute ("displayInParameters");
    ASSERT_NE (displayed, nullptr);
    // The class constructor gives this attribute as the text "false", yet it must come back as a
    // boolean; the type is therefore checked before the value is read.
    EXPECT_EQ (displayed->getType(), zek::State::Type::boolean);
    EXPECT_FALSE (displayed->getBoolean());

    std::unique_ptr<zek::Object, ObjectDeleter> code (source->createObject());
    // Creation by name must yield the C++ class itself, not merely an object of its base
    // SourceCode.
    ASSERT_NE (dynamic_cast<ShaderSourceCode*> (code.get()), nullptr);
    // ShaderSourceCode sets its class by hand in its constructor, because the text bases take
    // none; this shows that the step took effect.
    EXPECT_EQ (code->getClass(), source);
}

// The unit is checked twice, in the declarations and on the variables of a report built directly
// in C++, since the two could disagree.
TEST_F (GraphicsContextLibraryTest, MemoryFiguresOfTheReportAreInGigabytes)
{
    auto* report = zek::findClass ("GraphicsContextProperties");
    ASSERT_NE (report, nullptr);

    for (auto* name : { "videoRamUsage", "sharedRamUsage" })
    {
        auto* declaration = report->getVariableDeclaration (name);
        ASSERT_NE (declaration, nullptr) << name;
        EXPECT_EQ (declaration->getStringAttribute ("unit", {}), "Gb") << name;
    }

    GraphicsContextProperties properties;
    // Only one of the two figures is set, so the unit is seen to survive an assignment and to be
    // there without one.
    properties.videoRamUsage.setValueAndBound (1, 8);
    EXPECT_EQ (properties.videoRamUsage.getUnit(), "Gb");
    EXPECT_EQ (properties.sharedRamUsage.getUnit(), "Gb");
    EXPECT_EQ (properties.graphicsCards.getClassName(), "OwnedVector(GraphicsCardProperties)");
    // Compares pointers: the vector must carry the same class object that a lookup by its full
    // name returns.
    EXPECT_EQ (properties.graphicsCards.getClass(), zek::findClass ("OwnedVector(GraphicsCardProperties)"));
}

// Five values share four lines, as the render name and version are printed together. An unset
// value leaves its label in place, hence the two spaces before "version:" in the empty report.
TEST_F (GraphicsContextLibraryTest, ReportPrintsItsFourLines)
{
    GraphicsContextProperties properties;
    EXPECT_EQ (properties.toString(),
               "Graphics Card name: \nOpenGL vendor: \nOpenGL render:  version: \nOpenGL shading language version: \n");

    properties.cardName.set ("Card A");
    properties.vendorName.set ("Vendor");
    properties.renderName.set ("Renderer 5");
    properties.renderVersion.set ("3.3.0");
    properties.shadingLanguageVersion.set ("3.30");
    EXPECT_EQ (properties.toString(),
               "Graphics Card name: Card A\nOpenGL vendor: Vendor\nOpenGL render: Renderer 5 version: 3.3.0\n"
               "OpenGL shading language version: 3.30\n");
}

// Neighbouring values differ on purpose, such as 0.25 and 0.75 for two loads or 3, 16 and 5, 12
// for the memory figures, so values exchanged on the way would show.
TEST_F (GraphicsContextLibraryTest, FilledReportComesBackFromItsState)
{
    GraphicsContextProperties properties;
    properties.cardName.set ("Card B");
    properties.renderVersion.set ("4.6");
    properties.videoRamUsage.setValueAndBound (3, 16);
    properties.isVendorNvidia.setValue (true);
    properties.vramSwapCount.setValue (2);

    auto* card = new GraphicsCardProperties();
    card->name.set ("Card B");
    card->identifiers.pciIdentifier.set ("PCI\\VEN_10DE");
    card->identifiers.osIndex.setValue (1);
    card->dedicatedMemory.setValueAndBound (5, 12);
    card->performances.gpuLoad.setValue (0.25);
    card->performances.busInterfaceLoad.setValue (0.75);

    auto* output = new GraphicsOutputProperties();
    output->name.set ("DP-1");
    output->activated.setValue (true);
    output->bounds.size.width.setValue (1920);
    // The tree is closed from the inside out: the finished output goes into the card, then the
    // card into the report.
    card->outputs.append (output, false);
    properties.graphicsCards.append (card, false);

    // The lambda supplies an empty report, so nothing filled in above can reach the second object
    // except through the state.
    zek::test::expectRoundTrips (properties, [] { return std::unique_ptr<zek::Object> (new GraphicsContextProperties()); });
}

// The fixture's destructor repeats the reset and removal done here, so both calls must tolerate a
// library that is already gone.
TEST_F (GraphicsContextLibraryTest, UnloadingClearsTheClassesAndTheirPointers)
{
    EXPECT_NE (GraphicsContextPropertiesClass::getInstance(), nullptr);
    EXPECT_NE (ShaderSourceCodeClass::getInstance(), nullptr);

    {
        // Made while the library is loaded, a record carries its class from its constructor on.
        GraphicsCardProperties card;
        // The inner block ends the card's life before its class is removed below.
        EXPECT_EQ (card.getClass(), GraphicsCardPropertiesClass::getInstance());
    }

    auto* topLevel = zek::TopLevelLibrary::getInstance();
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("Graphics");

    for (auto* name : contextClassNames)
        EXPECT_EQ (zek::findClass (name), nullptr) << name;

    // Lookup by name and these static pointers are separate routes to a class, and both must be
    // cleared. ShaderSourceCode's constructor, for one, passes a non-null pointer straight to
    // setClass, so a stale one would give new objects a dead class.
    EXPECT_EQ (GraphicsOutputPropertiesClass::getInstance(), nullptr);
    EXPECT_EQ (GraphicsCardPerformancesClass::getInstance(), nullptr);
    EXPECT_EQ (GraphicsCardIdentifiersClass::getInstance(), nullptr);
    EXPECT_EQ (GraphicsCardPropertiesClass::getInstance(), nullptr);
    EXPECT_EQ (GraphicsContextPropertiesClass::getInstance(), nullptr);
    EXPECT_EQ (ShaderSourceCodeClass::getInstance(), nullptr);
}

} // namespace
} // namespace graphics
