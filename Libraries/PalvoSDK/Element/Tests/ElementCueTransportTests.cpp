#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo::elementtest
{
namespace
{

/** An element with a transport of its own, an owned element and, when set, an element it stands for. */
class CueHolder : public Element
{
public:
    CueHolder()
    {
        child.setParent (this);
        cue.setParent (this);
    }

    Element* getProxiedElement() const override     { return proxy != nullptr ? proxy : const_cast<CueHolder*> (this); }

    zek::OwnedPointer<Element> child;
    CueTransport cue;
    Element* proxy = nullptr;
};

class CueHolderClass : public zek::CppClassOf<CueHolder, CueHolderClass>
{
public:
    CueHolderClass() : CppClassOf ({ "Element", false, {},
                                     { ZEK_VARIABLE (CueHolder, child, "OwnedPointer(Element)", false),
                                       ZEK_VARIABLE (CueHolder, cue, "CueTransport", false) } }) {}
};

/** An element with an owned element only (no transport of its own). */
class PointerHolder : public Element
{
public:
    PointerHolder()                                 { child.setParent (this); }

    Element* getProxiedElement() const override     { return proxy != nullptr ? proxy : const_cast<PointerHolder*> (this); }

    zek::OwnedPointer<Element> child;
    Element* proxy = nullptr;
};

class PointerHolderClass : public zek::CppClassOf<PointerHolder, PointerHolderClass>
{
public:
    PointerHolderClass() : CppClassOf ({ "Element", false, {}, { ZEK_VARIABLE (PointerHolder, child, "OwnedPointer(Element)", false) } }) {}
};

class PalvoSDKElementCueTransportTest : public ElementTest
{
protected:
    const enginetest::ScopedTestClasses cueClasses { "ElementCueTransport",
        { zek::registerClass<CueHolderClass> ("ElementTestCueHolder"),
          zek::registerClass<PointerHolderClass> ("ElementTestPointerHolder"),
          zek::registerClass<AnimatedHolderClass> ("ElementTestAnimatedHolder") } };
};

TEST_F (PalvoSDKElementCueTransportTest, TheTransportIsTheProxiedOnesElseTheFirstVariableInOrderThatIsOrHoldsOne)
{
    std::unique_ptr<PointerHolder> outer (make<PointerHolder> ("ElementTestPointerHolder"));
    ASSERT_NE (outer, nullptr);
    EXPECT_EQ (outer->getCueTransport(), nullptr);                  // nothing declared below Element holds one

    auto* inner = make<CueHolder> ("ElementTestCueHolder");
    outer->child.set (inner, true);
    EXPECT_EQ (outer->getCueTransport(), &inner->cue);              // through the owned element
    EXPECT_EQ (inner->getCueTransport(), &inner->cue);              // its own, its child being empty

    // Declaration order: the owned element comes before the declared transport.
    auto* grandChild = make<CueHolder> ("ElementTestCueHolder");
    inner->child.set (grandChild, true);
    EXPECT_EQ (inner->getCueTransport(), &grandChild->cue);
    EXPECT_EQ (outer->getCueTransport(), &grandChild->cue);

    // An owned element without a transport does not stop the search.
    auto* empty = make<PointerHolder> ("ElementTestPointerHolder");
    inner->child.set (empty, true);
    EXPECT_EQ (inner->getCueTransport(), &inner->cue);

    // The element another one stands for answers first; one that answers nothing is passed over.
    std::unique_ptr<CueHolder> stood (make<CueHolder> ("ElementTestCueHolder"));
    inner->proxy = stood.get();
    EXPECT_EQ (inner->getCueTransport(), &stood->cue);
    std::unique_ptr<PointerHolder> silent (make<PointerHolder> ("ElementTestPointerHolder"));
    inner->proxy = silent.get();
    EXPECT_EQ (inner->getCueTransport(), &inner->cue);
}

TEST_F (PalvoSDKElementCueTransportTest, AnAnnotatedElementFallsBackToTheFirstActiveCueOfABankThatIsNotOff)
{
    std::unique_ptr<AnimatedHolder> holder (make<AnimatedHolder> ("ElementTestAnimatedHolder"));
    ASSERT_NE (holder, nullptr);

    auto makeBank = [&] (int bankState, std::initializer_list<int> cueStates)
    {
        auto* bank = make<AnimationBank> ("AnimationBank");
        bank->activation.setValue (bankState);

        for (auto state : cueStates)
        {
            auto* cue = make<TimelineCue> ("TimelineCue");
            cue->activation.setValue (state);
            bank->animations.append (cue, true);
        }

        holder->tools.append (bank, true);
        return bank;
    };

    using S = zek::ActivationState;
    auto* off = makeBank (S::inactive, { S::active });
    EXPECT_EQ (holder->getCueTransport(), nullptr);                 // a bank that is off is skipped
    auto* second = makeBank (S::active, { S::inactive, S::active, S::active });
    EXPECT_EQ (holder->getCueTransport(), &dynamic_cast<Cue*> (second->animations.getTypedElement (1))->transport);
    off->activation.setValue (S::active);
    EXPECT_EQ (holder->getCueTransport(), &dynamic_cast<Cue*> (off->animations.getTypedElement (0))->transport);

    // The element's own rule comes first: here the main animation is an element it owns.
    auto* main = make<TimelineCue> ("TimelineCue");
    holder->mainAnimation.set (main, true);
    EXPECT_EQ (holder->getCueTransport(), &main->transport);
}

TEST_F (PalvoSDKElementCueTransportTest, AStoredStandalonePlayerGoesToTheMainAnimationsPlayerWhenThereIsOne)
{
    // The stored value: an owned pointer holding a labelled player.
    zek::OwnedPointer<StandalonePlayer> stored;
    auto* storedPlayer = make<StandalonePlayer> ("StandalonePlayer", "Old player");
    stored.set (storedPlayer, false);
    auto state = zek::Object::exportState (stored, false, true);
    ASSERT_NE (state, nullptr);

    std::unique_ptr<AnimatedHolder> holder (make<AnimatedHolder> ("ElementTestAnimatedHolder"));
    auto* main = make<TimelineCue> ("TimelineCue");
    holder->mainAnimation.set (main, true);
    {
        zek::ObjectImporter importer (service.getExecutionContext(), state, false);
        EXPECT_TRUE (holder->loadVariable (importer, "standalonePlayer"));
    }
    ASSERT_NE (main->player.get(), nullptr);
    EXPECT_EQ (main->player->label.getValue(), "Old player");

    // Without a main animation the name is an unknown variable: a warning, nothing loaded.
    holder->mainAnimation.set (nullptr, true);
    reports.clear();
    {
        zek::ObjectImporter importer (service.getExecutionContext(), state, false);
        EXPECT_TRUE (holder->loadVariable (importer, "standalonePlayer"));
    }
    EXPECT_EQ (reports.size(), 1);
    EXPECT_TRUE (reports.joinIntoString ("\n").contains ("standalonePlayer")) << reports.joinIntoString ("\n");
}

} // namespace
} // namespace palvo::elementtest
