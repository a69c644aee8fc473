#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Core/StackBasedValueWidget.h"

namespace flox::test
{
namespace
{

/** Stands in for the number editor, which this library will hold, and a subclass of it. */
class StandInNumberEditor : public LegacyWidget {};
class StandInNumberEditorSubclass : public StandInNumberEditor {};

class StandInNumberEditorClass : public zek::CppClassOf<StandInNumberEditor, StandInNumberEditorClass>
{
public:
    StandInNumberEditorClass() : CppClassOf ({ "LegacyWidget", false }) {}
};

class StandInNumberEditorSubclassClass : public zek::CppClassOf<StandInNumberEditorSubclass, StandInNumberEditorSubclassClass>
{
public:
    StandInNumberEditorSubclassClass() : CppClassOf ({ "NumberDefaultWidget", false }) {}
};

class StandInEditorsLibrary : public zek::Library
{
public:
    StandInEditorsLibrary()
    {
        // Registered only if the name is still free; otherwise the class already there serves as
        // the parent that the subclass below names.
        if (zek::findClass ("NumberDefaultWidget") == nullptr)
            addClass<StandInNumberEditorClass> ("NumberDefaultWidget");

        addClass<StandInNumberEditorSubclassClass> ("StandInNumberEditorSubclass");
    }

    juce::String getLibraryName() const override    { return "StackStretchingTests"; }
};

class StackStretchingTest : public FloxModelTest
{
protected:
    StackStretchingTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<StandInEditorsLibrary>());
    }

    ~StackStretchingTest() override
    {
        // Does not create the top-level library just to remove from it; the name must equal what
        // getLibraryName() returns.
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            topLevel->removeLibrary ("StackStretchingTests");
    }
};

TEST_F (StackStretchingTest, TheValueWidgetLibraryLetsItsNumericEditorsStretchInStacks)
{
    ASSERT_NE (stretchesInValueWidgetStack.get(), nullptr) << "installed with the library \"Flox\"";

    const struct { const char* className; bool stretches; } cases[] = {
        { "NumberDefaultWidget",         true },
        { "StandInNumberEditorSubclass", true },
        { "LegacyWidget",                false },
        { "LabelStringWidget",           false },
    };

    for (const auto& c : cases)
    {
        auto* cls = zek::findClass (c.className);
        ASSERT_NE (cls, nullptr) << c.className;
        // The fallback is the opposite of the expected answer, so a missing hook fails every row:
        // for "LegacyWidget" it would give true where false is expected.
        EXPECT_EQ (stretchesInValueWidgetStack.callOr (! c.stretches, cls), c.stretches) << c.className;
    }

    EXPECT_FALSE (stretchesInValueWidgetStack.callOr (true, nullptr));
}

} // namespace
} // namespace flox::test
