/*
 * Tests the two helpers that fill a value holder: convertInto brings a value to a requested class,
 * and storeCopy keeps the value's own class. Both reuse the held object while its class fits and
 * replace it otherwise, so comparing pointers across calls is the main check. A failed conversion
 * must leave the holder as it was, and storing null empties it.
 */
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Element/FramePerSecond.h"
#include "PalvoSDK/Tool/LinkValueHolder.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{
namespace
{

class PalvoSDKLinkValueHolderTest : public test::SdkObjectModelTest
{
protected:
    static zek::Class& classNamed (const char* name)
    {
        auto* cls = zek::findClass (name);
        EXPECT_NE (cls, nullptr) << name;
        return *cls;
    }
};

TEST_F (PalvoSDKLinkValueHolderTest, AValueIsClonedConvertedAndThenReusedInItsHolder)
{
    zek::ObjectOwnedPointer holder;

    // Same class: a clone, not the object itself.
    zek::Percentage half (0.5);
    ASSERT_TRUE (convertInto (holder, half, classNamed ("Percentage")));
    auto* held = dynamic_cast<zek::Percentage*> (holder.get());
    ASSERT_NE (held, nullptr);
    EXPECT_NE (held, &half);
    EXPECT_DOUBLE_EQ (held->getValue(), 0.5);

    // Another class goes through its conversion, into the object already held.
    FramePerSecond rate (25.0);
    // Outside an engine the rate of 25 becomes 0.75. The unchanged address shows that the
    // conversion wrote into the existing object.
    ASSERT_TRUE (convertInto (holder, rate, classNamed ("Percentage")));
    EXPECT_EQ (holder.get(), held);
    EXPECT_DOUBLE_EQ (held->getValue(), 0.75);

    half.setValue (0.25);
    ASSERT_TRUE (convertInto (holder, half, classNamed ("Percentage")));
    EXPECT_EQ (holder.get(), held);
    EXPECT_DOUBLE_EQ (held->getValue(), 0.25);

    // A holder of another class is replaced by a new object of the class asked for.
    ASSERT_TRUE (convertInto (holder, rate, classNamed ("Real")));
    auto* real = dynamic_cast<zek::Real*> (holder.get());
    ASSERT_NE (real, nullptr);
    // The cast above would also accept a class derived from Real, so the exact class is checked as
    // well.
    EXPECT_EQ (real->getClass(), zek::findClass ("Real"));
    EXPECT_DOUBLE_EQ (real->getValue(), 25.0);
}

TEST_F (PalvoSDKLinkValueHolderTest, AValueThatCannotBecomeTheClassLeavesTheHolderAlone)
{
    zek::ObjectOwnedPointer holder;
    zek::Percentage kept (0.5);
    ASSERT_TRUE (convertInto (holder, kept, classNamed ("Percentage")));
    auto* held = holder.get();

    CountAndRate figures;
    EXPECT_FALSE (convertInto (holder, figures, classNamed ("Percentage")));
    // Neither the object nor its number may change, so a failed attempt cannot leave
    // half-converted data behind.
    EXPECT_EQ (holder.get(), held);
    EXPECT_DOUBLE_EQ (dynamic_cast<zek::Percentage&> (*held).getValue(), 0.5);
}

TEST_F (PalvoSDKLinkValueHolderTest, ANewBoundedCountTakesAnyCount)
{
    zek::ObjectOwnedPointer holder;
    // A large count shows that a newly made bounded object does not cut the value down to a bound
    // of its own.
    zek::PositiveInteger count (100000);
    ASSERT_TRUE (convertInto (holder, count, classNamed ("BoundedPositiveInteger")));
    auto* bounded = dynamic_cast<zek::BoundedPositiveInteger*> (holder.get());
    ASSERT_NE (bounded, nullptr);
    EXPECT_EQ (bounded->getValue(), 100000);
}

TEST_F (PalvoSDKLinkValueHolderTest, ACopyIsKeptInTheHeldObjectWhileTheClassStays)
{
    zek::ObjectOwnedPointer holder;
    storeCopy (holder, nullptr);
    EXPECT_EQ (holder.get(), nullptr);

    zek::Percentage first (0.5);
    storeCopy (holder, &first);
    auto* held = dynamic_cast<zek::Percentage*> (holder.get());
    ASSERT_NE (held, nullptr);
    EXPECT_NE (held, &first);

    // The same class again, so the number is copied into the held object and its address stays.
    zek::Percentage second (0.125);
    storeCopy (holder, &second);
    EXPECT_EQ (holder.get(), held);
    EXPECT_DOUBLE_EQ (held->getValue(), 0.125);

    FramePerSecond rate (60.0);
    // The copy takes the class of the new value; nothing is converted to the percentage held
    // before.
    storeCopy (holder, &rate);
    auto* copied = dynamic_cast<FramePerSecond*> (holder.get());
    ASSERT_NE (copied, nullptr);
    EXPECT_DOUBLE_EQ (copied->getValue(), 60.0);

    storeCopy (holder, nullptr);
    EXPECT_EQ (holder.get(), nullptr);
}

} // namespace
} // namespace palvo
