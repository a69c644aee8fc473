/*
 * Checks the configuration classes of the graphics library: their declarations, the defaults of
 * new instances, what the editor shows, and how a card choice finds its card. Instances are mostly
 * created by class name, since that route applies the declared defaults, while plain construction
 * leaves the constructor's values. The card tests use a small host object that owns a window
 * configuration and a report of cards; a choice climbs its parents to that host and reads the
 * report there. The fixture sets up the object model for each test and takes it down afterwards.
 */
#include "Graphics/GraphicsLibrary.h"
#include "Graphics/Type/GraphicsCardChoice.h"
#include "Graphics/Type/GraphicsCardPropertiesHost.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"
#include "Graphics/Type/GraphicsWindowConfiguration.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace graphics
{
namespace
{
using zek::declarationstest::ExpectedClass;
using zek::declarationstest::expectDeclaration;
using zek::declarationstest::ObjectDeleter;

// Owns an object made by createObject, which hands out a raw pointer that the caller has to
// delete.
template <class T>
using CreatedObject = std::unique_ptr<T, ObjectDeleter>;

/** A new instance of the class registered under name, as the configuration files and editors make it. */
template <class T>
CreatedObject<T> createByName (const char* name)
{
    // EXPECT is used throughout because gtest's ASSERT macros work only in functions returning
    // void. A failure therefore runs on and ends in a null result, which the callers check with
    // ASSERT_NE before using it.
    auto* cls = zek::findClass (name);
    EXPECT_NE (cls, nullptr) << name;
    auto* object = cls != nullptr ? cls->createObject() : nullptr;
    // Null when the class was not found, but also when it creates an object of some other type.
    auto* typed = dynamic_cast<T*> (object);
    EXPECT_NE (typed, nullptr) << name;

    // After a failed cast the returned pointer holds nothing, so the object has to be deleted
    // here. If nothing was created, deleting null does nothing.
    if (typed == nullptr)
        delete object;

    return CreatedObject<T> (typed);
}

/** The object model with the graphics library, added as the program adds it. */
class GraphicsConfigurationTest : public ::testing::Test
{
protected:
    GraphicsConfigurationTest()
    {
        zek::initializeObjectModel().addLibrary (std::make_unique<GraphicsLibrary>());
    }

    ~GraphicsConfigurationTest() override
    {
        // Asks without creating, so that teardown does not bring a new model to life just to clean
        // it up. Default objects go first, then the library with their classes, then the model
        // itself.
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("Graphics");
        }

        zek::shutdownObjectModel();
    }
};

//==============================================================================
TEST_F (GraphicsConfigurationTest, ConfigurationClassesHaveTheirBasesAndVariablesInOrder)
{
    // The variables are listed in order with the inherited ones first: GraphicsDeviceParameters
    // repeats the four of GraphicDeviceContextParameters before its own nine. A variable added to
    // the base class therefore has to be added to both rows.
    const ExpectedClass table[] =
    {
        { "MultiSamplingQuality", "StrictlyPositiveInteger", false, {} },
        { "GraphicsCardChoice", "ConfigurableString", false, {} },
        { "GraphicDeviceContextParameters", "Object", false,
          { { "debugContext", "Boolean" }, { "compatibiltyProfile", "Boolean" }, { "forwardCompatibleProfile", "Boolean" },
            { "multiGPUStrategy", "MultiGPUStrategy" } } },
        { "GraphicsDeviceParameters", "GraphicDeviceContextParameters", false,
          { { "debugContext", "Boolean" }, { "compatibiltyProfile", "Boolean" }, { "forwardCompatibleProfile", "Boolean" },
            { "multiGPUStrategy", "MultiGPUStrategy" }, { "multiSampling", "MultiSamplingQuality" },
            { "colorDepthBits", "PositiveInteger" }, { "alphaDepthBits", "PositiveInteger" },
            { "depthBufferBits", "PositiveInteger" }, { "floatingPoint", "Boolean" }, { "swapExchange", "Boolean" },
            { "graphicsAdapterIndex", "PositiveInteger" }, { "outputIndex", "PositiveInteger" }, { "fullScreen", "Boolean" } } },
        { "GraphicsWindowConfiguration", "NameableObject", false,
          { { "name", "String" }, { "graphicsCard", "GraphicsCardChoice" },
            { "verticalSynchronization", "VerticalSynchronizationInterval" }, { "bounds", "PixelRectangle" },
            { "enableOutput", "Boolean" }, { "restoreOutputAtBoot", "Boolean" },
            { "graphicsDeviceParameters", "GraphicsDeviceParameters" }, { "ejectMouseCursor", "Boolean" },
            { "topMost", "Boolean" }, { "parentWindow", "NativeHandle" } } },
        { "GraphicsContextConfiguration", "Object", false,
          { { "customOffscreenContextPoolSize", "Option(PositiveInteger)" },
            { "maxAgeOfUnusedReusableObjectInFrames", "PositiveInteger" }, { "minimumAvailableVideoMemory", "Percentage" },
            { "useShaderCache", "Boolean" }, { "inlineShaderChoices", "Boolean" }, { "shaderConstantFolding", "Boolean" },
            { "useDirectGmaOrGpuDirect", "Boolean" }, { "enforceOSEnvironment", "Boolean" } } },
    };

    for (auto& row : table)
        expectDeclaration (row);

    auto* quality = zek::findClass ("MultiSamplingQuality");
    // The fallback 0 is not the expected value, so a missing attribute fails the check. The
    // fallback true below serves the same purpose.
    EXPECT_EQ (quality->getIntegerAttribute (nullptr, "maximum", 0), 64);

    auto* choice = zek::findClass ("GraphicsCardChoice");
    EXPECT_FALSE (choice->getBooleanAttribute (nullptr, "editableText", true));
}

// Follows the declared defaults through the window configuration and into the objects nested in
// it.
TEST_F (GraphicsConfigurationTest, NewWindowConfigurationTakesItsDeclaredDefaults)
{
    const auto window = createByName<GraphicsWindowConfiguration> ("GraphicsWindowConfiguration");
    ASSERT_NE (window, nullptr);

    // Declared defaults that differ from what the constructor gives.
    EXPECT_TRUE (window->restoreOutputAtBoot.getValue());
    // Together with restoreOutputAtBoot and the 1 by 1 size, this shows that the declarations were
    // applied: the constructor alone gives false, false and 0, as the end of this test checks.
    EXPECT_TRUE (window->ejectMouseCursor.getValue());
    EXPECT_EQ (window->bounds.size.width.getValue(), 1);
    EXPECT_EQ (window->bounds.size.height.getValue(), 1);
    EXPECT_EQ (window->bounds.position.x.getValue(), 0);
    EXPECT_EQ (window->bounds.position.y.getValue(), 0);

    EXPECT_TRUE (window->topMost.getValue());
    EXPECT_FALSE (window->enableOutput.getValue());
    EXPECT_EQ (window->verticalSynchronization.getValue(), VerticalSynchronizationInterval::active);
    EXPECT_EQ (window->parentWindow.getHandle(), nullptr);

    // The empty card choice reads "OS default".
    EXPECT_TRUE (window->graphicsCard.get().isEmpty());
    auto* cardClass = window->graphicsCard.getClass();
    ASSERT_NE (cardClass, nullptr);
    EXPECT_EQ (cardClass, zek::findClass ("GraphicsCardChoice"));
    // The stored text stays empty and only its display changes. The attribute is looked up with
    // the variable's declaration as well as its class, and the empty fallback cannot pass for it.
    EXPECT_EQ (cardClass->getStringAttribute (window->graphicsCard.getDeclaration(), "textWhenEmpty", {}), "OS default");

    // The nested parameters are part of the window object, so creating the window has to give them
    // their class and defaults too.
    auto& device = window->graphicsDeviceParameters;
    EXPECT_EQ (device.getClass(), zek::findClass ("GraphicsDeviceParameters"));
    EXPECT_EQ (device.multiSampling.getValue(), 1);
    EXPECT_EQ (device.colorDepthBits.getValue(), 8);
    EXPECT_EQ (device.alphaDepthBits.getValue(), 0);
    EXPECT_EQ (device.depthBufferBits.getValue(), 16);
    EXPECT_FALSE (device.floatingPoint.getValue());
    EXPECT_TRUE (device.swapExchange.getValue());
    EXPECT_FALSE (device.debugContext.getValue());
    EXPECT_FALSE (device.compatibiltyProfile.getValue());
    EXPECT_TRUE (device.forwardCompatibleProfile.getValue());
    EXPECT_EQ (device.multiGPUStrategy.getValue(), MultiGPUStrategy::single);

    // A configuration made by its owner in code starts from the constructor's values instead.
    const GraphicsWindowConfiguration constructed;
    // These variables were checked above with the opposite outcome. Code that constructs a
    // configuration itself has to set them if it wants the declared values.
    EXPECT_FALSE (constructed.restoreOutputAtBoot.getValue());
    EXPECT_FALSE (constructed.ejectMouseCursor.getValue());
    EXPECT_EQ (constructed.bounds.size.width.getValue(), 0);
}

// Separates two properties: the bounds are visible but not editable, while other settings are not
// shown at all.
TEST_F (GraphicsConfigurationTest, WindowEditorShowsBoundsReadOnlyAndHidesTheHiddenSettings)
{
    const auto window = createByName<GraphicsWindowConfiguration> ("GraphicsWindowConfiguration");
    ASSERT_NE (window, nullptr);

    EXPECT_FALSE (window->bounds.isEditable());
    EXPECT_FALSE (window->bounds.size.width.isEditable());   // nothing inside the rectangle either
    EXPECT_TRUE (window->bounds.isVisible());

    // The variables have different classes, so the list type is given explicitly. They show that
    // the lock on the bounds does not spread to their neighbours, nor into the nested device
    // parameters.
    for (auto* editable : std::initializer_list<zek::Object*> { &window->name, &window->graphicsCard, &window->enableOutput,
                                                               &window->topMost, &window->graphicsDeviceParameters.colorDepthBits })
        EXPECT_TRUE (editable->isEditable()) << window->indexOfVariable (*editable);

    EXPECT_FALSE (window->parentWindow.isVisible());
    // Hidden and read-only are separate states, and this variable has both.
    EXPECT_TRUE (window->parentWindow.isReadOnly());

    // Three variables are hidden one by one, not the whole group: the colour depth and the GPU
    // strategy beside them stay visible.
    auto& device = window->graphicsDeviceParameters;
    EXPECT_FALSE (device.graphicsAdapterIndex.isVisible());
    EXPECT_FALSE (device.outputIndex.isVisible());
    EXPECT_FALSE (device.fullScreen.isVisible());
    EXPECT_TRUE (device.colorDepthBits.isVisible());
    EXPECT_TRUE (device.multiGPUStrategy.isVisible());
}

TEST_F (GraphicsConfigurationTest, NewContextConfigurationTakesItsDeclaredDefaults)
{
    const auto configuration = createByName<GraphicsContextConfiguration> ("GraphicsContextConfiguration");
    ASSERT_NE (configuration, nullptr);

    // The option starts switched off but already holds a value object of its declared type, so the
    // type can be checked without enabling it.
    EXPECT_FALSE (configuration->customOffscreenContextPoolSize.isEnabled());
    auto* poolSize = configuration->customOffscreenContextPoolSize.getTypedValue();
    ASSERT_NE (poolSize, nullptr);
    EXPECT_EQ (poolSize->getClass(), zek::findClass ("PositiveInteger"));

    EXPECT_EQ (configuration->maxAgeOfUnusedReusableObjectInFrames.getValue(), 10);
    EXPECT_DOUBLE_EQ (configuration->minimumAvailableVideoMemory.getValue(), 0.1);
    EXPECT_DOUBLE_EQ (configuration->minimumAvailableVideoMemory.getMaximum(), 0.5);

    // All five are Booleans, so one loop covers them; the index in the message tells which one
    // failed.
    for (auto* flag : { &configuration->useShaderCache, &configuration->inlineShaderChoices,
                        &configuration->shaderConstantFolding, &configuration->useDirectGmaOrGpuDirect,
                        &configuration->enforceOSEnvironment })
        EXPECT_TRUE (flag->getValue()) << configuration->indexOfVariable (*flag);
}

TEST_F (GraphicsConfigurationTest, NewMultiSamplingQualityHoldsOneAndIsBoundedBy64)
{
    const auto quality = createByName<MultiSamplingQuality> ("MultiSamplingQuality");
    ASSERT_NE (quality, nullptr);
    EXPECT_EQ (quality->getValue(), 1);
    EXPECT_DOUBLE_EQ (quality->getMinimum(), 1.0);
    EXPECT_DOUBLE_EQ (quality->getMaximum(), 64.0);

    // A value beyond the bound is pulled back to it instead of being refused: 100 becomes 64.
    quality->setConstrainedValue (100.0);
    EXPECT_EQ (quality->getValue(), 64);
}

//==============================================================================
/** What the engine is to a window configuration: the owner of the context report and the
    configuration that the card choices below it read. */
class CardHost : public zek::Object, public GraphicsCardPropertiesHost
{
public:
    // The parent links are what the lookup runs on: a card choice reaches its window
    // configuration, and from there this host.
    CardHost()
    {
        window.setParent (this);
        configuration.setParent (this);
        properties.setParent (this);
    }

    // Both getters return the members themselves, so a change a test makes to them is what a card
    // choice reads on its next call.
    GraphicsContextConfiguration& getGraphicsContextConfiguration() override    { return configuration; }
    GraphicsContextProperties& getGraphicsContextProperties() override          { return properties; }

    /** Appends a card with that name and system index, and one output per activation flag given. */
    void addCard (const juce::String& name, int osIndex, std::initializer_list<bool> outputs = {})
    {
        // The card is filled completely before it is appended, so it enters the report with its
        // name, index and outputs in place.
        auto* card = new GraphicsCardProperties();
        card->name.set (name);
        card->identifiers.osIndex.setValue (osIndex);

        // Without flags the card gets no outputs at all, which is a different case from one output
        // that is inactive.
        for (auto activated : outputs)
        {
            auto* output = new GraphicsOutputProperties();
            output->activated.setValue (activated);
            card->outputs.append (output, false);
        }

        properties.graphicsCards.append (card, false);
    }

    GraphicsWindowConfiguration window;
    GraphicsContextConfiguration configuration;
    GraphicsContextProperties properties;
};

// Every question has a defined answer without a host: no choices, null, -1 or false.
TEST_F (GraphicsConfigurationTest, CardChoiceOutsideAHostFindsNothing)
{
    // Alone, and inside a window configuration that no host holds.
    GraphicsCardChoice alone ("Any Card");
    GraphicsWindowConfiguration window;
    window.graphicsCard.set ("Any Card");

    for (auto* choice : { &alone, &window.graphicsCard })
    {
        // The array starts filled to show that getChoices empties it even when it has nothing to
        // put in.
        juce::StringArray choices ("left over");
        choice->getChoices (choices);
        EXPECT_TRUE (choices.isEmpty());
        EXPECT_EQ (choice->findHost(), nullptr);
        EXPECT_EQ (choice->getGraphicsCard(), nullptr);
        EXPECT_EQ (choice->getGraphicsCardOSIndex(), -1);
        EXPECT_FALSE (choice->hasActivatedOutput());
        // The setting itself is on by default, so this false comes from the missing host and not
        // from a configuration.
        EXPECT_FALSE (choice->isOSEnvironmentEnforced());
    }
}

// Sets up a report with a doubled name, a card without outputs and a card without a name, then
// changes the choice's text and the report in turn.
TEST_F (GraphicsConfigurationTest, CardChoiceLooksTheCardUpInItsHostsReport)
{
    CardHost host;
    // The indices 3, 5, 7 and 9 differ from the list positions 0 to 3, so returning a position by
    // mistake would be noticed.
    host.addCard ("Card A", 3, { false, true });
    host.addCard ("Card B", 5);
    host.addCard ("Card A", 7, { false });
    // An empty choice looked up by name would match this card and report 9 with an active output;
    // the last row below expects -1.
    host.addCard ("", 9, { true });

    auto& choice = host.window.graphicsCard;
    EXPECT_EQ (choice.findHost(), &host);

    juce::StringArray choices ("left over");
    choice.getChoices (choices);
    // The choices are the names in report order, with the repeated and the empty one kept, and the
    // old content gone.
    EXPECT_EQ (choices, juce::StringArray ({ "Card A", "Card B", "Card A", "" }));

    struct Case { const char* text; int osIndex; bool activatedOutput; };
    // One active output is enough: the first "Card A" has an inactive and an active one and
    // answers true.
    const Case cases[] =
    {
        { "Card A", 3, true },      // the first of two cards named alike
        { "Card B", 5, false },     // a card without outputs
        { "card a", -1, false },    // names compare exactly
        { "Card C", -1, false },    // no such card
        { "", -1, false },          // the system's default, even with a card whose name is empty
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        choice.set (c.text);
        EXPECT_EQ (choice.getGraphicsCardOSIndex(), c.osIndex);
        EXPECT_EQ (choice.hasActivatedOutput(), c.activatedOutput);
        // A card is returned exactly when the index is not negative, so -1 stands for no card.
        EXPECT_EQ (choice.getGraphicsCard() != nullptr, c.osIndex >= 0);
    }

    // The name is passed in, so the choice's own text, left empty by the last row, plays no part.
    EXPECT_EQ (choice.findGraphicsCard ("Card A"), host.properties.graphicsCards.getTypedElement (0));

    // Without the first card, the other of that name answers: its only output is inactive.
    host.properties.graphicsCards.removeAt (0, false);
    // The text has to be set again after the loop. The lookup then works on the report as it is
    // now and finds the card with index 7, not a remembered one.
    choice.set ("Card A");
    EXPECT_EQ (choice.getGraphicsCardOSIndex(), 7);
    EXPECT_FALSE (choice.hasActivatedOutput());

    // Inside a host the answer comes from the host's configuration, on by default, and is read
    // again at each call, as the change below shows.
    EXPECT_TRUE (choice.isOSEnvironmentEnforced());
    host.configuration.enforceOSEnvironment.setValue (false);
    EXPECT_FALSE (choice.isOSEnvironmentEnforced());
}

} // namespace
} // namespace graphics
