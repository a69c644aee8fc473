/*
 * Checks which module libraries the graphics library holds, in which order, and that each has it
 * as parent.
 */
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"
#include "Graphics/GraphicsLibrary.h"
#include "Zek/Application/ZekLibrary.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

/** The object model with the graphics library, added as the program adds it. */
class GraphicsLibraryTest : public typetest::GraphicsTypeTest {};

TEST_F (GraphicsLibraryTest, HoldsItsFiveModuleLibrariesTypesFirst)
{
    auto* graphicsLibrary = zek::TopLevelLibrary::getInstance()->findLibrary ("Graphics");
    ASSERT_NE (graphicsLibrary, nullptr);

    // The order is part of the contract: unloading runs it backwards, so "Type" comes first in
    // order to be removed last, after the modules listed behind it.
    const char* expected[] = { "Type", "Buffer", "Context", "Output", "OpenGL" };
    ASSERT_EQ (graphicsLibrary->getNumSubLibraries(), (int) std::size (expected));

    for (int i = 0; i < graphicsLibrary->getNumSubLibraries(); ++i)
    {
        EXPECT_EQ (graphicsLibrary->getSubLibrary (i)->getLibraryName(), juce::String (expected[i]));
        EXPECT_EQ (graphicsLibrary->getSubLibrary (i)->getParent(), graphicsLibrary);
    }
}

} // namespace
} // namespace graphics
