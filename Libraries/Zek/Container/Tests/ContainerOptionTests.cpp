/*
 * Tests options: objects that pair an "enabled" flag with a value object whose class follows from
 * the option's own class name, such as Option(Integer). Objects are mostly made by looking a class
 * up by name, then cast to the concrete type so that the flag and the value can be driven
 * directly. The tests follow the value from creation through display, editability, saving, loading
 * and conversion. A repeated concern is identity: once the value object exists, its address must
 * not change, because other code may refer to it.
 */
#include "ContainerTestSupport.h"

#include "Zek/Atomic/Real.h"

namespace zek::containertest
{
namespace
{

using ContainerOption = ContainerModelTest;

/** Records the variables an answer was declared to depend on. */
struct RecordingDeclarator : public VariableDependenciesDeclarator
{
    // Plain addresses, compared by identity. They are not owned, so they can be used only while
    // the inspected object lives.
    std::vector<Object*> dependencies;
    void declareDependency (Object& variable) override   { dependencies.push_back (&variable); }
};

// Makes the holder through its registered class instead of a constructor, so the options inside
// are set up the way the object system does it. The class must already be findable by name,
// because the lookup result is used at once. The caller owns the holder, and references to its
// options end with it.
std::unique_ptr<ContainerTestOptionHolder> makeHolder()
{
    return std::unique_ptr<ContainerTestOptionHolder> (
        dynamic_cast<ContainerTestOptionHolder*> (findClass ("ContainerTestOptionHolder")->createObject()));
}

//==============================================================================
TEST_F (ContainerOption, DeclaredOptionStartsDisabledWithADefaultValueOfItsClass)
{
    auto holder = makeHolder();
    auto& option = holder->minimumSize;

    EXPECT_FALSE (option.isEnabled());
    ASSERT_NE (option.getValue(), nullptr);
    EXPECT_EQ (option.getValue()->getClass(), findClass ("PositiveReal"));
    EXPECT_EQ (option.getClass(), findClass ("Option(PositiveReal)"));
    // A disabled option shows this placeholder although a value object already exists underneath.
    EXPECT_EQ (option.toString(), "<optional>");

    // The value is a variable of the option: its change reaches the option's owner.
    EXPECT_TRUE (option.getValue()->isVariable());
    EXPECT_EQ (option.getValue()->getParent(), &option);

    // Enabled, it shows the value; an enumeration value shows its element name.
    option.enabled.setValue (true);
    EXPECT_EQ (option.toString(), option.getValue()->toString());

    auto& orientation = holder->orientation;
    orientation.enabled.setValue (true);
    // Checked first because the next line repeats the cast and uses the result directly.
    ASSERT_NE (dynamic_cast<Enumeration*> (orientation.getValue()), nullptr);
    dynamic_cast<Enumeration*> (orientation.getValue())->setValue (0);
    EXPECT_EQ (orientation.toString(), "Horizontal layout");
}

TEST_F (ContainerOption, ValueClassChosenAtRunTime)
{
    // A plain option made by its meta-class has no value until its class names one.
    std::unique_ptr<Object> created (findClass ("ObjectOption")->createObject());
    auto* option = dynamic_cast<ObjectOption*> (created.get());
    ASSERT_NE (option, nullptr);
    EXPECT_EQ (option->getValue(), nullptr);
    EXPECT_EQ (option->value.toString(), "<null>");

    // The argument is the option class, not the value class: "Option(Integer)" leads to a value of
    // class "Integer".
    option->setClass (findClass ("Option(Integer)"));
    auto* first = option->getValue();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getClass(), findClass ("Integer"));

    // A second class keeps the first value object: whatever refers to it stays valid.
    option->setClass (findClass ("Option(Real)"));
    // The value therefore stays the Integer made above, even though the class now asked for is
    // Option(Real).
    EXPECT_EQ (option->getValue(), first);

    // The holder: createIfEmpty makes the object only once.
    ObjectOptionValue holder;
    // Null means the call created the object. When an object is already there, the requested class
    // comes back instead: asking for Integer after String returns Integer, while the String object
    // stays in place.
    EXPECT_EQ (holder.createIfEmpty (findClass ("String"), nullptr), nullptr);
    ASSERT_FALSE (holder.isEmpty());
    auto* made = holder.get();
    EXPECT_EQ (holder.getValueClass(), findClass ("String"));
    EXPECT_EQ (holder.createIfEmpty (findClass ("Integer"), nullptr), findClass ("Integer"));
    EXPECT_EQ (holder.get(), made);

    // The typed option of compiled code.
    Option<Integer> typed (IntegerClass::getInstance());
    EXPECT_EQ (typed.getClass(), findClass ("Option(Integer)"));
    EXPECT_EQ (typed.getClassName(), "Option(Integer)");
    ASSERT_NE (typed.getTypedValue(), nullptr);
}

TEST_F (ContainerOption, FriendlyNamesAndVariables)
{
    // The parameter's friendly name (its declared "friendlyName" or the rule from the identifier).
    const struct { const char* expression; juce::String name; } cases[] =
    {
        { "Option(Integer)", findClass ("Integer")->getName() + " (Optional)" },
        { "Option(Boolean)", "On/off option (Optional)" },
        { "Option(ContainerTestOtherItem)", "Gadget (Optional)" },
        { "Option(ContainerTestItem)", "Container Test Item (Optional)" },
    };

    for (auto& c : cases)
    {
        auto* cls = findClass (c.expression);
        ASSERT_NE (cls, nullptr) << c.expression;
        EXPECT_EQ (cls->getName(), c.name);
        EXPECT_TRUE (cls->inheritsFrom (findClass ("ObjectOption")));
        // The order is fixed as well as the count: "enabled" is 0 and "value" is 1. Access by
        // index further down relies on the same numbering.
        EXPECT_EQ (cls->getNumVariables(), 2);
        EXPECT_EQ (cls->findVariableIndex ("enabled"), 0);
        EXPECT_EQ (cls->findVariableIndex ("value"), 1);
    }

    auto holder = makeHolder();
    auto& option = holder->minimumSize;
    EXPECT_EQ (option.getVariable (0), &option.enabled);
    // Index 1 gives the value object itself, the same pointer that getValue() returns.
    EXPECT_EQ (option.getVariable (1), option.getValue());
    EXPECT_EQ (findClass ("ObjectOption")->getVariable (option, 0), &option.enabled);

    EXPECT_TRUE (findClass ("Optional")->isAbstract());
    // Creating from an abstract class yields null, so callers of createObject have to expect it.
    EXPECT_EQ (findClass ("Optional")->createObject(), nullptr);
}

TEST_F (ContainerOption, ValueIsEditableOnlyWhileEnabled)
{
    auto holder = makeHolder();
    auto& option = holder->minimumSize;

    // The answer alone is not enough: it must also name the flag it was derived from, so that a
    // change of the flag can lead to the question being asked again.
    RecordingDeclarator declarator;
    EXPECT_FALSE (option.getValue()->isEditable (declarator));
    // Exactly one dependency is expected, and the size has to hold before element 0 is read.
    ASSERT_EQ (declarator.dependencies.size(), 1u);
    EXPECT_EQ (declarator.dependencies[0], &option.enabled);

    EXPECT_TRUE (option.enabled.isEditable());
    option.enabled.setValue (true);
    EXPECT_TRUE (option.getValue()->isEditable());

    // A group of settings: every variable but "enabled" follows it.
    std::unique_ptr<Object> created (findClass ("ContainerTestSettings")->createObject());
    auto* settings = dynamic_cast<ContainerTestSettings*> (created.get());
    ASSERT_NE (settings, nullptr);
    EXPECT_FALSE (settings->level.isEditable());
    // The flag must not depend on itself, or a disabled group could never be switched on through
    // editing.
    EXPECT_TRUE (settings->enabled.isEditable());
    settings->enabled.setValue (true);
    EXPECT_TRUE (settings->level.isEditable());
}

TEST_F (ContainerOption, SettingsGroupReadsTheOlderNameEnable)
{
    std::unique_ptr<Object> created (findClass ("ContainerTestSettings")->createObject());
    auto* settings = dynamic_cast<ContainerTestSettings*> (created.get());
    ASSERT_NE (settings, nullptr);
    // Both spellings lead to the same variable, so the older name is an alias and not a second
    // flag.
    EXPECT_EQ (settings->findVariable ("enable"), &settings->enabled);
    EXPECT_EQ (settings->findVariable ("enabled"), &settings->enabled);

    juce::String reports;
    ToStringExecutionContext context (reports);
    // Uses the older spelling on purpose: "enabled" can become true below only if loading resolves
    // "enable" through the alias. The level of 7 shows that the other variables load beside it.
    const auto state = State::readFromText (context, "{enable = true, level = 7}", "settings");
    ASSERT_NE (state, nullptr);
    EXPECT_TRUE (loadObjectFromState (*settings, context, state, false)) << reports;
    EXPECT_TRUE (settings->enabled.getValue());
    EXPECT_EQ (settings->level.getValue(), 7);
}

TEST_F (ContainerOption, ExportsEnabledAndValueAndRoundTrips)
{
    auto holder = makeHolder();
    auto& option = holder->minimumSize;
    option.enabled.setValue (true);
    // The declared class is PositiveReal, and the cast to Real works because that class derives
    // from it.
    dynamic_cast<Real*> (option.getValue())->setValue (2.5);

    const auto state = StateObjectExporter::objectToState (option, 0, false);
    ASSERT_NE (state, nullptr);
    // The option is saved as a set of named variables, so the flag travels together with the
    // value, here true and 2.5.
    EXPECT_EQ (state->getType(), State::Type::variables);
    ASSERT_NE (state->findVariableValue ("enabled"), nullptr);
    ASSERT_NE (state->findVariableValue ("value"), nullptr);
    EXPECT_TRUE (state->findVariableValue ("enabled")->getBoolean());
    EXPECT_DOUBLE_EQ (state->findVariableValue ("value")->getReal(), 2.5);

    // The value object is loaded into, never replaced.
    expectRoundTrips (*holder, [] () -> std::unique_ptr<Object> { return makeHolder(); });

    auto target = makeHolder();
    // Remembered before loading, since equal contents alone could not tell a value that was filled
    // in from one that was replaced.
    auto* valueBefore = target->minimumSize.getValue();
    juce::String reports;
    ToStringExecutionContext context (reports);
    EXPECT_TRUE (loadObjectFromState (target->minimumSize, context, state, false)) << reports;
    EXPECT_EQ (target->minimumSize.getValue(), valueBefore);
    EXPECT_TRUE (target->minimumSize.equals (option));
}

TEST_F (ContainerOption, ConvertsThroughItsValue)
{
    auto holder = makeHolder();
    // The option is left disabled here, so the conversion below shows that 4.0 is passed on
    // whatever the flag says.
    dynamic_cast<Real*> (holder->minimumSize.getValue())->setValue (4.0);

    Real target;
    EXPECT_TRUE (holder->minimumSize.isConvertibleTo (target));
    EXPECT_TRUE (holder->minimumSize.assignTo (target));
    EXPECT_DOUBLE_EQ (target.getValue(), 4.0);
}

} // namespace
} // namespace zek::containertest
