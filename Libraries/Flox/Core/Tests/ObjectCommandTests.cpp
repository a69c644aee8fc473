#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/ObjectCommand.h"

namespace flox::test
{
namespace
{
//==============================================================================
/** Two Boolean switches, one of them declared read-only. */
struct Switches : zek::Object
{
    Switches()
    {
        free.setParent (this);
        fixed.setParent (this);
    }

    zek::Boolean free, fixed;
};

class SwitchesClass : public zek::CppClassOf<Switches, SwitchesClass>
{
public:
    SwitchesClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (Switches, free, "Boolean", false),
                                                           ZEK_VARIABLE (Switches, fixed, "Boolean", true) } }) {}
};

class SwitchesLibrary : public zek::Library
{
public:
    SwitchesLibrary()               { addRegistrations (rows); }
    ~SwitchesLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "SwitchesTest"; }

private:
    static constexpr zek::LibraryRegistration rows[] = { zek::registerClass<SwitchesClass> ("Switches") };
};

/** Flips its Boolean target and counts its runs. */
struct FlipCommand : Command<zek::Boolean>
{
    using Command::Command;

    bool runsWithoutEditableTarget() override   { return showsOnly; }

    bool execute() override
    {
        ++runs;

        if (auto* target = getTypedTarget())
            target->setValue (! target->getValue());

        return true;
    }

    bool showsOnly = false;
    int runs = 0;
};

class ObjectCommandTest : public FloxModelTest
{
protected:
    ObjectCommandTest()             { zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<SwitchesLibrary>()); }
    ~ObjectCommandTest() override
    {
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("SwitchesTest");
    }
};

TEST_F (ObjectCommandTest, RunsOnlyWhenEnabledAndItsTargetIsEditableUnlessItNeedsNoEditableTarget)
{
    Switches switches;
    zek::Object* none = nullptr;

    struct Row { const char* name; zek::Object* target; bool enabled; bool showsOnly; bool runs; };

    const Row rows[] =
    {
        { "editable",                 &switches.free,  true,  false, true },
        { "disabled",                 &switches.free,  false, false, false },
        { "read-only",                &switches.fixed, true,  false, false },
        { "no target",                none,            true,  false, false },
        { "read-only, shows only",    &switches.fixed, true,  true,  true },
        { "no target, shows only",    none,            true,  true,  true },
        { "disabled, shows only",     &switches.fixed, false, true,  false },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        FlipCommand command (dynamic_cast<zek::Boolean*> (row.target));
        command.enabled.setValue (row.enabled);
        command.showsOnly = row.showsOnly;

        EXPECT_EQ (command.getTarget(), row.target);
        EXPECT_EQ (command.canExecute(), row.runs);
        EXPECT_EQ (command.executeIfPossible(), row.runs);
        EXPECT_EQ (command.runs, row.runs ? 1 : 0);
    }

    // The run went to the typed target.
    FlipCommand flip (&switches.free);
    const bool before = switches.free.getValue();
    EXPECT_EQ (flip.getTypedTarget(), &switches.free);
    EXPECT_TRUE (flip.executeIfPossible());
    EXPECT_NE (switches.free.getValue(), before);
}

} // namespace
} // namespace flox::test
