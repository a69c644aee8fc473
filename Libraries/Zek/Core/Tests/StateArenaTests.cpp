#include "Zek/Core/StateArena.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ExecutionContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zek
{
namespace
{

// Readers put the States of a large read in an arena that goes with its last State. Arenas are off
// under AddressSanitizer (it would not see a use of a released State inside a chunk): these tests
// switch them on, so that a chunk released too early is still a use after free that it reports.
class CoreStateArena : public ::testing::Test
{
protected:
    void SetUp() override       { wasEnabled = StateArena::isEnabled(); StateArena::setEnabled (true); }
    void TearDown() override    { StateArena::setEnabled (wasEnabled); }

    /** A list of n entries, each a small list holding a text and an integer; the last one also holds
        a class-expression value of expression, when there is one. */
    static StatePtr largeTree (int n, const ClassExpression* expression = nullptr)
    {
        auto root = makeState();

        for (int i = 0; i < n; ++i)
        {
            auto entry = makeState();
            entry->addVariable ("name", makeState (juce::String ("entry ") + juce::String (i)));
            entry->addVariable ("index", makeState (i));

            if (expression != nullptr && i == n - 1)
                entry->addVariable ("kind", makeState (expression));

            root->addVariable ("e" + juce::String (i), entry);
        }

        return root;
    }

    static juce::MemoryBlock encode (const State& state)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (state.writeBinary (out));
        return out.getMemoryBlock();
    }

    static StatePtr decode (const juce::MemoryBlock& bytes)
    {
        juce::MemoryInputStream in (bytes, false);
        juce::String error;
        auto result = State::readBinary (in, error);
        EXPECT_NE (result, nullptr) << error;
        return result;
    }

    static StatePtr parse (const juce::String& text)
    {
        ToStringExecutionContext context;
        auto result = State::readFromText (context, text, "Test");
        EXPECT_NE (result, nullptr) << context.getText();
        return result;
    }

    bool wasEnabled = false;
};

TEST_F (CoreStateArena, AStateKeptFromAReleasedTreeStaysWholeAndChangeable)
{
    const auto tree = largeTree (2000);
    const auto arenasBefore = StateArena::getNumArenas();

    using Read = std::function<StatePtr()>;
    const Read reads[] = {
        [&] { return decode (encode (*tree)); },
        [&] { return parse (tree->toText()); },
    };

    for (auto& read : reads)
    {
        auto back = read();
        ASSERT_NE (back, nullptr);
        EXPECT_EQ (StateArena::getNumArenas(), arenasBefore + 1);
        EXPECT_TRUE (back->equals (*tree));

        // Kept: an entry made late in the read (in the arena) and one of its values.
        auto kept = back->findVariableValue ("e1999");
        auto keptText = kept->findVariableValue ("name");
        back.reset();

        EXPECT_EQ (StateArena::getNumArenas(), arenasBefore + 1);
        EXPECT_EQ (keptText->getString(), "entry 1999");
        EXPECT_TRUE (kept->equals (*tree->findVariableValue ("e1999")));

        // The kept list grows, loses and gains entries at either end: it moves to the heap.
        for (int i = 0; i < 10; ++i)
            kept->addVariable ("more" + juce::String (i), makeState (i));

        kept->addVariable ("first", makeState (true), true);
        kept->removeVariable (1);
        EXPECT_EQ (kept->takeVariable ("index")->getInteger(), 1999);
        EXPECT_EQ (kept->getNumVariables(), 11);
        EXPECT_EQ (kept->getVariableName (0), "first");
        EXPECT_EQ (kept->getVariableName (10), "more9");

        // The arena goes with its last State, released on another thread.
        kept.reset();
        EXPECT_EQ (StateArena::getNumArenas(), arenasBefore + 1);
        std::thread ([held = std::move (keptText)]() mutable { held.reset(); }).join();
        EXPECT_EQ (StateArena::getNumArenas(), arenasBefore);
    }
}

TEST_F (CoreStateArena, TextsReadIntoTheArenaActAsAnyOtherText)
{
    // Texts of every kind late in a large read, where its values are made in the arena: empty, plain,
    // with characters beyond ASCII and with the characters that the text syntax escapes, and one too
    // long for the arena.
    const juce::String texts[] = { {}, "plain", juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e \"quoted\" back\\slash"),
                                   juce::String::repeatedString ("long ", 300) };
    const auto makeTree = [&] (const juce::String& replacedText)
    {
        auto tree = largeTree (2000);
        auto last = tree->findVariableValue ("e1999");

        for (int i = 0; i < juce::numElementsInArray (texts); ++i)
            last->addVariable ("t" + juce::String (i), makeState (i == 1 && replacedText.isNotEmpty() ? replacedText : texts[i]));

        return tree;
    };

    const auto tree = makeTree ({});
    const auto treeDifferingInALastByte = makeTree ("plaim");

    using Read = std::function<StatePtr (const State&)>;
    const Read reads[] = {
        [] (const State& t) { return decode (encode (t)); },
        [] (const State& t) { return parse (t.toText()); },
    };

    for (auto& read : reads)
    {
        auto back = read (*tree);
        ASSERT_NE (back, nullptr);
        auto* entry = back->findVariableValuePointer ("e1999");

        for (int i = 0; i < juce::numElementsInArray (texts); ++i)
        {
            SCOPED_TRACE (i);
            auto* value = entry->findVariableValuePointer ("t" + juce::String (i));
            ASSERT_NE (value, nullptr);
            ASSERT_EQ (value->getType(), State::Type::string);
            EXPECT_EQ (value->getString(), texts[i]);
            EXPECT_STREQ (value->getStringUTF8(), texts[i].toRawUTF8());

            const State built (texts[i]);
            EXPECT_TRUE (value->equals (built));
            EXPECT_TRUE (built.equals (*value));
            EXPECT_EQ (value->hash(), built.hash());
            EXPECT_EQ (value->toShortString (1), built.toShortString (1));
        }

        // Read texts against read texts, and both written back as they were.
        EXPECT_TRUE (back->equals (*read (*tree)));
        EXPECT_FALSE (back->equals (*read (*treeDifferingInALastByte)));
        EXPECT_EQ (encode (*back), encode (*tree));
        EXPECT_EQ (back->toText(), tree->toText());

        // Changed in place: with a text made from their own, with a text after another type.
        auto* name = entry->findVariableValuePointer ("name");
        name->setString (name->getString() + "!");
        EXPECT_EQ (name->getString(), "entry 1999!");
        auto* plain = entry->findVariableValuePointer ("t1");
        plain->setInteger (5);
        plain->setString ("again");
        EXPECT_EQ (plain->getString(), "again");
        plain->setVoid();
        EXPECT_EQ (plain->getString(), juce::String());

        // A copy keeps its own text, a State kept from the tree its text in the arena.
        const State copy (*entry->findVariableValuePointer ("t2"));
        auto kept = back->findVariableValue ("e1998")->findVariableValue ("name");
        entry->findVariableValuePointer ("t2")->copyTo (*name);
        EXPECT_EQ (name->getString(), texts[2]);
        back.reset();
        EXPECT_EQ (copy.getString(), texts[2]);
        EXPECT_EQ (kept->getString(), "entry 1998");
        EXPECT_STREQ (kept->getStringUTF8(), "entry 1998");
    }
}

TEST_F (CoreStateArena, FailedReadsAndSmallReadsKeepNoArena)
{
    const auto arenasBefore = StateArena::getNumArenas();
    auto bytes = encode (*largeTree (2000));

    // Cut short: the read fails after making most of the tree.
    juce::MemoryInputStream in (bytes.getData(), bytes.getSize() - 10, false);
    juce::String error;
    EXPECT_EQ (State::readBinary (in, error), nullptr);
    EXPECT_FALSE (error.isEmpty());
    EXPECT_EQ (StateArena::getNumArenas(), arenasBefore);

    ToStringExecutionContext context;
    EXPECT_EQ (State::readFromText (context, largeTree (2000)->toText().dropLastCharacters (3), "Test"), nullptr);
    EXPECT_EQ (StateArena::getNumArenas(), arenasBefore);

    // A small read makes its few States on the heap.
    auto small = decode (encode (*largeTree (3)));
    EXPECT_EQ (StateArena::getNumArenas(), arenasBefore);
}

TEST_F (CoreStateArena, TemplateParametersKeptByTheRegistryDoNotKeepTheArena)
{
    const auto arenasBefore = StateArena::getNumArenas();

    // Fresh template instances met late in a large read, once the States are made in the arena: the
    // registry keeps their parameters.
    const auto suffix = juce::Uuid().toString();
    const auto* binaryExpression = ClassExpression::templateInstance ("ArenaTestBinary" + suffix,
                                                                      State (juce::String ("p") + suffix));
    auto bytes = encode (*largeTree (1000, binaryExpression));
    const auto text = largeTree (1000, ClassExpression::templateInstance ("ArenaTestText" + suffix,
                                                                          State (juce::String ("q") + suffix)))->toText();

    // Read by a fresh name, which the reader interns with the parameters it read.
    for (auto* at = static_cast<char*> (bytes.getData()), *end = at + bytes.getSize();
         (at = std::search (at, end, "ArenaTestBinary", "ArenaTestBinary" + 15)) != end;)
        at[14] = 'Y';

    auto fromBinary = decode (bytes);
    auto fromText = parse (text.replace ("ArenaTestText", "ArenaTestTexT"));
    ASSERT_NE (fromBinary, nullptr);
    ASSERT_NE (fromText, nullptr);
    EXPECT_EQ (fromBinary->findVariableValue ("e999")->findVariableValue ("kind")->getClassExpressionValue()->getName(),
               "ArenaTestBinarY" + suffix);

    fromBinary.reset();
    fromText.reset();
    EXPECT_EQ (StateArena::getNumArenas(), arenasBefore);
}

TEST_F (CoreStateArena, ParametersTakenFromAReadTreeAreCopiedOutOfItsArena)
{
    const auto arenasBefore = StateArena::getNumArenas();
    auto back = decode (encode (*largeTree (2000)));
    ASSERT_NE (back, nullptr);

    // A subtree from late in the read, interned by code as the parameters of a fresh template.
    auto parameters = back->findVariableValue ("e1999");
    const auto* expression = ClassExpression::templateInstance ("ArenaTestCopied" + juce::Uuid().toString(), parameters);
    ASSERT_NE (expression, nullptr);
    EXPECT_TRUE (expression->getParameters()->equals (*parameters));

    parameters.reset();
    back.reset();
    EXPECT_EQ (StateArena::getNumArenas(), arenasBefore);
    EXPECT_EQ (expression->getParameters()->findVariableValue ("name")->getString(), "entry 1999");
}

TEST_F (CoreStateArena, ASecondReadTakesTheMemoryTheFirstGaveBack)
{
    // A tree of many chunks, read in both syntaxes.
    const auto tree = largeTree (20000);
    const auto bytes = encode (*tree);
    const auto text = tree->toText();

    using Read = std::function<StatePtr()>;
    const Read reads[] = {
        [&] { return decode (bytes); },
        [&] { return parse (text); },
    };

    for (auto& read : reads)
    {
        auto first = read();
        ASSERT_NE (first, nullptr);
        first.reset();
        const auto taken = StateArena::getNumBytesTakenFromSystem();
        EXPECT_GT (StateArena::getNumKeptBytes(), (size_t) 0);

        // Read again after the release: the chunks kept are enough.
        auto second = read();
        ASSERT_NE (second, nullptr);
        EXPECT_TRUE (second->equals (*tree));
        EXPECT_EQ (StateArena::getNumBytesTakenFromSystem(), taken);

        // A tree released on another thread gives its chunks back to the same pool.
        std::thread ([held = std::move (second)]() mutable { held.reset(); }).join();
        auto third = read();
        ASSERT_NE (third, nullptr);
        EXPECT_EQ (StateArena::getNumBytesTakenFromSystem(), taken);
    }
}

TEST_F (CoreStateArena, TextChunksGiveBackEveryByteInOrderAndASecondTextTakesTheirMemoryAgain)
{
    // Pieces that end inside a chunk, at its end, and run over several: every byte comes back once,
    // in order.
    std::string expected;
    {
        StateArena::TextChunks chunks;

        for (const size_t size : { (size_t) 0, (size_t) 1, (size_t) 100, (size_t) 65000, (size_t) 531, (size_t) 200000, (size_t) 7 })
        {
            std::string piece;

            for (size_t i = 0; i < size; ++i)
                piece.push_back ((char) ('a' + (expected.size() + i) % 23));

            ASSERT_TRUE (chunks.append (piece.data(), piece.size()));
            expected += piece;
        }

        ASSERT_EQ (chunks.getNumBytes(), expected.size());
        std::string copied (chunks.getNumBytes(), ' ');
        chunks.copyTo (copied.data());
        EXPECT_TRUE (copied == expected);
    }

    // toText makes a large text in such chunks and gives them back: the same text made again takes
    // no new memory from the system, and the pool keeps as much as before.
    const auto tree = largeTree (20000);
    const auto first = tree->toText();
    ASSERT_GT (first.getNumBytesAsUTF8(), (size_t) 256 * 1024);
    const auto taken = StateArena::getNumBytesTakenFromSystem();
    const auto kept = StateArena::getNumKeptBytes();
    EXPECT_EQ (tree->toText(), first);
    EXPECT_EQ (StateArena::getNumBytesTakenFromSystem(), taken);
    EXPECT_EQ (StateArena::getNumKeptBytes(), kept);
}

TEST_F (CoreStateArena, KeptMemoryGoesBackToTheSystemOnDemandAndBeyondItsLimit)
{
    const auto bytes = encode (*largeTree (20000));
    const auto limitBefore = StateArena::getMaxKeptBytes();

    // Asked for: what the released tree gave back is given to the system, and the next read takes
    // memory from it again.
    decode (bytes).reset();
    const auto kept = StateArena::getNumKeptBytes();
    StateArena::releaseKeptMemory();
    EXPECT_LT (StateArena::getNumKeptBytes(), kept);

    auto taken = StateArena::getNumBytesTakenFromSystem();
    decode (bytes).reset();
    EXPECT_GT (StateArena::getNumBytesTakenFromSystem(), taken);

    // With no room to keep anything, every released tree gives its memory back at once.
    StateArena::setMaxKeptBytes (0);
    EXPECT_LT (StateArena::getNumKeptBytes(), kept);
    taken = StateArena::getNumBytesTakenFromSystem();
    decode (bytes).reset();
    EXPECT_LT (StateArena::getNumKeptBytes(), kept);
    EXPECT_GT (StateArena::getNumBytesTakenFromSystem(), taken);

    StateArena::setMaxKeptBytes (limitBefore);

    // Left unused for its idle time, the pool gives its memory back by itself. The idle time is cut
    // short only once the released tree's memory is kept: a slow run (the sanitizers) would otherwise
    // give it back before it is counted.
    const auto idleTimeBefore = StateArena::getIdleReleaseTime();
    decode (bytes).reset();
    const auto keptUnused = StateArena::getNumKeptBytes();
    ASSERT_GT (keptUnused, 0u);
    StateArena::setIdleReleaseTime (20);

    for (int i = 0; i < 500 && StateArena::getNumKeptBytes() >= keptUnused; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    EXPECT_LT (StateArena::getNumKeptBytes(), keptUnused);
    StateArena::setIdleReleaseTime (idleTimeBefore);
}

TEST_F (CoreStateArena, TreesReadAndReleasedOnManyThreadsShareOnePool)
{
    const auto tree = largeTree (3000);
    const auto bytes = encode (*tree);
    const auto arenasBefore = StateArena::getNumArenas();

    // Each thread reads trees and hands them to the next thread, which releases them while it reads
    // its own: chunks go back to the pool and come out of it on every thread at once.
    constexpr int numThreads = 4, numRounds = 8;
    std::vector<StatePtr> handedOver ((size_t) numThreads);
    std::vector<std::thread> threads;
    std::atomic<int> numWrong { 0 };
    std::mutex handOverLock;

    for (int t = 0; t < numThreads; ++t)
    {
        threads.emplace_back ([&, t]
        {
            for (int round = 0; round < numRounds; ++round)
            {
                auto back = decode (bytes);

                if (back == nullptr || ! back->equals (*tree))
                    ++numWrong;

                StatePtr previous;

                {
                    const std::lock_guard<std::mutex> guard (handOverLock);
                    previous = std::exchange (handedOver[(size_t) ((t + 1) % numThreads)], std::move (back));
                }

                previous.reset();
            }
        });
    }

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (numWrong.load(), 0);
    handedOver.clear();
    EXPECT_EQ (StateArena::getNumArenas(), arenasBefore);

    // The pool holds every chunk it was given back: a read now takes nothing new.
    const auto taken = StateArena::getNumBytesTakenFromSystem();
    auto again = decode (bytes);
    ASSERT_NE (again, nullptr);
    EXPECT_TRUE (again->equals (*tree));
    EXPECT_EQ (StateArena::getNumBytesTakenFromSystem(), taken);
}

} // namespace
} // namespace zek
