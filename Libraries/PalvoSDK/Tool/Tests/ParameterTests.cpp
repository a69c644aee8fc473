/*
 * Checks how a parameter gets its value object from its generated class and how that value reaches
 * its targets. Cases that follow a value start with addParameter, which puts the parameter in the
 * fixture's bank, then call installHolder to load the bank. After that a value, a new target or
 * applyNow takes effect only when runFrame is called, so each step sets something, runs a frame
 * and reads the holder. Cases about class, drawing or loading from text need no frame, and create
 * the parameter straight from its class and own it themselves.
 */
#include "PalvoSDK/Tool/Tests/ParameterTestSupport.h"
#include "PalvoSDK/Type/Tests/RecordingGraphicsRenderer.h"
#include "Graphics/Type/Vector3d.h"
#include "Zek/Core/State.h"

namespace palvo::parametertest
{
namespace
{

class PalvoSDKParameterTest : public ParameterTest {};

TEST_F (PalvoSDKParameterTest, ThePlainClassIsAbstractAndAGeneratedOneHoldsItsValueClass)
{
    auto* plain = zek::findClass ("Parameter");
    ASSERT_NE (plain, nullptr);
    EXPECT_TRUE (plain->isAbstract());
    EXPECT_EQ (plain->createObject(), nullptr);

    // Inherited declarations take the lowest indices, so counting from getNumInheritedVariables
    // leaves only what Parameter itself declares. The joined text also pins their order.
    juce::StringArray own;

    for (int i = plain->getNumInheritedVariables(); i < plain->getNumVariables(); ++i)
        own.add (plain->getVariableDeclarationAt (i)->getName());

    EXPECT_EQ (own.joinIntoString (" "), "modifiers targets applyNow expose");
    EXPECT_TRUE (plain->getBooleanAttribute (plain->getVariableDeclaration ("applyNow"), "advanced", false));

    struct Case { const char* className; const char* valueClass; };
    const Case cases[] = { { "Parameter(Percentage)", "Percentage" }, { "Parameter(Boolean)", "Boolean" }, { "Parameter(Color)", "Color" } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        auto* cls = zek::findClass (c.className);
        ASSERT_NE (cls, nullptr);
        EXPECT_FALSE (cls->isAbstract());
        EXPECT_EQ (cls->getBaseClass(), plain);
        EXPECT_EQ (cls->getStringAttribute (nullptr, "mainValue", {}), "value");

        // createObject hands over ownership. The cast pointer only borrows, so it must not be used
        // after made is gone.
        std::unique_ptr<zek::Object> made (cls->createObject());
        auto* parameter = dynamic_cast<Parameter*> (made.get());
        ASSERT_NE (parameter, nullptr);
        ASSERT_NE (parameter->getValue(), nullptr);
        EXPECT_EQ (parameter->getValue()->getClass(), zek::findClass (c.valueClass));
        // The variable found by name and getValue must be one object. Otherwise an edit through
        // the variable would not be the value that the targets get.
        EXPECT_EQ (parameter->findVariable ("value"), parameter->getValue());
        EXPECT_EQ (parameter->getValue()->getParent(), parameter);
        EXPECT_EQ (parameter->getExposedObject(), parameter->getValue());
        EXPECT_TRUE (parameter->expose.getValue());

        // A later class keeps the value object.
        auto* held = parameter->getValue();
        parameter->setClass (cls);
        // Compared by address: a replaced value would leave dangling whatever still points to the
        // old one.
        EXPECT_EQ (parameter->getValue(), held);
    }
}

TEST_F (PalvoSDKParameterTest, A3dVectorValueIsDrawnAsOnePointInTheColourLabel)
{
    std::unique_ptr<zek::Object> made (zek::findClass ("Parameter(Vector3d)")->createObject());
    auto* parameter = dynamic_cast<Parameter*> (made.get());
    ASSERT_NE (parameter, nullptr);
    auto* vector = dynamic_cast<graphics::Vector3d*> (parameter->getValue());
    ASSERT_NE (vector, nullptr);
    // 0.1 has no exact single precision form, which is why the expected text is built from 0.1f,
    // while -2 and 3.5 convert exactly.
    vector->setComponents (0.1, -2.0, 3.5);

    // Drawn through the helpers interface its element shares with the media values.
    BuiltinHelpersRenderer& helpers = *parameter;
    mediatest::RecordingRenderer renderer;

    // The flag alone decides here: with false not even the blend state is touched.
    helpers.renderBuiltinHelpers (renderer, false);
    EXPECT_TRUE (renderer.calls.isEmpty());

    // An unset (black) label draws in white; the components go to single precision.
    helpers.renderBuiltinHelpers (renderer, true);
    EXPECT_EQ (renderer.calls.joinIntoString ("\n"), "blend 2\ncolour 1 1 1 1\npoint " + juce::String (0.1f) + " -2 3.5 5\nend\npop blend");

    // Cleared so that index 1 is the colour of the next drawing; index 0 is its blend line.
    renderer.calls.clear();
    parameter->colorLabel.setRGB (1.0, 0.5, 0.0);
    helpers.renderBuiltinHelpers (renderer, true);
    EXPECT_EQ (renderer.calls[1], "colour 1 0.5 0 1");

    // A renderer that draws no helpers gets no point and no end.
    renderer.calls.clear();
    renderer.accept = false;
    helpers.renderBuiltinHelpers (renderer, true);
    // The blend that was set is still popped when the renderer refuses the points, so the
    // renderer's state stays balanced. The colour is the label set above.
    EXPECT_EQ (renderer.calls.joinIntoString ("\n"), "blend 2\ncolour 1 0.5 0 1\npop blend");

    // Other values draw nothing.
    std::unique_ptr<zek::Object> percentage (zek::findClass ("Parameter(Percentage)")->createObject());
    renderer.calls.clear();
    renderer.accept = true;
    dynamic_cast<Parameter&> (*percentage).renderBuiltinHelpers (renderer, true);
    EXPECT_TRUE (renderer.calls.isEmpty());
}

// Follows one value through loading, applyNow, repeated changes and changes of target, in that
// order; later expectations build on the values left by earlier steps.
TEST_F (PalvoSDKParameterTest, AChangedValueReachesItsTargetsOnceAtTheNextFrame)
{
    ASSERT_TRUE (pluginLoaded);
    auto* parameter = addParameter ("Percentage", &holder->level);
    ASSERT_NE (parameter, nullptr);
    ASSERT_EQ (parameter->targets.getNumElements(), 1);
    EXPECT_TRUE (parameter->hasTarget (holder->level));
    EXPECT_FALSE (parameter->hasTarget (holder->other));

    // Not loaded yet: a change marks nothing, and the first frames send nothing.
    setValue (*parameter, 0.25);
    // Runs one frame itself, so with the runFrame below two frames pass, and level still holds 0.0
    // although the parameter holds 0.25.
    installHolder();
    ASSERT_TRUE (parameter->isLoaded());
    runFrame();
    EXPECT_DOUBLE_EQ (holder->level.getValue(), 0.0);

    // applyNow sends even an unchanged value.
    parameter->applyNow.trig();
    // The trigger only requests the send; level stays at 0.0 until the frame.
    EXPECT_DOUBLE_EQ (holder->level.getValue(), 0.0);
    runFrame();
    EXPECT_DOUBLE_EQ (holder->level.getValue(), 0.25);

    // Two changes before a frame: the last value goes, once.
    const auto changesBefore = holder->level.getNumChanges();
    setValue (*parameter, 0.5);
    setValue (*parameter, 0.75);
    runFrame();
    EXPECT_DOUBLE_EQ (holder->level.getValue(), 0.75);
    EXPECT_EQ (holder->level.getNumChanges(), changesBefore + 1);
    // A frame without a new change sends nothing, so the count stays where it was.
    runFrame();
    EXPECT_EQ (holder->level.getNumChanges(), changesBefore + 1);

    // A new target is served at the next frame; a removed one no more.
    parameter->addTarget (holder->other);
    // The value has not changed since the last send, so it is the new target itself that brings
    // 0.75 to other.
    runFrame();
    EXPECT_DOUBLE_EQ (holder->other.getValue(), 0.75);
    parameter->removeTarget (holder->level);
    EXPECT_FALSE (parameter->hasTarget (holder->level));
    setValue (*parameter, 0.125);
    runFrame();
    // Only other follows to 0.125; level keeps the 0.75 it got before it was removed.
    EXPECT_DOUBLE_EQ (holder->other.getValue(), 0.125);
    EXPECT_DOUBLE_EQ (holder->level.getValue(), 0.75);
}

TEST_F (PalvoSDKParameterTest, AConstantModifierSetsWhatTheTargetsGet)
{
    ASSERT_TRUE (pluginLoaded);
    auto* parameter = addParameter ("Percentage", &holder->level);
    // addConstant stores a clone, so the modifier does not depend on this local object.
    zek::Percentage half (0.5);
    auto* constant = addConstant (*parameter, half);
    ASSERT_NE (constant, nullptr);
    installHolder();

    // The parameter keeps 0.9 as its own value while the target gets the constant 0.5. The later
    // step relies on this, as 0.9 comes back once the modifier is inactive.
    setValue (*parameter, 0.9);
    runFrame();
    EXPECT_DOUBLE_EQ (holder->level.getValue(), 0.5);

    // An inactive modifier acts as none.
    constant->activation.setValue (zek::ActivationState::inactive);
    // The parameter's value is unchanged, so the send is requested explicitly.
    parameter->applyNow.trig();
    runFrame();
    EXPECT_DOUBLE_EQ (holder->level.getValue(), 0.9);
}

// Names are worked out on request from the current targets and modifiers, so the holder is never
// installed and no frame runs.
TEST_F (PalvoSDKParameterTest, TheDefaultNameTellsTheActiveTargetsAndTheConstant)
{
    ASSERT_TRUE (pluginLoaded);
    auto* parameter = addParameter ("Percentage");
    const auto disconnected = "<Disconnected " + zek::findClass ("Percentage")->getName() + ">";
    EXPECT_EQ (parameter->getName(), disconnected);

    auto* target = parameter->addTarget (holder->level);
    ASSERT_NE (target, nullptr);
    const auto targetName = target->getName();
    EXPECT_EQ (targetName, "Holder Level");
    EXPECT_EQ (parameter->getName(), targetName);

    zek::Percentage half (0.5);
    auto* constant = addConstant (*parameter, half);
    EXPECT_EQ (parameter->getName(), targetName + " = " + half.toString());

    // Each row sets both states afresh, so rows do not depend on each other. A target with
    // activation requested already counts as active for the name, and the constant is still shown
    // when the target is not.
    struct Case { int targetState, constantState; juce::String expected; };
    const Case cases[] =
    {
        { zek::ActivationState::inactive,            zek::ActivationState::active,   disconnected + " = " + half.toString() },
        { zek::ActivationState::activationRequested, zek::ActivationState::active,   targetName + " = " + half.toString() },
        { zek::ActivationState::active,              zek::ActivationState::inactive, targetName },
        { zek::ActivationState::inactive,            zek::ActivationState::inactive, disconnected },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        target->activation.setValue (c.targetState);
        constant->activation.setValue (c.constantState);
        EXPECT_EQ (parameter->getName(), c.expected);
    }

    // A label wins.
    parameter->label.set ("Speed");
    EXPECT_EQ (parameter->getName(), "Speed");
}

TEST_F (PalvoSDKParameterTest, TheStatusNamesATargetTheValueCannotReach)
{
    ASSERT_TRUE (pluginLoaded);
    // Both parameters drive the same level, so only the value class differs: a Percentage gets
    // there, a Color has no conversion.
    auto* sound = addParameter ("Percentage", &holder->level);
    auto* unreachable = addParameter ("Color", &holder->level);
    ASSERT_NE (unreachable, nullptr);
    installHolder();

    zek::SuccessStatus status;
    EXPECT_TRUE (sound->checkStatus (status)) << status.getMessage();
    EXPECT_TRUE (status.isSuccess());

    // The same status object is passed again, so the earlier success must be overwritten by the
    // error.
    EXPECT_FALSE (unreachable->checkStatus (status));
    EXPECT_TRUE (status.isError());
    EXPECT_TRUE (status.getMessage().startsWith ("Cannot convert ")) << status.getMessage();
    EXPECT_TRUE (status.getMessage().endsWith (" for target: " + unreachable->targets.getTypedElement (0)->getName())) << status.getMessage();
    // An unreachable target does not alter the output class, which without modifiers is that of
    // the value.
    EXPECT_EQ (unreachable->getOutputClass(), zek::findClass ("Color"));
}

TEST_F (PalvoSDKParameterTest, OlderDocumentsLoadActionsAsModifiersAndAnOwnedValueIntoTheValue)
{
    ASSERT_TRUE (pluginLoaded);
    zek::ExecutionContext context;
    // The text uses the name "actions" for the list and gives value as an owned object. The
    // constant 0.5 and the parameter's own 0.25 differ, so a mix-up of the two would show.
    const auto state = zek::State::readFromText (context,
        "'Parameter(Percentage) {actions = {=> 'SetConstantLinkModifier {value = => 'Percentage 0.5}}, value = => 'Percentage 0.25}", "old parameter");
    ASSERT_NE (state, nullptr);

    auto* cls = zek::findClass ("Parameter(Percentage)");
    std::unique_ptr<zek::Object> made (cls->createObjectFromState (context, state, nullptr));
    auto* parameter = dynamic_cast<Parameter*> (made.get());
    ASSERT_NE (parameter, nullptr);
    ASSERT_EQ (parameter->modifiers.getNumElements(), 1);
    EXPECT_EQ (parameter->modifiers.getTypedElement (0)->getClassName(), "SetConstantLinkModifier");
    // valueOf gives -1.0 when the value is no Real, so a value of the wrong class fails here too.
    EXPECT_DOUBLE_EQ (valueOf (*parameter), 0.25);
    EXPECT_EQ (parameter->getValue()->getParent(), parameter);
}

TEST_F (PalvoSDKParameterTest, TheExposeSwitchShowsOnlyInAListOfExposableItems)
{
    auto* inBank = addParameter ("Percentage");
    CollectingDeclarator declarator;
    EXPECT_TRUE (inBank->isVariableVisible (inBank->expose, declarator));
    EXPECT_TRUE (inBank->isVariableVisible (inBank->applyNow, declarator));

    // Made without a bank, so it has no parent list to be exposed from.
    std::unique_ptr<zek::Object> alone (zek::findClass ("Parameter(Percentage)")->createObject());
    auto* loose = dynamic_cast<Parameter*> (alone.get());
    EXPECT_FALSE (loose->isVariableVisible (loose->expose, declarator));
}

} // namespace
} // namespace palvo::parametertest
