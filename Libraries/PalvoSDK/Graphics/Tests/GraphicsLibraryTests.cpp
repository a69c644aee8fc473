/*
 * Tests how the Graphics library's classes, enumeration, shader snippets and sub-libraries are
 * registered and taken out again. The expected class order, bases and abstract flags stand in
 * static tables, which are compared with the live zek registry by index and by name. Other tests
 * create objects by class name to check their start values, or call methods on objects that belong
 * to no engine. The last part builds small libraries of its own: one group journals its
 * destruction to show the order of removal, and another carries malformed declaration text to show
 * what is reported and what still stands.
 */
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Bilerp2dTransform.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/BlendingModeTechnique.h"
#include "PalvoSDK/Graphics/ColorAttributesFragmentColorShader.h"
#include "PalvoSDK/Graphics/ColorFragmentOutputAttributes.h"
#include "PalvoSDK/Graphics/Colorizer3d.h"
#include "PalvoSDK/Graphics/CustomShaderDynamicVariableVector.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FragmentAttributes.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/PipeGraphicsOutput.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Graphics/UpdateShaderSourceCodeMessage.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Application/Tests/ClassSweep.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/DynamicVariableDeclarator.h"

namespace palvo
{
namespace
{

/** The Graphics library's own classes, in registration order. */
struct GraphicsLibraryRow
{
    // Key for both zek::findClass and create, so it must match the registered name to the letter.
    const char* name;
    // Looked up in the whole registry, not just in this library, so a base such as "Object" or
    // "Message" can be named although it has no row here.
    const char* base;
    // True means that creation by name must give null, false that it must give an object.
    bool abstract;
};

// Row i is compared with getClassAt (i), so a new class has to be entered at the position where it
// is registered. A base that has a row here stands above the classes derived from it, as with
// Transform2d and its two transforms.
const GraphicsLibraryRow graphicsLibraryRows[] =
{
    { "BlendingMode",                       "Enumeration",                  false },
    { "GraphicsRenderer",                   "Object",                       true },
    { "DummyGraphicsRenderer",              "GraphicsRenderer",             false },
    { "UpdateShaderSourceCodeMessage",      "Message",                      false },
    { "CustomShaderDynamicVariableVector",  "DynamicVariableVector",        false },
    { "Transform2d",                        "Element",                      true },
    { "Homogeneous2dTransform",             "Transform2d",                  false },
    { "Bilerp2dTransform",                  "Transform2d",                  false },
    { "FragmentAttributes",                 "Object",                       false },
    { "ColorFragmentOutputAttributes",      "Object",                       false },
    { "FragmentColorShader",                "Element",                      true },
    { "Colorizer3d",                        "FragmentColorShader",          true },
    { "UniformColorizer",                   "FragmentColorShader",          false },
    { "ColorAttributesFragmentColorShader", "FragmentColorShader",          false },
    { "TextureFragmentColorShader",         "FragmentColorShader",          false },
    { "PipeGraphicsOutput",                 "GraphicsOutput",               true },
    { "RasterizedPipeGraphicsOutput",       "PipeGraphicsOutput",           true },
    { "LocalPipeGraphicsOutput",            "RasterizedPipeGraphicsOutput", false },
    { "GraphicsStandardResources",          "Object",                       true },
    { "BlendingModeTechnique",              "Object",                       true },
};

// Compared by index with getSubLibrary (i), so the order counts as well as the names.
const char* const graphicsLibrarySubLibraryNames[] =
{
    "PixelDecoder", "PixelEncoder", "BlendingMode", "WrapMode", "Texture", "Geometry", "Widget", "Renderer"
};

/** The slots of the classes the Graphics library registers, read through each class. */
std::vector<std::pair<const char*, zek::Class* (*)()>> graphicsLibraryStaticClasses()
{
    // Holds the getter functions and not the pointers they return, so that a slot is read at the
    // moment of the call. The removal test relies on this: the same list gives the classes before
    // the removal and null after it.
    return {
        { "BlendingMode",                       &BlendingMode::getStaticClass },
        { "GraphicsRenderer",                   &GraphicsRenderer::getStaticClass },
        { "DummyGraphicsRenderer",              &DummyGraphicsRenderer::getStaticClass },
        { "UpdateShaderSourceCodeMessage",      &UpdateShaderSourceCodeMessage::getStaticClass },
        { "CustomShaderDynamicVariableVector",  &CustomShaderDynamicVariableVector::getStaticClass },
        { "Transform2d",                        &Transform2d::getStaticClass },
        { "Homogeneous2dTransform",             &Homogeneous2dTransform::getStaticClass },
        { "Bilerp2dTransform",                  &Bilerp2dTransform::getStaticClass },
        { "FragmentAttributes",                 &FragmentAttributes::getStaticClass },
        { "ColorFragmentOutputAttributes",      &ColorFragmentOutputAttributes::getStaticClass },
        { "FragmentColorShader",                &FragmentColorShader::getStaticClass },
        { "Colorizer3d",                        &Colorizer3d::getStaticClass },
        { "UniformColorizer",                   &UniformColorizer::getStaticClass },
        { "ColorAttributesFragmentColorShader", &ColorAttributesFragmentColorShader::getStaticClass },
        { "TextureFragmentColorShader",         &TextureFragmentColorShader::getStaticClass },
        { "PipeGraphicsOutput",                 &PipeGraphicsOutput::getStaticClass },
        { "RasterizedPipeGraphicsOutput",       &RasterizedPipeGraphicsOutput::getStaticClass },
        { "LocalPipeGraphicsOutput",            &LocalPipeGraphicsOutput::getStaticClass },
        { "GraphicsStandardResources",          &GraphicsStandardResources::getStaticClass },
        { "BlendingModeTechnique",              &BlendingModeTechnique::getStaticClass },
    };
}

using PalvoSDKGraphicsLibraryTest = test::SdkObjectModelTest;

//==============================================================================
TEST_F (PalvoSDKGraphicsLibraryTest, TheLibraryRegistersItsClassesInTableOrderThenAddsItsSubLibraries)
{
    auto* graphics = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Graphics");
    ASSERT_NE (graphics, nullptr);
    EXPECT_EQ (graphics->getLibraryName(), "Graphics");

    // Fatal on a mismatch, because the loop runs to the library's count and indexes the table with
    // it; a library with more classes than rows would read past the end of the array.
    ASSERT_EQ (graphics->getNumClasses(), (int) std::size (graphicsLibraryRows));

    for (int i = 0; i < graphics->getNumClasses(); ++i)
    {
        const auto& row = graphicsLibraryRows[i];
        // Adds the class name to the failures below, which would otherwise show pointers and flags
        // without saying which row they belong to.
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        // Compares addresses: the class at this index and the one found by name must be the same
        // object, which checks the order and the name lookup together.
        EXPECT_EQ (graphics->getClassAt (i), cls);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (row.base));
        EXPECT_EQ (cls->isAbstract(), row.abstract);
        // Creation by name refuses exactly the abstract classes.
        EXPECT_EQ (create (row.name) == nullptr, row.abstract);
    }

    // Guards the loop below in the same way as the class count does above.
    ASSERT_EQ (graphics->getNumSubLibraries(), (int) std::size (graphicsLibrarySubLibraryNames));

    for (int i = 0; i < graphics->getNumSubLibraries(); ++i)
    {
        EXPECT_EQ (graphics->getSubLibrary (i)->getLibraryName(), graphicsLibrarySubLibraryNames[i]);
        // Lookup by name and lookup by index must lead to the same library object, not just to one
        // with an equal name.
        EXPECT_EQ (graphics->findLibrary (graphicsLibrarySubLibraryNames[i]), graphics->getSubLibrary (i));
    }

    // The path is relative to the library it is asked of: first "BlendingMode" below Graphics,
    // then "Technique" below that. The count of 1 further down shows that Technique is the only
    // library nested there.
    auto* technique = graphics->findLibraryByPath ("BlendingMode/Technique");
    ASSERT_NE (technique, nullptr);
    EXPECT_EQ (technique->getLibraryName(), "Technique");
    EXPECT_EQ (graphics->findLibrary ("BlendingMode")->getNumSubLibraries(), 1);
}

// Each object is made through its registered name and then cast to its C++ type to read its
// members. The assertions before the casts are fatal, since a static_cast on a null or differently
// typed object would be undefined behaviour.
TEST_F (PalvoSDKGraphicsLibraryTest, ClassesCreatedByNameHoldTheirStartValues)
{
    auto transform = create ("Homogeneous2dTransform");
    ASSERT_NE (transform, nullptr);
    // glm::mat3 (1.0f) fills the diagonal, so the expected start value is the identity matrix.
    EXPECT_EQ (static_cast<Homogeneous2dTransform&> (*transform).matrix.getMatrix(), glm::mat3 (1.0f));

    auto renderer = create ("DummyGraphicsRenderer");
    // dynamic_cast gives null for a null object as well as for one of another type, so this one
    // check covers both before the static_cast below.
    ASSERT_NE (dynamic_cast<DummyGraphicsRenderer*> (renderer.get()), nullptr);
    EXPECT_EQ (static_cast<DummyGraphicsRenderer&> (*renderer).getRenderingGamma().getValue(), 2.2);

    auto colorizer = create ("UniformColorizer");
    ASSERT_NE (colorizer, nullptr);
    const auto& colour = static_cast<UniformColorizer&> (*colorizer).color;
    EXPECT_TRUE (colour.isBlack());
    // Alpha depends on how the object is made: 1 when created by name, 0 when constructed directly
    // in C++, as the next line shows. Code that swaps one way for the other changes the start
    // colour's opacity.
    EXPECT_EQ (colour.alpha.getValue(), 1.0);
    EXPECT_EQ (UniformColorizer().color.alpha.getValue(), 0.0);

    auto mode = create ("BlendingMode");
    ASSERT_NE (dynamic_cast<BlendingMode*> (mode.get()), nullptr);
    EXPECT_EQ (static_cast<BlendingMode&> (*mode).getValue(), BlendingMode::passThrough);
    EXPECT_EQ (static_cast<BlendingMode&> (*mode).getElementName(), "Pass Through");

    auto message = create ("UpdateShaderSourceCodeMessage");
    ASSERT_NE (dynamic_cast<UpdateShaderSourceCodeMessage*> (message.get()), nullptr);
    auto& update = static_cast<UpdateShaderSourceCodeMessage&> (*message);
    // A new message names no shader class and holds no source; both have to be set before it has
    // something to carry.
    EXPECT_EQ (update.shaderClass.getClass(), nullptr);
    EXPECT_TRUE (update.sourceCode.getValue().isEmpty());
    // Compares addresses: lookup by name must return the member itself and not a copy, so that a
    // value set through the variable is seen through the member.
    EXPECT_EQ (message->findVariable ("shaderClass"), &update.shaderClass);
    EXPECT_EQ (message->findVariable ("sourceCode"), &update.sourceCode);

    auto vector = create ("CustomShaderDynamicVariableVector");
    ASSERT_NE (dynamic_cast<CustomShaderDynamicVariableVector*> (vector.get()), nullptr);
    EXPECT_EQ (static_cast<CustomShaderDynamicVariableVector&> (*vector).size(), 0);
    // The object must report the very class held in the static slot, which ties creation by name
    // to getStaticClass.
    EXPECT_EQ (vector->getClass(), CustomShaderDynamicVariableVector::getStaticClass());

    auto output = create ("LocalPipeGraphicsOutput");
    ASSERT_NE (dynamic_cast<LocalPipeGraphicsOutput*> (output.get()), nullptr);
    auto& pipe = static_cast<LocalPipeGraphicsOutput&> (*output);
    EXPECT_EQ (output->findVariable ("bounds"), &pipe.bounds);
    EXPECT_EQ (output->findVariable ("visible"), &pipe.visible);
    // A pipe output starts hidden, with size 0 by 0 and frame number 0, until something sets its
    // bounds or gives it a frame.
    EXPECT_FALSE (pipe.visible.getValue());
    EXPECT_EQ (pipe.getSize(), std::make_pair (0, 0));
    EXPECT_EQ (pipe.getFrameNumber(), 0);
}

// Uses a pipe output constructed directly and placed under no parent. Its size follows from its
// bounds alone, while creation and drawing have to fail in an orderly way.
TEST_F (PalvoSDKGraphicsLibraryTest, APipeOutputIsAsLargeAsItsBoundsAndALooseOneFailsToCreateAndDrawsNothing)
{
    LocalPipeGraphicsOutput pipe;
    // The bounds are set without notification, so getSize must read the current values and cannot
    // depend on a change callback.
    pipe.bounds.size.width.setValue (640, zek::Notify::no);
    pipe.bounds.size.height.setValue (360, zek::Notify::no);
    EXPECT_EQ (pipe.getSize(), std::make_pair (640, 360));

    // Collects reports as text, so that the reason for the refusal can be checked along with the
    // false result.
    zek::ToStringExecutionContext context;
    EXPECT_FALSE (pipe.create (context));
    EXPECT_TRUE (context.getText().contains ("Could not initialize the pipe output")) << context.getText();

    juce::Image image (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (image);
    // The start values of -1 show that drawFrame writes to both outputs: had it returned early
    // without touching them, they would still be -1 and not 0.
    int width = -1, height = -1;
    EXPECT_EQ (pipe.drawFrame (g, 0, 0, width, height), 0);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (height, 0);
}

TEST_F (PalvoSDKGraphicsLibraryTest, TheBlendingModesAreThirtyInValueOrderAndOnlyLinearDodgeHasALabel)
{
    // The static class is held as a general class pointer; the elements can be read only through
    // the enumeration type, so the cast is checked first.
    auto* cls = dynamic_cast<zek::EnumerationClass*> (BlendingMode::getStaticClass());
    ASSERT_NE (cls, nullptr);
    ASSERT_EQ (cls->getNumElements(), 30);

    for (int i = 0; i < cls->getNumElements(); ++i)
    {
        // The value of an element equals its index, so an element put in the middle would shift
        // the values of those after it.
        EXPECT_EQ (cls->getElement (i).value, i);
        EXPECT_TRUE (cls->getElement (i).alternativeName.isEmpty());
        // Compares two conditions in one line: for linearDodge the right side is false, so its
        // labels must not be empty; for each other index it is true, so they must be.
        EXPECT_EQ (cls->getElement (i).labels.empty(), i != BlendingMode::linearDodge) << cls->getElement (i).name;
    }

    // Samples that tie the C++ constants to the registered names, from the first element on; the
    // loop above checks values but not names.
    const std::pair<int, const char*> named[] =
    {
        { BlendingMode::passThrough, "passThrough" }, { BlendingMode::replace, "replace" }, { BlendingMode::normal, "normal" },
        { BlendingMode::linearDodge, "linearDodge" }, { BlendingMode::lighterColor, "lighterColor" },
        { BlendingMode::exclusion, "exclusion" }, { BlendingMode::alpha, "alpha" },
    };

    for (auto& [value, name] : named)
        EXPECT_EQ (cls->findElementByName (name), value) << name;

    // The display name comes from the label where there is one. The name used for lookup stays
    // "linearDodge", while "Color Burn" is the readable form of an element without a label.
    EXPECT_EQ (BlendingMode (BlendingMode::linearDodge).getElementName(), "Linear Dodge (Add)");
    EXPECT_EQ (BlendingMode (BlendingMode::colorBurn).getElementName(), "Color Burn");
    EXPECT_EQ (BlendingMode().getValue(), BlendingMode::passThrough);
}

TEST_F (PalvoSDKGraphicsLibraryTest, AClassWithASnippetCarriesTheFileBesideItAsItsSourceAndOrigin)
{
    auto* cls = BlendingModeTechnique::getStaticClass();
    ASSERT_NE (cls, nullptr);

    // The empty second argument is the fallback for an absent attribute; it would fail the check
    // on the ending below.
    const auto origin = cls->getStringAttribute ("shaderSourceCodeOrigin", {});
    EXPECT_TRUE (origin.endsWith ("Libraries/PalvoSDK/Graphics/BlendingModeTechnique.pglsl")) << origin;

    // The build embeds the file as it is.
    const juce::File file (origin);
    // The test reads the snippet from disk at the origin path, so it needs the source tree to be
    // present there at run time. The check is fatal because the comparison below would otherwise
    // run against a file that is not there.
    ASSERT_TRUE (file.existsAsFile()) << origin;
    // Compares the text embedded at build time with the file as it is now, so an edit to the
    // snippet without a new build shows up here.
    EXPECT_EQ (cls->getStringAttribute ("shaderSourceCode", {}), file.loadFileAsString());
    EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCode", {}).contains ("interface BlendingModeTechnique"));

    // For this class the snippet takes the first two places. The probe class further down asks for
    // the opposite placement and gets it after its other attributes.
    EXPECT_EQ (cls->getAttributeNameAt (0), "shaderSourceCode");
    EXPECT_EQ (cls->getAttributeNameAt (1), "shaderSourceCodeOrigin");

    const auto colourShaderOrigin = FragmentColorShader::getStaticClass()->getStringAttribute ("shaderSourceCodeOrigin", {});
    EXPECT_TRUE (colourShaderOrigin.endsWith ("Graphics/FragmentColorShader.pglsl")) << colourShaderOrigin;
}

// Checks the static slots twice, before and after the removal: first they agree with the registry,
// then they are null, so no slot is left pointing at a class that has gone.
TEST_F (PalvoSDKGraphicsLibraryTest, RemovingTheLibraryEmptiesEveryStaticClassSlot)
{
    for (auto& [name, slot] : graphicsLibraryStaticClasses())
        EXPECT_EQ (slot(), zek::findClass (name)) << name;

    // The default objects are reset while their classes are still registered, and the library is
    // removed after that. The probe test at the end keeps the same order.
    zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
    zek::TopLevelLibrary::getInstance()->removeLibrary ("PalvoSDK");

    for (auto& [name, slot] : graphicsLibraryStaticClasses())
        EXPECT_EQ (slot(), nullptr) << name;

    EXPECT_EQ (zek::findClass ("BlendingMode"), nullptr);
}

//==============================================================================
/** An element with a custom shader that declares one variable per base class name it gives. */
class GraphicsLibraryCustomShaderOwner : public zek::Object,
                                         public ElementWithCustomShaderDynamicVariablesInterface
{
public:
    juce::StringArray getCustomShaderBaseClassNames() const override    { return { "FirstBase", "SecondBase" }; }

    void declareCustomShaderDynamicVariables (zek::DynamicVariableDeclarator& declarator) override
    {
        // Declares each name with the same value object, no default and no attributes, in the
        // order of the array. The names come from the method above, so the two cannot drift apart.
        for (auto& name : getCustomShaderBaseClassNames())
            declarator.declare (name, value, nullptr, {});
    }

    zek::Real value;
};

/** Keeps the identifiers declared to it, in order. */
struct GraphicsLibraryDeclaratorSpy : zek::DynamicVariableDeclarator
{
    // Keeps the identifier and ignores the value, default and attributes, so the spy shows which
    // names are declared and in what order, and nothing more.
    void declare (const juce::String& identifier, const zek::Object&, const zek::Object*,
                  const zek::DynamicVariableAttributes&) override        { identifiers.add (identifier); }

    juce::StringArray identifiers;
};

// First declares from a vector without a parent, which yields nothing, then from one two levels
// below its owner, so that the search has to climb past a plain object.
TEST_F (PalvoSDKGraphicsLibraryTest, CustomShaderVariablesAreDeclaredByTheNearestOwnerAboveTheVector)
{
    GraphicsLibraryCustomShaderOwner owner;
    zek::Real between;
    CustomShaderDynamicVariableVector vector;

    GraphicsLibraryDeclaratorSpy alone;
    vector.declareDynamicVariables (alone);
    EXPECT_TRUE (alone.identifiers.isEmpty());

    // An object in between that is no owner is passed over.
    between.setParent (&owner);
    vector.setParent (&between);
    // findOwner returns the interface side of the owner; &owner is converted to that base for the
    // comparison.
    EXPECT_EQ (vector.findOwner(), &owner);

    GraphicsLibraryDeclaratorSpy spy;
    vector.declareDynamicVariables (spy);
    EXPECT_EQ (spy.identifiers, juce::StringArray ({ "FirstBase", "SecondBase" }));
    // Detaches the vector while its parent is still alive.
    vector.setParent (nullptr);
}

// Gives the message a real class and a source text, so that its silence comes from the lack of an
// engine and not from empty fields.
TEST_F (PalvoSDKGraphicsLibraryTest, AShaderUpdateOutsideAnEngineChangesAndReportsNothing)
{
    UpdateShaderSourceCodeMessage message;
    message.shaderClass.setClass (BlendingModeTechnique::getStaticClass(), zek::Notify::no);
    message.sourceCode.setValue ("interface BlendingModeTechnique {}", zek::Notify::no);

    zek::ToStringExecutionContext context;
    message.execute (context);
    EXPECT_TRUE (context.getText().isEmpty()) << context.getText();
}

//==============================================================================
/** Library units made and dropped in a test, each writing its name to a journal as it goes. */
std::vector<juce::String> graphicsLibraryUnitJournal;

class GraphicsLibraryUnitJournalled : public zek::Library
{
public:
    explicit GraphicsLibraryUnitJournalled (juce::String n) : name (std::move (n)) {}
    // Writes on destruction, so the journal shows the order in which the libraries are really
    // destroyed and not just taken off a list.
    ~GraphicsLibraryUnitJournalled() override       { graphicsLibraryUnitJournal.push_back (name); }
    juce::String getLibraryName() const override    { return name; }

private:
    juce::String name;
};

// Each type has a default constructor that fixes its name, since the registration rows below pass
// a type and a name but no constructor arguments.
struct GraphicsLibraryUnitFirst : GraphicsLibraryUnitJournalled  { GraphicsLibraryUnitFirst() : GraphicsLibraryUnitJournalled ("First") {} };
struct GraphicsLibraryUnitSecond : GraphicsLibraryUnitJournalled { GraphicsLibraryUnitSecond() : GraphicsLibraryUnitJournalled ("Second") {} };
struct GraphicsLibraryUnitThird : GraphicsLibraryUnitJournalled  { GraphicsLibraryUnitThird() : GraphicsLibraryUnitJournalled ("Third") {} };

// The name in a row equals what the type's getLibraryName returns, so a library added by type can
// be found again by name.
const SubLibraryRegistration graphicsLibraryUnitRows[] =
{
    registerSubLibrary<GraphicsLibraryUnitFirst>  ("First"),
    registerSubLibrary<GraphicsLibraryUnitSecond> ("Second"),
    registerSubLibrary<GraphicsLibraryUnitThird>  ("Third"),
};

TEST (PalvoSDKGraphicsLibraryUnit, SubLibrariesAreAddedInTableOrderAndRemovedByNameInTheReverseOne)
{
    // The journal is shared by the whole process. The host writes "Host" when this test ends, so a
    // repeated run would otherwise begin with that entry.
    graphicsLibraryUnitJournal.clear();
    GraphicsLibraryUnitJournalled host ("Host");

    addSubLibraries (host, graphicsLibraryUnitRows);
    ASSERT_EQ (host.getNumSubLibraries(), 3);
    EXPECT_EQ (host.getSubLibrary (0)->getLibraryName(), "First");
    EXPECT_EQ (host.getSubLibrary (2)->getLibraryName(), "Third");

    removeSubLibraries (host, graphicsLibraryUnitRows);
    EXPECT_EQ (host.getNumSubLibraries(), 0);
    // Removal destroys the libraries last to first. The host is still alive here, so its own name
    // is not in the journal yet.
    EXPECT_EQ (graphicsLibraryUnitJournal, (std::vector<juce::String> { "Third", "Second", "First" }));
}

//==============================================================================
/** A class whose table has a malformed default and a malformed attribute text. */
class GraphicsLibraryProbe : public zek::Object
{
public:
    GraphicsLibraryProbe()                          { level.setParent (this); }
    zek::Real level;
};

class GraphicsLibraryProbeClass : public ShaderClassOf<GraphicsLibraryProbe, GraphicsLibraryProbeClass>
{
public:
    // Attribute texts are parsed, so a string needs quotes of its own inside the C++ literal.
    // "friendlyName" opens a quote and does not close it, and "default" opens a brace and does not
    // close it; "mainValue" and "maximum" are well formed and must come through.
    GraphicsLibraryProbeClass()
        : ShaderClassOf ({ "struct GraphicsLibraryProbe { float level; }", "/src/Libraries/PalvoSDK/Graphics/GraphicsLibraryProbe.pglsl" },
                         { "Object", false, { { "friendlyName", "\"Probe" }, { "mainValue", "\"level\"" } },
                           { ZEK_VARIABLE (GraphicsLibraryProbe, level, "Real", false,
                                           { { "default", "{level = " }, { "maximum", "2.5" } }) } },
                         ShaderSourcePlace::afterOtherAttributes)
    {
    }
};

const zek::LibraryRegistration graphicsLibraryProbeRows[] = { zek::registerClass<GraphicsLibraryProbeClass> ("GraphicsLibraryProbe") };

class GraphicsLibraryProbeLibrary : public zek::Library
{
public:
    // Registration is tied to the lifetime of the library object: the constructor registers the
    // rows and the destructor takes them out.
    GraphicsLibraryProbeLibrary()                   { addRegistrations (graphicsLibraryProbeRows); }
    ~GraphicsLibraryProbeLibrary() override         { removeRegistrations (graphicsLibraryProbeRows); }
    juce::String getLibraryName() const override    { return "GraphicsLibraryProbes"; }
};

TEST_F (PalvoSDKGraphicsLibraryTest, AMalformedDefaultIsReportedUnderItsDeclarationAndLeavesTheRestDeclared)
{
    // Set up before the library is added, because the malformed texts are reported while its class
    // is being declared.
    zek::test::DeclarationReportCollector reports;
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<GraphicsLibraryProbeLibrary>());

    auto* cls = zek::findClass ("GraphicsLibraryProbe");
    ASSERT_NE (cls, nullptr);

    const auto text = reports.getReports ("GraphicsLibraryProbe");
    EXPECT_TRUE (text.contains ("Declaration of GraphicsLibraryProbe::level::default")) << text;
    EXPECT_TRUE (text.contains ("Could not parse value \"{level = \"")) << text;
    EXPECT_TRUE (text.contains ("Declaration of GraphicsLibraryProbe::friendlyName")) << text;

    // What did not parse is left empty; the rest of the declaration stands.
    EXPECT_FALSE (cls->hasAttribute ("friendlyName"));
    EXPECT_EQ (cls->getStringAttribute ("mainValue", {}), "level");
    auto* level = cls->getVariableDeclaration ("level");
    ASSERT_NE (level, nullptr);
    EXPECT_EQ (level->getAttribute ("default"), nullptr);
    // The fallback of 0.0 differs from the declared 2.5, so the check passes only if the attribute
    // was kept.
    EXPECT_EQ (level->getRealAttribute ("maximum", 0.0), 2.5);

    // Placed after the other attributes, the snippet comes last.
    ASSERT_EQ (cls->getNumAttributes(), 3);
    // Of four attributes, the unparsable "friendlyName" drops out. "mainValue" moves up to index
    // 0, followed by the source at 1 and its origin at 2, which makes the three counted above.
    EXPECT_EQ (cls->getAttributeNameAt (0), "mainValue");
    EXPECT_EQ (cls->getAttributeNameAt (1), "shaderSourceCode");
    EXPECT_EQ (cls->getStringAttribute ("shaderSourceCode", {}), "struct GraphicsLibraryProbe { float level; }");
    EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCodeOrigin", {}).endsWith ("Graphics/GraphicsLibraryProbe.pglsl"));

    // The caller owns the object that createObject returns. Creation still works although the
    // default did not parse, and level keeps its plain value of 0.
    std::unique_ptr<zek::Object> probe (cls->createObject());
    ASSERT_NE (probe, nullptr);
    EXPECT_EQ (static_cast<GraphicsLibraryProbe&> (*probe).level.getValue(), 0.0);

    zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
    zek::TopLevelLibrary::getInstance()->removeLibrary ("GraphicsLibraryProbes");
    // Removing the library destroys it, and its destructor unregisters the probe class, which
    // empties the instance slot.
    EXPECT_EQ (GraphicsLibraryProbeClass::getInstance(), nullptr);
}

} // namespace
} // namespace palvo
