// The Renderer library: its classes in table order with their snippets, and the renderer globals'
// declarations, start values and change flags.

#include "PalvoSDK/Graphics/PixelEncoder/EncoderVertexToFragmentAttributes.h"
#include "PalvoSDK/Graphics/Renderer/BaseGeometryAttributes.h"
#include "PalvoSDK/Graphics/Renderer/GeometryAttributes.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Graphics/Renderer/VertexToFragmentAttributes.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Core/AttributesHost.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <functional>

namespace palvo
{
namespace
{

/** The Renderer library's classes in registration order, with the include guard of each snippet. */
struct RendererLibraryRow
{
    // Serves as the lookup name, the file name of the snippet and the name of the struct inside
    // it, so all three have to agree.
    const char* name;
    const char* base;
    bool abstract;
    // Listed separately because it does not always follow from the class name: the guard of
    // GraphicsRendererGlobals is GEOMETRY_UNIFORMS_PGLSL_.
    const char* guard;
    // A function, not a stored class pointer, so each call reads the current state: the class
    // while it is registered and null once the library is removed.
    zek::Class* (*slot)();
};

// Row i is compared with class i of the library, so the rows must keep the order of
// rendererRegistrations, and a class added there needs a row here.
const RendererLibraryRow rendererLibraryRows[] =
{
    { "BaseGeometryAttributes",      "Object",       false, "BASE_GEOMETRY_ATTRIBUTES_PGLSL_",        &BaseGeometryAttributes::getStaticClass },
    { "GeometryAttributes",          "Object",       false, "GEOMETRY_ATTRIBUTES_PGLSL_",             &GeometryAttributes::getStaticClass },
    { "VertexToFragmentAttributes",  "Object",       false, "VERTEX_TO_FRAGMENT_ATTRIBUTES_PGLSL_",   &VertexToFragmentAttributes::getStaticClass },
    { "GraphicsRendererGlobals",     "Object",       false, "GEOMETRY_UNIFORMS_PGLSL_",               &GraphicsRendererGlobals::getStaticClass },
    { "Simple2dVertexShader",        "VertexShader", false, "SIMPLE_2D_VERTEX_SHADER_PGLSL_",         &Simple2dVertexShader::getStaticClass },
};

using PalvoSDKRendererLibraryTest = test::SdkObjectModelTest;

// Reaches each class by its index in the library, by name and through its static slot, and expects
// the same pointer each time. It then checks the embedded snippet against its source file.
TEST_F (PalvoSDKRendererLibraryTest, TheLibraryRegistersItsClassesInTableOrderEachWithTheSnippetBesideIt)
{
    auto* renderer = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Graphics/Renderer");
    ASSERT_NE (renderer, nullptr);
    EXPECT_EQ (renderer->getLibraryName(), "Renderer");
    // Has to stop the test on a mismatch, because the loop below runs to the library's count and
    // indexes the table with it.
    ASSERT_EQ (renderer->getNumClasses(), (int) std::size (rendererLibraryRows));

    for (int i = 0; i < renderer->getNumClasses(); ++i)
    {
        const auto& row = rendererLibraryRows[i];
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (renderer->getClassAt (i), cls);
        EXPECT_EQ (row.slot(), cls);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (row.base));
        EXPECT_EQ (cls->isAbstract(), row.abstract);
        // Creating an object must fail exactly for abstract classes. Every row is concrete at
        // present, so each create call has to return an object.
        EXPECT_EQ (create (row.name) == nullptr, row.abstract);

        // The snippet is the file of the class's name beside it, as it is, and its shader attributes
        // are the class's only ones.
        const auto origin = cls->getStringAttribute ("shaderSourceCodeOrigin", {});
        // Only the end of the path is compared, since what precedes it depends on where the
        // sources lie.
        EXPECT_TRUE (origin.endsWith ("Libraries/PalvoSDK/Graphics/Renderer/" + juce::String (row.name) + ".pglsl")) << origin;
        const auto source = cls->getStringAttribute ("shaderSourceCode", {});
        // Reads the snippet from disk at run time, so the source tree must be present at the
        // recorded path, and a snippet edited after the last build makes this fail.
        EXPECT_EQ (source, juce::File (origin).loadFileAsString());
        // The guard must be the very first text of the snippet, with nothing before it. A failure
        // prints just the first 80 characters.
        EXPECT_TRUE (source.startsWith ("#ifndef " + juce::String (row.guard) + "\n#define " + row.guard + "\n")) << source.substring (0, 80);
        // The line break after the name keeps a struct whose name merely starts the same from
        // matching; it also means that the opening brace belongs on the next line.
        EXPECT_TRUE (source.contains ("struct " + juce::String (row.name) + "\n"));
        EXPECT_EQ (cls->getAttributeNameAt (0), "shaderSourceCode");
        EXPECT_EQ (cls->getAttributeNameAt (1), "shaderSourceCodeOrigin");
    }

    // The full-frame stage hands its varyings on in the pixel encoders' struct, registered first by them.
    auto* encoder = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Graphics/PixelEncoder");
    ASSERT_NE (encoder, nullptr);
    // Class 0 is read next, so an empty library has to end the test here.
    ASSERT_GE (encoder->getNumClasses(), 1);
    EXPECT_EQ (encoder->getClassAt (0), EncoderVertexToFragmentAttributes::getStaticClass());
    EXPECT_EQ (encoder->getClassAt (0), zek::findClass ("EncoderVertexToFragmentAttributes"));
    EXPECT_TRUE (EncoderVertexToFragmentAttributes::getStaticClass()->getStringAttribute ("shaderSourceCodeOrigin", {})
                     .endsWith ("Libraries/PalvoSDK/Graphics/PixelEncoder/EncoderVertexToFragmentAttributes.pglsl"));
}

// Removes the whole "PalvoSDK" tree and checks that neither the static slots nor the lookup by
// name still lead to a class.
TEST_F (PalvoSDKRendererLibraryTest, RemovingTheLibrariesEmptiesEveryStaticClassSlot)
{
    // Called before the removal, while the classes are still registered.
    zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
    zek::TopLevelLibrary::getInstance()->removeLibrary ("PalvoSDK");

    for (auto& row : rendererLibraryRows)
    {
        EXPECT_EQ (row.slot(), nullptr) << row.name;
        EXPECT_EQ (zek::findClass (row.name), nullptr) << row.name;
    }

    // The pixel encoders are a sibling sub-library, so this shows that removing the parent reaches
    // beyond the Renderer library.
    EXPECT_EQ (EncoderVertexToFragmentAttributes::getStaticClass(), nullptr);
}

//==============================================================================
/** The globals' variables in declaration order: type, name, read-only. */
struct RendererGlobalsDeclaration
{
    // A class name for zek::findClass, compared with the declared class of the variable.
    const char* type;
    const char* name;
    bool readOnly;
};

// The order matters, because entry i is compared with variable i of the class and with the member
// order in the snippet. The tests of start values and parents walk the same table.
const RendererGlobalsDeclaration rendererGlobalsDeclarations[] =
{
    { "GammaValue", "renderingGamma", false }, { "PixelSize", "targetResolution", false },
    { "Matrix4d", "window", false }, { "Matrix4d", "projection", false }, { "Matrix4d", "view", false }, { "Matrix4d", "model", false },
    { "Boolean", "insideCamera", false },
    { "Matrix4d", "inverseWindow", true }, { "Matrix4d", "inverseView", true }, { "Matrix4d", "inverseModel", true },
    { "Matrix4d", "modelView", true }, { "Matrix4d", "inverseModelView", true },
    { "Matrix4d", "projectionWindow", true }, { "Matrix4d", "inverseProjectionWindow", true },
    { "Matrix4d", "modelViewProjectionWindow", true }, { "Matrix4d", "inverseModelViewProjectionWindow", true },
    { "PositiveInteger", "numGroups", false }, { "PositiveInteger", "currentGroup", false }, { "PositiveInteger", "numRenderingInstances", false },
};

TEST_F (PalvoSDKRendererLibraryTest, TheGlobalsDeclareTheirNineteenVariablesInTheSnippetsOrderOnlyTheGammaWithADefault)
{
    auto* cls = GraphicsRendererGlobals::getStaticClass();
    ASSERT_NE (cls, nullptr);
    // Guards the indexing below: a class with more variables than the table has rows would read
    // past its end.
    ASSERT_EQ (cls->getNumVariables(), (int) std::size (rendererGlobalsDeclarations));

    const auto snippet = cls->getStringAttribute ("shaderSourceCode", {});
    // indexOf also returns -1 for a name it does not find, so a missing first member fails the
    // "greater than" check, while one found at position 0 would pass.
    int previousPosition = -1;
    GraphicsRendererGlobals globals;

    for (int i = 0; i < cls->getNumVariables(); ++i)
    {
        const auto& expected = rendererGlobalsDeclarations[i];
        SCOPED_TRACE (expected.name);
        auto* declaration = cls->getVariableDeclarationAt (i);
        ASSERT_NE (declaration, nullptr);
        EXPECT_EQ (declaration->getName(), expected.name);
        // Without this, an unknown type name would make both sides of the next comparison null and
        // let it pass.
        ASSERT_NE (zek::findClass (expected.type), nullptr);
        EXPECT_EQ (declaration->getDeclaredClass(), zek::findClass (expected.type));
        EXPECT_EQ (declaration->isReadOnly(), expected.readOnly);
        EXPECT_EQ (declaration->hasAttribute ("default"), i == 0);
        // Looking a variable up by name and by index must lead to the same member of this object.
        EXPECT_EQ (globals.findVariable (expected.name), cls->getVariable (globals, i));

        // The shader language binds the members by name: the struct declares them in the same order.
        const auto position = snippet.indexOf (" " + juce::String (expected.name) + ";");
        // The search text is a space, the name and a semicolon, so "projection" does not match
        // inside "projectionWindow", nor "modelView" inside "inverseModelView". Each struct member
        // therefore needs a declaration of its own, ended by a semicolon.
        EXPECT_GT (position, previousPosition);
        previousPosition = position;
    }

    // The fallback of 0.0 makes a missing or unreadable default fail here.
    EXPECT_EQ (cls->getVariableDeclarationAt (0)->getRealAttribute ("default", 0.0), 2.2);
}

/** Whether a globals object's four flags are window, projection, view, model, in that order. */
using RendererGlobalsFlags = std::array<bool, 4>;

// Gathers the flags in a std::array, which compares element by element, so one check shows both
// that the right flag is set and that the other three are not.
RendererGlobalsFlags rendererGlobalsFlagsOf (const GraphicsRendererGlobals& globals)
{
    return { globals.windowChanged, globals.projectionChanged, globals.viewChanged, globals.modelChanged };
}

// Plays the renderer's part. A new object starts with every flag set, so a change could not be
// seen without clearing them first.
void rendererGlobalsClearFlags (GraphicsRendererGlobals& globals)
{
    globals.windowChanged = globals.projectionChanged = globals.viewChanged = globals.modelChanged = false;
}

void rendererGlobalsExpectStartValues (GraphicsRendererGlobals& globals)
{
    EXPECT_EQ (globals.renderingGamma.getValue(), 2.2);
    EXPECT_EQ (globals.targetResolution.width.getValue(), 0);
    EXPECT_EQ (globals.targetResolution.height.getValue(), 0);
    EXPECT_FALSE (globals.insideCamera.getValue());

    // The cast picks the 13 matrices out of the 19 variables, the nine derived ones included; for
    // the other types it gives null and they are skipped.
    for (auto& declaration : rendererGlobalsDeclarations)
        if (auto* matrix = dynamic_cast<graphics::Matrix4d*> (globals.findVariable (declaration.name)))
            EXPECT_TRUE (matrix->isIdentity()) << declaration.name;

    for (auto* counter : { &globals.numGroups, &globals.currentGroup, &globals.numRenderingInstances })
        EXPECT_EQ (counter->getValue(), 0);

    EXPECT_EQ (rendererGlobalsFlagsOf (globals), (RendererGlobalsFlags { true, true, true, true }));
}

// Checks an object from the plain constructor and one made through the meta-class, since both have
// to start with the same values.
TEST_F (PalvoSDKRendererLibraryTest, GlobalsStartWithTheGammaIdentityMatricesZeroCountersAndEveryFlagSet)
{
    {
        SCOPED_TRACE ("constructed");
        GraphicsRendererGlobals globals;
        rendererGlobalsExpectStartValues (globals);
    }
    {
        SCOPED_TRACE ("made by its class");
        auto made = create ("GraphicsRendererGlobals");
        auto* globals = dynamic_cast<GraphicsRendererGlobals*> (made.get());
        // A null pointer would be dereferenced on the next line, so this check has to end the
        // test.
        ASSERT_NE (globals, nullptr);
        rendererGlobalsExpectStartValues (*globals);
    }
}

TEST_F (PalvoSDKRendererLibraryTest, EachOfTheFourMatricesSetsOnlyItsOwnFlagAndNoOtherVariableSetsAny)
{
    // Each change writes a value made from amount, so that applying it again with another amount
    // really changes something.
    using Change = std::function<void (GraphicsRendererGlobals&, float amount)>;
    // Turns a pointer to a matrix member into a change that writes a translation. With amount 1
    // the last column becomes (1, 2, 3, 1) and with amount 2 it becomes (2, 2, 3, 1), so the
    // second call differs from the first.
    const auto setMatrix = [] (graphics::Matrix4d GraphicsRendererGlobals::* member) -> Change
    {
        // The member pointer is captured by value because the returned function is called long
        // after setMatrix has ended.
        return [member] (GraphicsRendererGlobals& g, float amount)
        {
            (g.*member).setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (amount, 2.0f, 3.0f)));
        };
    };

    struct Case
    {
        const char* change;
        Change apply;
        RendererGlobalsFlags expected;
    };

    const RendererGlobalsFlags none { false, false, false, false };
    // Every variable has a case. The extra one writes a single component of view, which must
    // travel up through the matrix and raise the same flag as replacing the whole matrix.
    const Case cases[] =
    {
        { "window",                           setMatrix (&GraphicsRendererGlobals::window),     { true, false, false, false } },
        { "projection",                       setMatrix (&GraphicsRendererGlobals::projection), { false, true, false, false } },
        { "view",                             setMatrix (&GraphicsRendererGlobals::view),       { false, false, true, false } },
        { "model",                            setMatrix (&GraphicsRendererGlobals::model),      { false, false, false, true } },
        { "one component of the view",        [] (GraphicsRendererGlobals& g, float a) { g.view.w.x.setValue (a); }, { false, false, true, false } },
        { "renderingGamma",                   [] (GraphicsRendererGlobals& g, float a) { g.renderingGamma.setValue (a); }, none },
        { "targetResolution",                 [] (GraphicsRendererGlobals& g, float a) { g.targetResolution.width.setValue ((int) a * 100); }, none },
        { "insideCamera",                     [] (GraphicsRendererGlobals& g, float a) { g.insideCamera.setValue (a > 1.5f); }, none },
        { "inverseWindow",                    setMatrix (&GraphicsRendererGlobals::inverseWindow), none },
        { "inverseView",                      setMatrix (&GraphicsRendererGlobals::inverseView), none },
        { "inverseModel",                     setMatrix (&GraphicsRendererGlobals::inverseModel), none },
        { "modelView",                        setMatrix (&GraphicsRendererGlobals::modelView), none },
        { "inverseModelView",                 setMatrix (&GraphicsRendererGlobals::inverseModelView), none },
        { "projectionWindow",                 setMatrix (&GraphicsRendererGlobals::projectionWindow), none },
        { "inverseProjectionWindow",          setMatrix (&GraphicsRendererGlobals::inverseProjectionWindow), none },
        { "modelViewProjectionWindow",        setMatrix (&GraphicsRendererGlobals::modelViewProjectionWindow), none },
        { "inverseModelViewProjectionWindow", setMatrix (&GraphicsRendererGlobals::inverseModelViewProjectionWindow), none },
        { "numGroups",                        [] (GraphicsRendererGlobals& g, float a) { g.numGroups.setValue ((int) a + 1); }, none },
        { "currentGroup",                     [] (GraphicsRendererGlobals& g, float a) { g.currentGroup.setValue ((int) a); }, none },
        { "numRenderingInstances",            [] (GraphicsRendererGlobals& g, float a) { g.numRenderingInstances.setValue ((int) a * 4); }, none },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.change);

        // Both objects are new for each case, so no value or flag is carried over from the case
        // before.
        GraphicsRendererGlobals constructed;
        auto made = create ("GraphicsRendererGlobals");
        // Establishes the real type, and that the pointer is not null, before the static_cast in
        // the loop below relies on both.
        ASSERT_NE (dynamic_cast<GraphicsRendererGlobals*> (made.get()), nullptr);

        for (auto* globals : { &constructed, static_cast<GraphicsRendererGlobals*> (made.get()) })
        {
            SCOPED_TRACE (globals == &constructed ? "constructed" : "made by its class");
            rendererGlobalsClearFlags (*globals);
            // The flags were cleared just above, so whatever is set now was raised by this one
            // change.
            c.apply (*globals, 1.0f);
            EXPECT_EQ (rendererGlobalsFlagsOf (*globals), c.expected);

            // A change never clears a flag: the renderer alone does.
            globals->windowChanged = globals->projectionChanged = globals->viewChanged = globals->modelChanged = true;
            // Uses amount 2 because repeating amount 1 would write the value already held and
            // signal nothing.
            c.apply (*globals, 2.0f);
            EXPECT_EQ (rendererGlobalsFlagsOf (*globals), (RendererGlobalsFlags { true, true, true, true }));
        }
    }

    // A matrix set to the value it holds signals nothing, so it raises no flag either.
    GraphicsRendererGlobals globals;
    rendererGlobalsClearFlags (globals);
    // A new object's model matrix is already the identity, so this writes an equal value.
    globals.model.setMatrix (glm::mat4 (1.0f));
    EXPECT_EQ (rendererGlobalsFlagsOf (globals), none);
}

// Compares two truth values for each variable, so it fails both when a listed variable lacks the
// link and when an unlisted one has it. The unlisted ones need only have a parent other than this
// object, or none.
TEST_F (PalvoSDKRendererLibraryTest, OnlyTheFourMatricesAndTheCountersHaveTheGlobalsAsParent)
{
    GraphicsRendererGlobals globals;
    // Must name the same seven variables as the loop in the GraphicsRendererGlobals constructor.
    const juce::StringArray linked { "window", "projection", "view", "model", "numGroups", "currentGroup", "numRenderingInstances" };

    for (auto& declaration : rendererGlobalsDeclarations)
    {
        auto* variable = globals.findVariable (declaration.name);
        // Stops at the first name that is not found, since its parent is read on the next line.
        ASSERT_NE (variable, nullptr) << declaration.name;
        EXPECT_EQ (variable->getParent() == &globals, linked.contains (declaration.name)) << declaration.name;
    }
}

} // namespace
} // namespace palvo
