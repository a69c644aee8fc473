/*
 * Exercises links that carry a value from a source through modifier chains to targets, first by
 * calling evaluate directly and later through a bank that runs inside an engine. Sending a value
 * stores it in the test source and marks the parent link pending; evaluation reads the source,
 * runs the source's chain and then the target's chain for a target, and writes the result there.
 * The test classes count reads, sets and events, so a test can tell "not called" from "called
 * without effect". The fixture registers these classes before a test body builds objects by class
 * name. Further tests cover status checks, loading of older text, device events and link removal.
 */
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Engine/Device/ControlEventMessage.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Element/FramePerSecond.h"
#include "PalvoSDK/Tool/Link.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Core/State.h"
#include "Zek/Network/Message.h"

#include <cmath>

namespace palvo::elementtest
{
namespace
{

//==============================================================================
/** A source that sends what the test puts in `produced` (no type while it is empty). */
class LinkTestSource : public LinkSource
{
public:
    // Its class is also the source's value class, so a null pointer makes the source untyped as
    // well as silent.
    zek::ObjectOwnedPointer produced;
    // Compared by address only and never dereferenced, so it needs no particular class or value.
    const zek::Object* referred = nullptr;
    // Counts getValue calls, including those that return null, which shows whether a link asked
    // its source at all.
    int reads = 0;
    int events = 0;

    zek::Class* getValueClass() override                        { return produced.get() != nullptr ? produced.get()->getClass() : nullptr; }
    // Hands out the held object itself, not a copy, so a later send replaces what an earlier read
    // returned.
    zek::Object* getValue (FrameInformation&) override          { ++reads; return produced.get(); }
    void resetValue() override                                  {}
    bool refersTo (const zek::Object& object) const override    { return &object == referred; }
    void receiveControlEvent (zek::Message&) override           { ++events; }

    // Stores the value and then flags the link that holds this source. The link is found through
    // the parent, so a source outside a link only stores the value and flags nothing.
    void send (zek::Object* value)
    {
        produced.set (value, false);
        if (auto* link = dynamic_cast<Link*> (getParentElement()))
            link->pending = true;
    }
};

/** A target that drives the object in `driven`; `untyped` hides its class. */
class LinkTestTarget : public LinkTarget
{
public:
    zek::ObjectOwnedPointer driven;
    // Lets a target have a value but no class, which the checks report differently from a target
    // with no value.
    bool untyped = false;
    int sets = 0;

    zek::Class* getValueClass() override            { return untyped || driven.get() == nullptr ? nullptr : driven.get()->getClass(); }
    zek::Object* getCurrentValue() override         { return driven.get(); }
    // Copies into the object already held, so the driven object keeps its identity and class.
    // `driven` must not be null here.
    void setValue (zek::Object& value) override     { ++sets; value.copyTo (*driven.get()); }

    // Needs a non-null `driven` that is a zek::Number; the reference cast throws std::bad_cast for
    // another class.
    double getReal() const                          { return dynamic_cast<zek::Number&> (*driven.get()).getValueAsDouble(); }
};

/** Adds `amount` to a real input; notes the previous input it was given. */
class LinkTestAdd : public LinkModifier
{
public:
    // Makes this modifier the parent of its own amount field.
    LinkTestAdd()                                   { amount.setParent (this); }
    zek::Real amount;
    // NaN stands for "no previous input", because an ordinary number such as 0 could be a genuine
    // earlier input. Check it with std::isnan, since NaN does not compare equal to itself.
    double previous = std::nan ("");

    bool apply (zek::Object& input, zek::Object* previousInput, zek::Object& result) override
    {
        auto* in = dynamic_cast<zek::Real*> (&input);
        auto* out = dynamic_cast<zek::Real*> (&result);

        // Both casts are tested before anything is written, so a refused run leaves `previous` and
        // the result as they were.
        if (in == nullptr || out == nullptr)
            return false;

        // Recorded on each successful run, so it describes the latest one. A null previous input
        // resets it to NaN instead of keeping an older number.
        previous = previousInput != nullptr ? dynamic_cast<zek::Real&> (*previousInput).getValue() : std::nan ("");
        out->setValue (in->getValue() + amount.getValue());
        return true;
    }
};

/** Adds its input to the value downstream of it (the value it drives), of any real class. */
class LinkTestAccumulate : public LinkModifier
{
public:
    bool apply (zek::Object& input, zek::Object*, zek::Object& result) override
    {
        auto* in = dynamic_cast<zek::Real*> (&input);
        auto* out = dynamic_cast<zek::Real*> (&result);

        if (in == nullptr || out == nullptr)
            return false;

        // Reads the result before writing it, so the outcome depends on the value the result was
        // seeded with: a seed of 10 and an input of 1 give 11.
        out->setValue (out->getValue() + in->getValue());
        return true;
    }
};

/** Fails every run. */
class LinkTestRefuse : public LinkModifier
{
public:
    bool apply (zek::Object&, zek::Object*, zek::Object&) override     { return false; }
};

class LinkTestControl : public ControlDevice {};

class LinkTestSourceClass : public zek::CppClassOf<LinkTestSource, LinkTestSourceClass>
{ public: LinkTestSourceClass() : CppClassOf ({ "LinkSource", false, {}, {} }) {} };
class LinkTestTargetClass : public zek::CppClassOf<LinkTestTarget, LinkTestTargetClass>
{ public: LinkTestTargetClass() : CppClassOf ({ "LinkTarget", false, {}, {} }) {} };
class LinkTestAddClass : public zek::CppClassOf<LinkTestAdd, LinkTestAddClass>
{
public:
    // The declared default input class makes a chain with this modifier report Real even when it
    // is fed a Percentage. LinkTestAccumulateClass declares none, and there the input's class
    // comes out.
    LinkTestAddClass() : CppClassOf ({ "LinkModifier", false, { { "defaultInputClass", "Real" } },
                                       { ZEK_VARIABLE (LinkTestAdd, amount, "Real", false) } }) {}
};
class LinkTestAccumulateClass : public zek::CppClassOf<LinkTestAccumulate, LinkTestAccumulateClass>
{ public: LinkTestAccumulateClass() : CppClassOf ({ "LinkModifier", false, {}, {} }) {} };
class LinkTestRefuseClass : public zek::CppClassOf<LinkTestRefuse, LinkTestRefuseClass>
{ public: LinkTestRefuseClass() : CppClassOf ({ "LinkModifier", false, {}, {} }) {} };
class LinkTestControlClass : public zek::CppClassOf<LinkTestControl, LinkTestControlClass>
{ public: LinkTestControlClass() : CppClassOf ({ "ControlDevice", false, {}, {} }) {} };

/** A load figure derived from Percentage. */
class LinkTestLoad : public zek::Percentage {};
// Registered as a class of its own below Percentage, so tests can tell a conversion meant for
// exactly Percentage from one that also covers derived classes.
class LinkTestLoadClass : public zek::CppClassOf<LinkTestLoad, LinkTestLoadClass>
{ public: LinkTestLoadClass() : CppClassOf ({ "Percentage", false, {}, {} }) {} };

//==============================================================================
class PalvoSDKLinkTest : public ElementTest
{
protected:
    // As a fixture member this is built before the test body runs, which the make calls rely on
    // because they name these classes by string.
    const enginetest::ScopedTestClasses linkClasses { "LinkTests",
        { zek::registerClass<LinkTestSourceClass> ("LinkTestSource"),
          zek::registerClass<LinkTestTargetClass> ("LinkTestTarget"),
          zek::registerClass<LinkTestAddClass> ("LinkTestAdd"),
          zek::registerClass<LinkTestAccumulateClass> ("LinkTestAccumulate"),
          zek::registerClass<LinkTestRefuseClass> ("LinkTestRefuse"),
          zek::registerClass<LinkTestControlClass> ("LinkTestControl"),
          zek::registerClass<LinkTestLoadClass> ("LinkTestLoad"),
          zek::registerClass<AnimatedHolderClass> ("ElementTestAnimatedHolder") } };

    // A destructor's body runs before the members are destroyed, so the data space and the device
    // list are emptied while linkClasses still exists.
    ~PalvoSDKLinkTest() override
    {
        service.dataSpace.clear();
        engine->devices.clear (false);
    }

    // Passed to evaluate by the tests that call it directly instead of going through runFrame.
    FrameInformation frame;

    static zek::Real* real (double v)               { return new zek::Real (v); }

    static LinkTestAdd* add (double amount, const juce::String& name = "Add", int activation = zek::ActivationState::active)
    {
        auto* modifier = make<LinkTestAdd> ("LinkTestAdd", name);
        modifier->amount.setValue (amount);
        modifier->activation.setValue (activation);
        return modifier;
    }

    // A null `driven` is allowed and gives a target without value or class, which the check tests
    // use; such a target must not reach setValue or getReal.
    static LinkTestTarget* target (zek::Object* driven, const juce::String& name = "T")
    {
        auto* made = make<LinkTestTarget> ("LinkTestTarget", name);
        made->driven.set (driven, false);
        return made;
    }

    /** A link from a new test source (sending value, none when null) to the given targets. */
    static Link* link (zek::Object* value, std::initializer_list<LinkTestTarget*> targets = {})
    {
        auto* made = make<Link> ("Link");
        auto* source = make<LinkTestSource> ("LinkTestSource", "S");
        // The source must be in the link before anything is sent, because send finds the link to
        // flag through the source's parent.
        made->source.set (source, false);

        for (auto* t : targets)
            made->targets.append (t, false);

        // With a null value nothing is sent, so `pending` stays as the new link had it. Tests that
        // need it set do so by hand.
        if (value != nullptr)
            source->send (value);

        // The caller must take charge of the raw pointer: the tests either wrap it in a unique_ptr
        // or append it to a bank.
        return made;
    }

    // Only for links whose source is a LinkTestSource. A link made without the link helper has no
    // source and must not be passed here.
    static LinkTestSource& sourceOf (Link& l)       { return dynamic_cast<LinkTestSource&> (*l.source.get()); }
};

//==============================================================================
TEST_F (PalvoSDKLinkTest, AChainGivesItsOutputClassOrSaysWhichModifierCannotTakeItsInput)
{
    auto* realClass = zek::findClass ("Real");
    auto* percentage = zek::findClass ("Percentage");
    auto* figures = zek::findClass ("CountAndRate");
    const auto inactive = zek::ActivationState::inactive;
    const auto requested = zek::ActivationState::activationRequested;

    // An empty `error` also means that the status must not be an error, so one field drives both
    // status checks.
    struct Case { const char* what; std::vector<LinkModifier*> chain; zek::Class* input; zek::Class* expected; const char* error; };
    // Modifiers here take part only when active: requested ones are skipped just like inactive
    // ones, although a requested modifier does run when a link is evaluated. A null input class
    // and an unsupported one both give a null result, but with different messages.
    Case cases[] =
    {
        { "empty chain",                    {},                                     percentage, percentage, "" },
        { "declared input class",           { add (1) },                            percentage, realClass,  "" },
        { "undeclared: the input's class",  { make<LinkTestAccumulate> ("LinkTestAccumulate") }, percentage, percentage, "" },
        { "inactive and requested skipped", { add (1, "A", inactive), add (1, "B", requested) }, percentage, percentage, "" },
        { "no input",                       { add (1, "M") },                       nullptr,    nullptr,    "Modifier M does not have any input." },
        { "refused input",                  { add (1, "M") },                       figures,    nullptr,
          "Modifier M does not support inputs of type Count And Rate" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        zek::OwnedVector<LinkModifier> chain;

        for (auto* m : c.chain)
            chain.append (m, false);

        // Created anew for each case, so a message from the case before cannot satisfy or spoil
        // this one.
        zek::SuccessStatus status;
        EXPECT_EQ (computeOutputClass (chain, c.input, status), c.expected);
        EXPECT_EQ (status.getMessage(), juce::String (c.error));
        EXPECT_EQ (status.isError(), juce::String (c.error).isNotEmpty());
    }
}

TEST_F (PalvoSDKLinkTest, NeighboursInAChainAreTheNearestActiveModifiers)
{
    // Once filled, the chain holds a at 0 (active), b at 1 (requested), c at 2 (inactive) and d at
    // 3 (active).
    zek::OwnedVector<LinkModifier> chain;
    auto* a = add (1, "a");
    auto* b = add (1, "b", zek::ActivationState::activationRequested);
    auto* c = add (1, "c", zek::ActivationState::inactive);
    auto* d = add (1, "d");

    chain.append (a, false);
    EXPECT_EQ (nextActive (chain, -1), nullptr);        // a single modifier has no neighbours
    EXPECT_EQ (countNotInactive (chain), 1);

    for (auto* m : { b, c, d })
        chain.append (m, false);

    // From index 0 the search passes over b and c and reaches d at 3. Starting at 1 shows that the
    // start itself need not be active.
    EXPECT_EQ (nextActive (chain, 0), d);
    EXPECT_EQ (nextActive (chain, 1), d);
    EXPECT_EQ (previousActive (chain, 3), a);
    EXPECT_EQ (previousActive (chain, 0), nullptr);
    EXPECT_EQ (nextActive (chain, 3), nullptr);
    // Requested modifiers count here although they are no neighbours: a, b and d make 3, and only
    // c is left out.
    EXPECT_EQ (countNotInactive (chain), 3);
}

TEST_F (PalvoSDKLinkTest, ALinkSendsItsValueThroughEachChainToEveryTargetThatIsNotInactive)
{
    // Each pair holds the amount a LinkTestAdd adds and its activation state.
    struct Case { const char* what; std::vector<std::pair<double, int>> sourceChain; std::vector<std::pair<double, int>> targetChain; double expected; };
    const auto active = zek::ActivationState::active;
    const auto inactive = zek::ActivationState::inactive;
    const auto requested = zek::ActivationState::activationRequested;
    // The link sends 3. With both chains active, the source chain gives 3 + 10 = 13 and the target
    // chain 13 + 100 = 113. In the last case the first modifier gives 4, the requested one makes
    // 14 of it, but the last still reads 4 and gives 104 rather than 114.
    const Case cases[] =
    {
        { "no modifiers",                 {},                              {},                              3.0 },
        { "inactive modifiers act as none", { { 10, inactive } },          { { 100, inactive } },           3.0 },
        { "both chains",                  { { 10, active } },              { { 100, active } },             113.0 },
        { "two source modifiers",         { { 10, active }, { 20, active } }, {},                           33.0 },
        // A requested modifier runs, but the next active one reads the output before it.
        { "requested is no neighbour",    { { 1, active }, { 10, requested }, { 100, active } }, {},       104.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* driven = target (real (0), "T1");
        // Starts at -1, a number that no case produces, so a write to the inactive target would
        // show in its value as well as in its count.
        auto* off = target (real (-1), "Off");
        off->activation.setValue (zek::ActivationState::inactive);
        std::unique_ptr<Link> l (link (real (3), { driven, off }));

        // The chains are filled after the value was sent, which works because sending only stores
        // and flags; the modifiers are first used in evaluate.
        for (auto& [amount, state] : c.sourceChain)
            sourceOf (*l).modifiers.append (add (amount, "S", state), false);
        for (auto& [amount, state] : c.targetChain)
            driven->modifiers.append (add (amount, "T", state), false);

        l->evaluate (frame);
        EXPECT_DOUBLE_EQ (driven->getReal(), c.expected);
        // One set even with several modifiers, so intermediate results stay inside the link and
        // only the final one reaches the target.
        EXPECT_EQ (driven->sets, 1);
        EXPECT_EQ (off->sets, 0);
        EXPECT_DOUBLE_EQ (off->getReal(), -1.0);
        EXPECT_FALSE (l->pending);
    }
}

TEST_F (PalvoSDKLinkTest, ALinkWithoutTargetsOrWithoutAValueSendsNothing)
{
    std::unique_ptr<Link> empty (link (real (3)));
    empty->evaluate (frame);
    // The source is read even though there is no target to write to, and the link then counts as
    // done.
    EXPECT_EQ (sourceOf (*empty).reads, 1);
    EXPECT_FALSE (empty->pending);

    // A source with nothing to give leaves the link pending and the target alone.
    auto* t = target (real (5));
    std::unique_ptr<Link> silent (link (nullptr, { t }));
    // Set by hand because the helper sent nothing; otherwise the check below could not show that
    // evaluate left the flag alone.
    silent->pending = true;
    silent->evaluate (frame);
    EXPECT_EQ (sourceOf (*silent).reads, 1);
    // The flag is cleared only once a value was obtained, so a link whose source is not ready yet
    // remains due for another evaluation.
    EXPECT_TRUE (silent->pending);
    EXPECT_EQ (t->sets, 0);

    // No source: nothing is read.
    std::unique_ptr<Link> bare (make<Link> ("Link"));
    bare->pending = true;
    bare->evaluate (frame);
    EXPECT_TRUE (bare->pending);
}

TEST_F (PalvoSDKLinkTest, TheSourceChainRunsForEachTargetSeededWithThatTargetsValue)
{
    // The two targets start from different values so that each sum reveals its seed: 10 + 1 = 11
    // and 20 + 1 = 21. Running the source chain once and sharing its result would give both
    // targets the same number.
    auto* first = target (real (10), "A");
    auto* second = target (real (20), "B");
    std::unique_ptr<Link> l (link (real (1), { first, second }));
    auto& chain = sourceOf (*l).modifiers;
    chain.append (make<LinkTestAccumulate> ("LinkTestAccumulate"), false);

    l->evaluate (frame);
    EXPECT_DOUBLE_EQ (first->getReal(), 11.0);
    EXPECT_DOUBLE_EQ (second->getReal(), 21.0);

    // A failing chain stops for its target only.
    auto* refusing = make<LinkTestRefuse> ("LinkTestRefuse");
    second->modifiers.append (refusing, false);
    // Nothing new was sent, yet evaluate runs again: it does not look at `pending` itself. The
    // first target goes from 11 to 12, while the second's chain fails before the write and leaves
    // 21.
    l->evaluate (frame);
    EXPECT_DOUBLE_EQ (first->getReal(), 12.0);
    EXPECT_DOUBLE_EQ (second->getReal(), 21.0);
    EXPECT_EQ (second->sets, 1);
}

TEST_F (PalvoSDKLinkTest, AModifierKeepsACopyOfItsLastInput)
{
    auto* t = target (real (0));
    std::unique_ptr<Link> l (link (real (1), { t }));
    // Adding 0 passes the input through unchanged, so the target shows exactly what the modifier
    // was given.
    auto* step = add (0);
    sourceOf (*l).modifiers.append (step, false);

    l->evaluate (frame);
    // On the first run there is no earlier input, so the modifier receives null and notes NaN.
    EXPECT_TRUE (std::isnan (step->previous));

    // This replaces the source's object, so the old 1 can still be seen below only if the link
    // kept its own copy and not a pointer.
    sourceOf (*l).send (real (7));
    l->evaluate (frame);
    EXPECT_DOUBLE_EQ (step->previous, 1.0);
    EXPECT_DOUBLE_EQ (t->getReal(), 7.0);
}

TEST_F (PalvoSDKLinkTest, AFrameRateDrivesAPercentageTargetByItsLoadAndADerivedOneByItsNumber)
{
    // Starts at 0.42 so that the expected 0.75 can only have come from the link.
    auto* load = target (new zek::Percentage (0.42), "Load");
    auto* derived = target (new LinkTestLoad(), "Derived");
    std::unique_ptr<Link> l (link (new FramePerSecond (25.0), { load, derived }));

    // Outside any engine the requested rate is 50.
    l->evaluate (frame);
    EXPECT_NEAR (load->getReal(), 0.75, 1e-9);

    // The derived class takes the plain number assignment.
    LinkTestLoad expected;
    // The expected number is taken from the conversion itself, so the test does not depend on how
    // a percentage treats a plain 25. The check against 0.75 then proves that the load calculation
    // was not used.
    FramePerSecond (25.0).convertTo (expected);
    EXPECT_DOUBLE_EQ (derived->getReal(), expected.getValue());
    EXPECT_NE (derived->getReal(), 0.75);

    // Both results fit 1 - rate / (2 * requested) with 50 requested: 25 gives 1 - 0.25 = 0.75, and
    // 100 gives 1 - 1 = 0.
    sourceOf (*l).send (new FramePerSecond (100.0));
    l->evaluate (frame);
    EXPECT_DOUBLE_EQ (load->getReal(), 0.0);
}

//==============================================================================
TEST_F (PalvoSDKLinkTest, ChecksNameWhatIsMissingOrCannotBeConverted)
{
    // A function rather than a ready link, so each link is built inside its own loop pass and
    // owned there. An empty message means the check must succeed.
    struct Case { const char* what; std::function<Link*()> build; const char* message; };

    // Messages are compared exactly, including the two spaces after the target's name in the
    // missing value message.
    const Case cases[] =
    {
        { "no source",        [] { return make<Link> ("Link"); },                        "Missing source in link" },
        { "sound",            [] { return link (real (1), { target (real (0)) }); },     "" },
        { "no targets",       [] { return link (real (1)); },                            "" },
        { "target has no value", [] { return link (real (1), { target (nullptr, "T") }); }, "Target \"T\"  has no value" },
        { "inactive target not checked", []
            {
                // The same kind of target fails the check when active, so success here shows that
                // inactive targets are passed over.
                auto* t = target (nullptr);
                t->activation.setValue (zek::ActivationState::inactive);
                return link (real (1), { t });
            }, "" },
        { "cannot convert",   [] { return link (new CountAndRate(), { target (real (0), "T") }); },
          "Cannot convert Count And Rate to Floating point number for target: T" },
        { "target chain without input", []
            {
                // The target itself is sound; the source has no class, so the error comes from the
                // first modifier that would need an input.
                auto* t = target (real (0));
                t->modifiers.append (add (1, "M"), false);
                return link (nullptr, { t });
            }, "Modifier M does not have any input." },
        { "a rate converts to a percentage", [] { return link (new FramePerSecond (1), { target (new zek::Percentage()) }); }, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::unique_ptr<Link> l (c.build());
        zek::SuccessStatus status;
        // A leftover warning shows that checkStatus resets the status: without the reset, the
        // cases that expect an empty message would fail.
        status.setWarning ("left over");
        const auto ok = l->checkStatus (status);
        EXPECT_EQ (ok, juce::String (c.message).isEmpty());
        EXPECT_EQ (status.getMessage(), juce::String (c.message));
    }
}

TEST_F (PalvoSDKLinkTest, SourcesAndTargetsCheckTheirOwnTypes)
{
    // One status serves all the checks in this test, so each call must replace what the one before
    // it left behind.
    zek::SuccessStatus status;

    std::unique_ptr<LinkTestSource> source (make<LinkTestSource> ("LinkTestSource"));
    EXPECT_FALSE (source->checkStatus (status));
    EXPECT_EQ (status.getMessage(), "Source doesn't have a type");

    // Changing `produced` changes the source's class at once, which moves the failure from the
    // source itself to its modifier.
    source->produced.set (new CountAndRate(), false);
    source->modifiers.append (add (1, "M"), false);
    EXPECT_FALSE (source->checkStatus (status));
    EXPECT_EQ (status.getMessage(), "Modifier M does not support inputs of type Count And Rate");

    // The modifier is still in the chain; only the input class changed, from one it refuses to the
    // Real it declares.
    source->produced.set (real (1), false);
    EXPECT_TRUE (source->checkStatus (status));

    std::unique_ptr<LinkTestTarget> missing (target (nullptr));
    EXPECT_FALSE (missing->checkStatus (status));
    EXPECT_EQ (status.getMessage(), "Missing target");

    std::unique_ptr<LinkTestTarget> untyped (target (real (0)));
    // The target still has its value, so the failure comes from the hidden class and gets a
    // different message from a missing value.
    untyped->untyped = true;
    EXPECT_FALSE (untyped->checkStatus (status));
    EXPECT_EQ (status.getMessage(), "Could not compute type");

    untyped->untyped = false;
    EXPECT_TRUE (untyped->checkStatus (status));
    EXPECT_TRUE (status.isSuccess());
}

TEST_F (PalvoSDKLinkTest, ALinkIsNamedAfterItsSource)
{
    std::unique_ptr<Link> bare (make<Link> ("Link"));
    EXPECT_EQ (bare->getName(), "<Link with no source>");

    std::unique_ptr<Link> named (link (nullptr));
    EXPECT_EQ (named->getName(), "S");
    // Only the source is touched, yet the link's name follows, so the link asks its source instead
    // of keeping a copy.
    sourceOf (*named).label.set ("Fader 3");
    EXPECT_EQ (named->getName(), "Fader 3");
}

//==============================================================================
TEST_F (PalvoSDKLinkTest, OlderRulesTargetAndActionsLoadIntoTheirLists)
{
    auto& context = service.getExecutionContext();
    // The first link uses the single "target" and "actions" keys at both levels; the second mixes
    // the "targets" list with the single "target". The labels differ so that the checks can tell
    // where each object ended up.
    const auto text = juce::String ("'LinkBank {rules = {=> 'Link {source = => 'LinkTestSource void, ")
                    + "target = => 'LinkTestTarget {label = \"one\", actions = {=> 'LinkTestAdd {label = \"t1\"}, => 'LinkTestAdd {label = \"t2\"}}}, "
                    + "actions = {=> 'LinkTestAdd {label = \"late\"}}}, "
                    + "=> 'Link {targets = {=> 'LinkTestTarget {label = \"a\"}}, target = => 'LinkTestTarget {label = \"b\"}}}}";
    auto state = zek::State::readFromText (context, text, "test");
    ASSERT_NE (state, nullptr);
    std::unique_ptr<zek::Object> loaded (zek::createObjectFromState (context, state, false, nullptr));
    auto* bank = dynamic_cast<LinkBank*> (loaded.get());
    ASSERT_NE (bank, nullptr);
    ASSERT_EQ (bank->links.getNumElements(), 2);

    // Joins the names in list order, so one string comparison checks the number, the order and the
    // identity of the elements.
    auto names = [] (const zek::ObjectOwnedVector& list)
    {
        juce::StringArray out;
        for (auto* o : list.getElements())
            out.add (dynamic_cast<Element&> (*o).getName());
        return out.joinIntoString (",");
    };

    auto* first = bank->links.getTypedElement (0);
    ASSERT_NE (first->source.get(), nullptr);
    // The link's own "actions" belong to its source.
    EXPECT_EQ (names (first->source->modifiers), "late");
    ASSERT_EQ (first->targets.getNumElements(), 1);
    EXPECT_EQ (names (first->targets), "one");
    EXPECT_EQ (names (first->targets.getTypedElement (0)->modifiers), "t1,t2");
    // The single target is added behind the list and does not replace it.
    EXPECT_EQ (names (bank->links.getTypedElement (1)->targets), "a,b");
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");

    // A source's own older "actions".
    auto ownActions = zek::State::readFromText (context, "'LinkTestSource {actions = {=> 'LinkTestAdd {label = \"s\"}}}", "test");
    std::unique_ptr<zek::Object> source (zek::createObjectFromState (context, ownActions, false, nullptr));
    ASSERT_NE (dynamic_cast<LinkSource*> (source.get()), nullptr);
    EXPECT_EQ (names (dynamic_cast<LinkSource&> (*source).modifiers), "s");

    // Actions without a source have nowhere to go.
    auto orphan = zek::State::readFromText (context, "{actions = {=> 'LinkTestAdd void}}", "test");
    std::unique_ptr<Link> bare (make<Link> ("Link"));
    // The same key loads when the link has a source, so it is the missing owner of the modifiers
    // that makes loading fail.
    EXPECT_FALSE (zek::loadObjectFromState (*bare, context, orphan, false));
}

//==============================================================================
TEST_F (PalvoSDKLinkTest, TheBankEvaluatesItsActivePendingLinksAfterEachFrame)
{
    auto* holder = make<AnimatedHolder> ("ElementTestAnimatedHolder");
    auto* bank = make<LinkBank> ("LinkBank");
    holder->tools.append (bank, false);

    auto* sent = target (real (0), "sent");
    auto* off = target (real (0), "off");
    auto* quiet = target (real (0), "quiet");
    auto* live = link (real (2), { sent });
    auto* inactive = link (real (2), { off });
    inactive->activation.setValue (zek::ActivationState::inactive);
    auto* idle = link (real (2), { quiet });
    // Its source does hold a value; only the cleared flag keeps the bank from evaluating it.
    idle->pending = false;

    for (auto* l : { live, inactive, idle })
        bank->links.append (l, false);

    install (holder);
    ASSERT_TRUE (bank->isActive());
    runFrame();

    EXPECT_EQ (sent->sets, 1);
    EXPECT_DOUBLE_EQ (sent->getReal(), 2.0);
    EXPECT_FALSE (live->pending);
    EXPECT_EQ (off->sets, 0);
    // An inactive link is skipped without losing its flag, so what was sent to it still counts as
    // unsent.
    EXPECT_TRUE (inactive->pending);
    EXPECT_EQ (quiet->sets, 0);
    // Zero reads show that the bank decides by the flag alone and does not poll the sources of
    // idle links.
    EXPECT_EQ (sourceOf (*idle).reads, 0);

    // Nothing new: nothing sent.
    runFrame();
    EXPECT_EQ (sent->sets, 1);

    // Sending sets the flag on the parent link again, which is what makes the next frame evaluate
    // it.
    sourceOf (*live).send (real (4));
    runFrame();
    EXPECT_EQ (sent->sets, 2);
    EXPECT_DOUBLE_EQ (sent->getReal(), 4.0);

    holder->detachFromEngine();
}

TEST_F (PalvoSDKLinkTest, InsideAnEngineARateDrivesAPercentageAgainstThatEnginesRequestedRate)
{
    auto* holder = make<AnimatedHolder> ("ElementTestAnimatedHolder");
    auto* bank = make<LinkBank> ("LinkBank");
    holder->tools.append (bank, false);
    auto* load = target (new zek::Percentage (0.42), "Load");
    bank->links.append (link (new FramePerSecond (25.0), { load }), false);

    // Set before the holder is installed so that the first frame already sees it. The same rate of
    // 25 now gives 1 - 25 / (2 * 25) = 0.5, where the default of 50 outside an engine gives 0.75.
    engine->configuration.general.requestedFrameRate.p.setValue (25);
    engine->configuration.general.requestedFrameRate.q.setValue (1);
    install (holder);
    runFrame();
    EXPECT_NEAR (load->getReal(), 0.5, 1e-9);

    holder->detachFromEngine();
}

TEST_F (PalvoSDKLinkTest, ControlEventsOfTheEnginesDevicesReachTheSourcesOfActiveTypedLinks)
{
    // In the device list before the bank exists, so the bank has to pick up devices already there
    // and not just later additions.
    auto* before = new LinkTestControl();
    engine->devices.append (before, true);

    auto* holder = make<AnimatedHolder> ("ElementTestAnimatedHolder");
    auto* bank = make<LinkBank> ("LinkBank");
    holder->tools.append (bank, false);
    auto* typed = link (real (1));
    // A null value leaves its source without a class, and the bank passes no control events to
    // such a link even though it is active.
    auto* untyped = link (nullptr);
    auto* inactive = link (real (1));
    inactive->activation.setValue (zek::ActivationState::inactive);

    for (auto* l : { typed, untyped, inactive })
        bank->links.append (l, false);

    install (holder);
    ASSERT_TRUE (bank->isActive());

    // Handed straight to the device, so the counts change at once and no frame has to run.
    ControlEventMessage event;
    before->handleMirroringMessage (event);
    EXPECT_EQ (sourceOf (*typed).events, 1);
    EXPECT_EQ (sourceOf (*untyped).events, 0);
    EXPECT_EQ (sourceOf (*inactive).events, 0);

    // Other messages are not control events.
    zek::Message other;
    before->handleMirroringMessage (other);
    EXPECT_EQ (sourceOf (*typed).events, 1);

    // A device added while the bank is active is observed too.
    auto* added = new LinkTestControl();
    // The count goes from 1 to 2 below only if the bank reacts to changes in the list while it is
    // active.
    engine->devices.append (added, true);
    added->handleMirroringMessage (event);
    EXPECT_EQ (sourceOf (*typed).events, 2);

    // Deactivated, the bank hears nothing, but still follows the device list while loaded.
    bank->activation.setValue (zek::ActivationState::inactive);
    ASSERT_FALSE (bank->isActive());
    before->handleMirroringMessage (event);
    EXPECT_EQ (sourceOf (*typed).events, 2);
    // There are two levels of observing: the bank watches the device list for as long as it is
    // loaded, while its device view watches the devices themselves only while it is active.
    EXPECT_TRUE (bank->isObserving (engine->devices));
    EXPECT_TRUE (bank->getDeviceView().getObservedObjects().empty());

    // Detaching also unloads the bank, which ends the observing of the list that deactivation had
    // left in place.
    holder->detachFromEngine();
    ASSERT_FALSE (bank->isLoaded());
    EXPECT_TRUE (bank->getObservedObjects().empty());
}

TEST_F (PalvoSDKLinkTest, LinksReferringToAnObjectAreFoundAndRemovedFromEditableBanks)
{
    std::unique_ptr<AnimatedHolder> holder (make<AnimatedHolder> ("ElementTestAnimatedHolder"));
    auto* editable = make<LinkBank> ("LinkBank");
    auto* locked = make<LinkBank> ("LinkBank");
    // An inactive `editable` state locks this bank against the removal below.
    locked->editable.setValue (zek::ActivationState::inactive);
    holder->tools.append (editable, false);
    holder->tools.append (locked, false);

    zek::Real watched;
    // The links need no value, since refersTo compares only the address of `watched`.
    auto referring = [&watched] { auto* l = link (nullptr); sourceOf (*l).referred = &watched; return l; };
    auto* keep = link (nullptr);
    editable->links.append (referring(), false);
    // Sits between two links that must go, so the removal has to cope with matches that are not
    // next to each other.
    editable->links.append (keep, false);
    editable->links.append (referring(), false);
    locked->links.append (referring(), false);

    // Asked from an element inside the holder: its nearest annotated element's banks count.
    auto* inner = keep;
    EXPECT_TRUE (LinkBank::hasLinksReferringTo (*inner, watched));

    // Taken before the removal: the two links must disappear as one change to the list, not as one
    // change each.
    const auto changes = editable->links.getNumChanges();
    LinkBank::removeLinksReferringTo (*inner, watched);
    EXPECT_EQ (editable->links.getNumElements(), 1);
    EXPECT_EQ (editable->links.getElement (0), keep);
    EXPECT_EQ (editable->links.getNumChanges() - changes, 1);
    EXPECT_EQ (locked->links.getNumElements(), 1);
    // False although the locked bank still holds a referring link, so the question, like the
    // removal, covers editable banks only.
    EXPECT_FALSE (LinkBank::hasLinksReferringTo (*holder, watched));

    zek::Real other;
    // No source refers to this object, so the remaining link must stay.
    LinkBank::removeLinksReferringTo (*holder, other);
    EXPECT_EQ (editable->links.getNumElements(), 1);
}

} // namespace
} // namespace palvo::elementtest
