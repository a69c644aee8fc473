/*
 * Checks the graphics context's place in the object model. The fixture's base supplies the loaded
 * libraries, and the tests look classes up in them by name. They cover the order of registration,
 * the clearing of the class pointer when the module library goes, and an instance made from the
 * inert implementation.
 */
#include "Graphics/Buffer/Tests/GraphicsObjectModelTest.h"
#include "Graphics/Context/NativeGraphicsContextManager.h"
#include "Graphics/Context/Tests/InertGraphicsContext.h"

#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace graphics
{
namespace
{

class GraphicsContextClassTest : public test::GraphicsObjectModelTest {};

TEST_F (GraphicsContextClassTest, ContextLibraryRegistersTheAbstractGraphicsContextBeforeTheShaderSource)
{
    zek::declarationstest::expectDeclaration ({ "GraphicsContext", "Object", true, {} });
    EXPECT_NE (GraphicsContextClass::getInstance(), nullptr);

    auto* context = zek::TopLevelLibrary::getInstance()->findLibrary ("Graphics")->findLibrary ("Context");
    ASSERT_NE (context, nullptr);
    juce::StringArray names;

    for (int i = 0; i < context->getNumClasses(); ++i)
        names.add (context->getClassAt (i)->getClassExpressionText());

    const auto index = names.indexOf ("GraphicsContext");
    // indexOf gives -1 for a missing name and 0 for the first one, so this single check covers
    // both and keeps index - 1 a valid position below.
    ASSERT_GT (index, 0);
    EXPECT_EQ (names[index - 1], "GraphicsContextProperties");
    EXPECT_EQ (names[index + 1], "ShaderSourceCode");
}

TEST_F (GraphicsContextClassTest, UnloadingTheContextLibraryClearsItsClassPointer)
{
    // Only the inner library is removed and "Graphics" stays, so both checks see the effect of
    // this one removal.
    zek::TopLevelLibrary::getInstance()->findLibrary ("Graphics")->removeLibrary ("Context");
    EXPECT_EQ (GraphicsContextClass::getInstance(), nullptr);
    EXPECT_FALSE (zek::hasClass ("GraphicsContext"));
}

TEST_F (GraphicsContextClassTest, AnImplementationIsAGraphicsContextObject)
{
    // Every operation is pure: a class that defines them all can be made, and is an object of the
    // model (it starts its frames at 0).
    test::InertGraphicsContext context;
    zek::Object& asObject = context;
    EXPECT_EQ (dynamic_cast<GraphicsContext*> (&asObject), &context);
    EXPECT_EQ (context.getCurrentFrame(), 0);
    EXPECT_EQ (context.getNativeContextManager(), nullptr);
    static_assert (std::is_abstract_v<GraphicsContext>);
    static_assert (std::is_abstract_v<NativeGraphicsContextManager>);
}

} // namespace
} // namespace graphics
