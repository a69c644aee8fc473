/*
 * Tests a seed object that holds a number and a flag and can stand in for an integer. The class is
 * checked first, then conversion, where integers receive only the number while another seed
 * receives both parts. The last test covers copying, comparison and saving, in which the flag
 * counts as much as the number.
 */
#include "Zek/Standard/Tests/StandardTestSupport.h"

#include "Zek/Atomic/Real.h"
#include "Zek/Standard/Seed.h"

namespace zek::standardtest
{
namespace
{

using StandardSeed = StandardModelTest;

TEST_F (StandardSeed, ClassAndDefaults)
{
    auto* cls = findClass ("Seed");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls, SeedClass::getInstance());
    EXPECT_EQ (cls->getDeclaredBaseClass(), findClass ("Object"));
    EXPECT_FALSE (cls->isAbstract());

    std::unique_ptr<Object> made (cls->createObject());
    auto* seed = dynamic_cast<Seed*> (made.get());
    ASSERT_NE (seed, nullptr);
    EXPECT_EQ (seed->value.getValue(), 0);
    EXPECT_FALSE (seed->incrementAtActivation.getValue());

    // The order matters as well as the count, because variables can be reached by index as well as
    // by name.
    ASSERT_EQ (made->getNumVariables(), 2);
    EXPECT_EQ (made->getVariable (0), &seed->value);
    EXPECT_EQ (made->getVariable (1), &seed->incrementAtActivation);
    EXPECT_EQ (made->findVariable ("value"), &seed->value);
    EXPECT_EQ (made->findVariable ("incrementAtActivation"), &seed->incrementAtActivation);
    EXPECT_EQ (seed->value.getClassName(), "PositiveInteger");
}

TEST_F (StandardSeed, ConvertsAndAssignsToEveryInteger)
{
    Seed seed (1234, true);
    Integer integer;
    PositiveInteger positive;
    ChangeCounter counter;
    // The view must be removed again at the end of the test: the counter is declared after the
    // integer and so is destroyed before it.
    integer.addView (&counter);

    EXPECT_TRUE (seed.isConvertibleTo (integer));
    EXPECT_TRUE (seed.isConvertibleTo (positive));

    EXPECT_TRUE (seed.assignTo (integer));
    EXPECT_EQ (integer.getValue(), 1234);
    // The assignment goes through the target's normal notification, exactly once.
    EXPECT_EQ (counter.of (integer), 1);

    EXPECT_TRUE (seed.assignTo (positive));
    EXPECT_EQ (positive.getValue(), 1234);

    // Through the generic conversion too.
    Integer converted;
    EXPECT_TRUE (seed.convertTo (converted));
    EXPECT_EQ (converted.getValue(), 1234);

    // Not a number in general: a real or a text follow the generic rule, which refuses.
    Real real;
    StringObject text;
    EXPECT_FALSE (seed.isConvertibleTo (real));
    EXPECT_FALSE (seed.isConvertibleTo (text));
    EXPECT_FALSE (seed.assignTo (text));
    EXPECT_EQ (text.getValue(), "");

    // Another seed is assigned as a whole (same class: a copy).
    Seed other;
    EXPECT_TRUE (seed.isConvertibleTo (other));
    EXPECT_TRUE (seed.assignTo (other));
    EXPECT_TRUE (other.equals (seed));

    integer.removeView (&counter);
}

TEST_F (StandardSeed, CopiesComparesAndRoundTripsByItsVariables)
{
    const Seed seed (77, true);
    Seed copy;
    EXPECT_FALSE (copy.equals (seed));
    EXPECT_TRUE (seed.copyTo (copy));
    EXPECT_TRUE (copy.equals (seed));
    EXPECT_EQ (copy.value.getValue(), 77);
    EXPECT_TRUE (copy.incrementAtActivation.getValue());

    // The numbers are still equal here, so a difference in the flag alone must make two seeds
    // unequal.
    copy.incrementAtActivation.setValue (false);
    EXPECT_FALSE (copy.equals (seed));

    expectRoundTrips (seed, [] { return std::make_unique<Seed>(); });
    // The targets start at 5 and true, so a default seed passes only if loading brings back its 0
    // and false. Defaults left out on saving must not leave the target's old values standing.
    expectRoundTrips (Seed(), [] { return std::make_unique<Seed> (5, true); });

    const auto state = StateObjectExporter::objectToState (seed, 0, false);
    ASSERT_NE (state, nullptr);
    // The text is trimmed so that only the value itself is compared, not any white space around
    // it.
    EXPECT_EQ (state->findVariableValue ("value")->toText().trim(), "77");
    EXPECT_EQ (state->findVariableValue ("incrementAtActivation")->toText().trim(), "true");
}

} // namespace
} // namespace zek::standardtest
