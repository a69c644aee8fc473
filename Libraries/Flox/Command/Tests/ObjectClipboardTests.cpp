#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Command/ObjectClipboard.h"
#include "Flox/Core/SkinConfiguration.h"

#include <thread>

namespace flox::test
{
namespace
{

class ObjectClipboardTest : public FloxModelTest
{
protected:
    ObjectClipboardTest()            { ObjectClipboard::deleteInstance(); }
    ~ObjectClipboardTest() override  { ObjectClipboard::deleteInstance(); }
};

TEST_F (ObjectClipboardTest, OneClipboardIsMadeOnFirstUseEvenWhenThreadsRaceForIt)
{
    EXPECT_EQ (ObjectClipboard::getInstanceWithoutCreating(), nullptr);

    std::vector<ObjectClipboard*> seen (8, nullptr);
    std::vector<std::thread> threads;

    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = &ObjectClipboard::getInstance(); });

    for (auto& t : threads)
        t.join();

    auto* first = ObjectClipboard::getInstanceWithoutCreating();
    ASSERT_NE (first, nullptr);

    for (auto* clipboard : seen)
        EXPECT_EQ (clipboard, first);

    EXPECT_EQ (&ObjectClipboard::getInstance(), first);

    ObjectClipboard::deleteInstance();
    EXPECT_EQ (ObjectClipboard::getInstanceWithoutCreating(), nullptr);
    ObjectClipboard::deleteInstance(); // nothing to delete: no harm
    EXPECT_TRUE (ObjectClipboard::getInstance().isEmpty());
}

TEST_F (ObjectClipboardTest, CopiedObjectsAreHeldAsStatesWithTheirClassAndOutliveTheObjects)
{
    auto& clipboard = ObjectClipboard::getInstance();

    {
        SkinConfiguration skin;
        skin.background.setColour (juce::Colours::red);
        clipboard.copyObjects ({ &skin, nullptr });
    }

    auto states = clipboard.getStates();
    ASSERT_EQ (states.size(), 1u);
    ASSERT_NE (states[0]->getClassExpression(), nullptr);
    const auto text = states[0]->toText();
    EXPECT_TRUE (text.contains ("SkinConfiguration")) << text;
    EXPECT_TRUE (text.contains ("background")) << text;

    // A new copy replaces the old one; empty handles are not kept.
    clipboard.setStates ({ zek::StatePtr(), states[0], states[0] });
    EXPECT_EQ (clipboard.getStates().size(), 2u);
    clipboard.clear();
    EXPECT_TRUE (clipboard.isEmpty());
    // The reader's handles stay valid after the clipboard let go.
    EXPECT_EQ (states[0]->toText(), text);
}

} // namespace
} // namespace flox::test
