/*
 * Pins down how byte counts are shown, parsed, limited, compared and saved, first for a plain size
 * and then for one with a bound. A holder object declares sizes with units, a rate and a range,
 * because text and limits depend on the declaration and not on the count alone. The bounded size
 * keeps its value below its bound, and a bound of zero forces the value to zero. Setters bring a
 * value into range, while loading refuses one that is out of range. Change counters check that a
 * signal is sent when a request changes something and not when it repeats what is held.
 */
#include "Zek/Standard/Tests/StandardTestSupport.h"

#include "Zek/Atomic/Percentage.h"
#include "Zek/Standard/BoundedMemorySize.h"
#include "Zek/Standard/MemorySize.h"

#include <cmath>
#include <limits>

namespace zek::standardtest
{

namespace
{
    // This is 1024 * 1024 * 1024. The 64-bit type matters, because products such as 1536 *
    // gigabyte = 1649267441664 do not fit in 32 bits.
    constexpr juce::uint64 gigabyte = 1073741824ULL;

    /** Memory sizes whose texts depend on their declarations: a size shown in Gb, a rate, a disk usage
        in Gb, and a size limited to [10, 100]. */
    class StandardMemoryHolder : public Object
    {
    public:
        // Ties each size to the holder as its parent. A size on its own, such as the one built
        // directly at the end of the unit test, has no declaration to take a unit from.
        StandardMemoryHolder()
        {
            for (auto* variable : std::initializer_list<Object*> { &inGigabytes, &rate, &disk, &limited })
                variable->setParent (this);
        }

        MemorySize inGigabytes;
        MemorySize rate;
        BoundedMemorySize disk;
        MemorySize limited;
    };

    class StandardMemoryHolderClass : public CppClassOf<StandardMemoryHolder, StandardMemoryHolderClass>
    {
    public:
        // Attribute values are written as expression text, so a string needs quotes of its own
        // inside the C++ literal, while true, 10 and 100 stand bare.
        StandardMemoryHolderClass() : CppClassOf ({ "Object", false, {}, {
            ZEK_VARIABLE (StandardMemoryHolder, inGigabytes, "MemorySize", false, { { "unit", "\"Gb\"" } }),
            ZEK_VARIABLE (StandardMemoryHolder, rate, "MemorySize", false, { { "rate", "true" } }),
            ZEK_VARIABLE (StandardMemoryHolder, disk, "BoundedMemorySize", false, { { "unit", "\"Gb\"" } }),
            ZEK_VARIABLE (StandardMemoryHolder, limited, "MemorySize", false, { { "minimum", "10" }, { "maximum", "100" } }) } }) {}
    };

    class StandardMemoryTestLibrary : public Library
    {
    public:
        StandardMemoryTestLibrary()                     { addClass<StandardMemoryHolderClass> ("StandardMemoryHolder"); }
        juce::String getLibraryName() const override    { return "StandardMemoryTests"; }
    };

    // Registers the holder's class for each test and removes it afterwards, so tests do not depend
    // on each other. The bounded tests use the same fixture under a second name, which gives them
    // their own suite.
    class StandardMemorySize : public StandardModelTest
    {
    protected:
        StandardMemorySize()
        {
            TopLevelLibrary::getInstance()->addLibrary (std::make_unique<StandardMemoryTestLibrary>());
        }

        ~StandardMemorySize() override
        {
            // The default objects are reset before the library with their classes is removed. If
            // the top-level library no longer exists, there is nothing to undo and it is not
            // created again.
            if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
            {
                topLevel->resetDefaultObjects();
                topLevel->removeLibrary ("StandardMemoryTests");
            }
        }

        // The holder is built directly and not through its class, so the class is set by hand. The
        // declared units and ranges belong to that class.
        static std::unique_ptr<StandardMemoryHolder> createHolder()
        {
            auto holder = std::make_unique<StandardMemoryHolder>();
            holder->setClass (StandardMemoryHolderClass::getInstance());
            return holder;
        }

        // Builds the saved form of a bounded size by hand. The arguments are signed so that a test
        // can also pass a negative value, which no bounded size could hold.
        static StatePtr boundedState (juce::int64 value, juce::int64 bound)
        {
            auto state = makeState();
            state->addVariable ("value", makeState (value));
            state->addVariable ("bound", makeState (bound));
            return state;
        }
    };

    using StandardBoundedMemorySize = StandardMemorySize;
}

//==============================================================================
TEST_F (StandardMemorySize, FormatsHumanReadableCounts)
{
    // Units step at powers of 1024, with one decimal from Kb upwards and a space between
    // thousands. Gb is the largest unit, so 5 * 1024 Gb stays "5 120.0 Gb", and the highest 64-bit
    // count rounds to 2^34 = 17 179 869 184 Gb.
    const std::pair<juce::uint64, const char*> cases[] =
    {
        { 0, "empty" },
        { 1, "1 bytes" },
        { 1023, "1023 bytes" },
        { 1024, "1.0 Kb" },
        { 1536, "1.5 Kb" },
        { 1048575, "1 024.0 Kb" },     // just below a Mb, rounded up in the text
        { 1048576, "1.0 Mb" },
        { 5497558138880ULL, "5 120.0 Gb" },
        { std::numeric_limits<juce::uint64>::max(), "17 179 869 184.0 Gb" },
    };

    for (auto& [count, text] : cases)
    {
        // The static formatter and an undeclared size must agree, which shows that toString adds
        // nothing when no unit or rate is declared.
        EXPECT_EQ (MemorySize::formatBytes (count), text) << count;
        EXPECT_EQ (MemorySize (count).toString(), text) << count;
    }
}

TEST_F (StandardMemorySize, DeclaredUnitAndRateChangeTheText)
{
    auto holder = createHolder();

    // With a declared unit the text is the bare number: 50 * 2^30 bytes give "50.0". The unit also
    // stays fixed for large counts, so 1536 Gb is not scaled further.
    holder->inGigabytes.setValue (50 * gigabyte);
    EXPECT_EQ (holder->inGigabytes.toString(), "50.0");
    holder->inGigabytes.setValue (gigabyte * 1536);
    EXPECT_EQ (holder->inGigabytes.toString(), "1 536.0");

    // A rate of zero reads "0 Mb/s" and not "empty". Other rates pick their unit by size, so 1536
    // becomes 1.5 Kb/s.
    EXPECT_EQ (holder->rate.toString(), "0 Mb/s");
    holder->rate.setValue (1536);
    EXPECT_EQ (holder->rate.toString(), "1.5 Kb/s");

    // The bounded form differs from the plain one: it writes the declared unit once, after both
    // numbers.
    holder->disk.setValueAndBound (50 * gigabyte, 100 * gigabyte);
    EXPECT_EQ (holder->disk.toString(), "50.0 / 100.0 Gb");

    // Without a declaration the bounded size shows human-readable parts and no unit.
    EXPECT_EQ (BoundedMemorySize (1536, 4096).toString(), "1.5 Kb / 4.0 Kb");
}

TEST_F (StandardMemorySize, ParsesDigitsIgnoringBlanksAndCommas)
{
    // Blanks and commas are dropped before the digits are read. A leading plus is accepted, a
    // later one ends the number, so "12+3" gives 12. Empty text counts as 0, and a number that is
    // too long stops at 2^63 - 1, the largest signed 64-bit value.
    const std::pair<const char*, juce::uint64> cases[] =
    {
        { "1,048,576", 1048576 },
        { " 1 048 576 ", 1048576 },
        { "+12", 12 },
        { "12+3", 12 },
        { "", 0 },
        { "99999999999999999999999", 9223372036854775807ULL },
    };

    for (auto& [text, expected] : cases)
    {
        // Starting from 77, which no case expects, makes every successful parse a real change,
        // including the one to 0. That is why exactly one signal is due each time.
        MemorySize size (77);
        ChangeCounter counter;
        counter.attach (size);
        juce::String message;
        EXPECT_TRUE (size.parseText (text, message)) << text;
        EXPECT_EQ (size.getValue(), expected) << text;
        EXPECT_TRUE (message.isEmpty()) << message;
        EXPECT_EQ (counter.of (size), 1) << text;
    }

    // The same count again signals nothing.
    MemorySize same (12);
    ChangeCounter sameCounter;
    sameCounter.attach (same);
    juce::String unused;
    // Parsing succeeds although the count stays 12: the return value tells whether the text was
    // valid, not whether anything changed.
    EXPECT_TRUE (same.parseText ("12", unused));
    EXPECT_EQ (sameCounter.of (same), 0);

    // The message quotes the text as the parser sees it after clean-up, not as typed: "1 Mb" has
    // lost its blank and its capital and appears as "1mb".
    const std::pair<const char*, const char*> failures[] =
    {
        { "1 Mb",     "Could not parse MemorySize value \"1mb\"" },
        { "-5",       "Could not parse MemorySize value \"-5\"" },
        { "\"5\"",    "Could not parse MemorySize value \"\"5\"\"" },
        { "\"12",     "Could not parse MemorySize value \"\"12\"" },
    };

    for (auto& [text, expected] : failures)
    {
        MemorySize size (77);
        ChangeCounter counter;
        counter.attach (size);
        juce::String message;
        EXPECT_FALSE (size.parseText (text, message)) << text;
        EXPECT_EQ (message, expected);
        // A refused text must leave the old count in place and stay silent, so the value is not
        // cleared before the text has been checked.
        EXPECT_EQ (size.getValue(), 77u) << text;
        EXPECT_EQ (counter.of (size), 0) << text;
    }
}

TEST_F (StandardMemorySize, SetsFromDoublesRoundedAndNeverNegative)
{
    MemorySize size;
    ChangeCounter counter;
    counter.attach (size);

    // 1.5 rounds to 2 and so does 2.4. The second call therefore changes nothing, and the counter
    // stays at 1.
    size.setValueFromDouble (1.5);
    EXPECT_EQ (size.getValue(), 2u);
    size.setValueFromDouble (2.4);
    EXPECT_EQ (size.getValue(), 2u);
    EXPECT_EQ (counter.of (size), 1);

    // A negative double must not wrap around to a huge count.
    for (auto x : { -1.0, -0.6, -1.0e30, -std::numeric_limits<double>::infinity(), std::nan ("") })
    {
        // Sets a non-zero count first on each pass, so the 0 checked below has to come from this
        // call and not from the previous one. Not-a-number is treated like the negative inputs.
        size.setValue (5);
        size.setValueFromDouble (x);
        EXPECT_EQ (size.getValue(), 0u) << x;
    }

    // 1e30 is far above 2^64 - 1, about 1.8e19, so the count stops at the largest value it can
    // hold.
    size.setValueFromDouble (1.0e30);
    EXPECT_EQ (size.getValue(), std::numeric_limits<juce::uint64>::max());
}

TEST_F (StandardMemorySize, RangeComesFromTheDeclaration)
{
    MemorySize plain;
    // With no declared range the limits are the widest doubles and the size counts as unbounded.
    // Constraining still rounds to whole bytes: 2.5 becomes 3, and 5000000000.4 becomes
    // 5000000000, which is beyond 32 bits.
    EXPECT_EQ (plain.getMinimum(), lowestDouble);
    EXPECT_EQ (plain.getMaximum(), highestDouble);
    EXPECT_FALSE (plain.isBounded());
    EXPECT_EQ (plain.constrain (5000000000.4), 5000000000.0);
    EXPECT_EQ (plain.constrain (2.5), 3.0);

    auto holder = createHolder();
    // The limits come from the holder's declaration of this variable. 3 is raised to 10, 1000 is
    // lowered to 100, and 42.6 lies inside the range and is only rounded to 43.
    EXPECT_EQ (holder->limited.getMinimum(), 10.0);
    EXPECT_EQ (holder->limited.getMaximum(), 100.0);
    EXPECT_EQ (holder->limited.constrain (3.0), 10.0);
    EXPECT_EQ (holder->limited.constrain (1000.0), 100.0);
    EXPECT_EQ (holder->limited.constrain (42.6), 43.0);

    // The maximum is the largest value allowed, one less than the bound: 11 gives 10. For a bound
    // of 0 it is 0, not the result of 0 - 1.
    BoundedMemorySize bounded (3, 11);
    EXPECT_EQ (bounded.getMaximum(), 10.0);
    EXPECT_EQ (BoundedMemorySize().getMaximum(), 0.0);
}

TEST_F (StandardMemorySize, CopiesComparesAndRoundTrips)
{
    MemorySize source (123456789), target;
    ChangeCounter counter;
    counter.attach (target);

    EXPECT_TRUE (source.copyTo (target));
    EXPECT_EQ (target.getValue(), 123456789u);
    EXPECT_TRUE (target.equals (source));
    EXPECT_EQ (counter.of (target), 1);
    // Copying an equal value still returns true but sends no second signal.
    EXPECT_TRUE (source.copyTo (target));
    EXPECT_EQ (counter.of (target), 1);
    EXPECT_FALSE (MemorySize (1).equals (MemorySize (2)));

    // The last count, 2^64 - 1, is above the largest signed 64-bit integer, so it checks that
    // saving and loading keep the full unsigned range.
    for (auto count : { (juce::uint64) 0, (juce::uint64) 1536, std::numeric_limits<juce::uint64>::max() })
        expectRoundTrips (MemorySize (count), [] { return std::make_unique<MemorySize>(); });

    // A memory size is saved as a bare integer.
    const auto state = StateObjectExporter::objectToState (MemorySize (1536), 0, false);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getType(), State::Type::integer);
}

TEST_F (StandardMemorySize, LoadRefusesAnythingButAnInteger)
{
    MemorySize size (9);
    juce::String reports;
    ToStringExecutionContext context (reports);

    // A real number is refused, not rounded, even though setValueFromDouble would accept 1.5. The
    // failed load writes a report and leaves 9 in place.
    EXPECT_FALSE (loadObjectFromState (size, context, makeState (1.5), false));
    EXPECT_FALSE (reports.isEmpty());
    EXPECT_EQ (size.getValue(), 9u);

    EXPECT_TRUE (loadObjectFromState (size, context, makeState ((juce::int64) 4096), false));
    EXPECT_EQ (size.getValue(), 4096u);
}

TEST_F (StandardMemorySize, IsRegisteredWithItsAttributes)
{
    auto* cls = findClass ("MemorySize");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls, MemorySizeClass::getInstance());
    EXPECT_TRUE (cls->inheritsFrom (NumberClass::getInstance()));

    auto* bounded = findClass ("BoundedMemorySize");
    ASSERT_NE (bounded, nullptr);
    EXPECT_TRUE (bounded->inheritsFrom (cls));

    // The created object belongs to the caller, so it is put into a unique_ptr at once.
    std::unique_ptr<Object> created (bounded->createObject());
    EXPECT_NE (dynamic_cast<BoundedMemorySize*> (created.get()), nullptr);

    // The defaults passed here are false and -1, which differ from the expected results, so a
    // missing attribute would fail the checks. The class minimum of 0 is separate from getMinimum,
    // which gives the lowest double for an undeclared size.
    EXPECT_TRUE (cls->getBooleanAttribute (nullptr, "keepNameInFriendlyNames", false));
    EXPECT_EQ (cls->getIntegerAttribute (nullptr, "minimum", -1), 0);

    // Bounded sizes interpolate as plain sizes.
    const auto key = bounded->getAttributeState (nullptr, "interpolationKey");
    ASSERT_NE (key, nullptr);
    // The key is a class expression and not a plain string, so its type is checked as well as its
    // text.
    EXPECT_EQ (key->getType(), State::Type::classExpression);
    EXPECT_EQ (key->toText().trim(), "MemorySize");
}

//==============================================================================
TEST_F (StandardBoundedMemorySize, KeepsTheValueBelowTheBound)
{
    BoundedMemorySize size (0, 10);
    ChangeCounter counter;
    counter.attach (size);

    // 25 does not fit under the bound of 10, so the value becomes 10 - 1 = 9.
    size.setValue (25);
    EXPECT_EQ (size.getValue(), 9u);

    // Lowering the bound to 5 pulls the value down to 4. Both fields change, but only one signal
    // is sent, which brings the count to 2.
    size.setBound (5);
    EXPECT_EQ (size.getValue(), 4u);
    EXPECT_EQ (size.getBound(), 5u);
    EXPECT_EQ (counter.of (size), 2);

    size.setBound (5);
    EXPECT_EQ (counter.of (size), 2);

    // With a bound of 0 no value lies below it, so 0 is the only value that can be held. Later
    // attempts such as 3 also end at 0.
    size.setBound (0);
    EXPECT_EQ (size.getValue(), 0u);
    size.setValue (3);
    EXPECT_EQ (size.getValue(), 0u);

    size.setValueAndBound (15, 10);
    EXPECT_EQ (size.getValue(), 9u);
    EXPECT_EQ (size.getBound(), 10u);
    const auto changes = counter.of (size);
    // The pair equals what is held, so the call is silent. The count is saved beforehand because
    // the checks here are about the difference.
    size.setValueAndBound (9, 10);
    EXPECT_EQ (counter.of (size), changes);

    // Asking for a value beyond the bound is a change request even when the limit is what is held.
    size.setValueAndBound (15, 10);
    EXPECT_EQ (size.getValue(), 9u);
    EXPECT_EQ (counter.of (size), changes + 1);

    // Through the generic numeric setter the invariant holds as well.
    size.setValueFromDouble (1.0e12);
    EXPECT_EQ (size.getValue(), 9u);
    // The lower end holds too: a negative double gives 0, as it does for a plain size.
    size.setValueFromDouble (-4.0);
    EXPECT_EQ (size.getValue(), 0u);
}

TEST_F (StandardBoundedMemorySize, ParsesValueAndBound)
{
    struct Case { const char* text; bool ok; juce::uint64 value, bound; };
    // The text is split at single blanks into value and bound. "15 10" is limited to 9. With two
    // blanks the bound token is empty and reads as 0, which forces the value from 5 to 0. A single
    // token or empty text fails and leaves the starting pair 1, 2.
    const Case cases[] =
    {
        { "5 10", true, 5, 10 },
        { "15 10", true, 9, 10 },
        { "5  10", true, 0, 0 },       // the empty middle token is the bound
        { "+3 +8", true, 3, 8 },
        { "7", false, 1, 2 },
        { "", false, 1, 2 },
    };

    for (auto& c : cases)
    {
        BoundedMemorySize size (1, 2);
        juce::String message;
        EXPECT_EQ (size.parseText (c.text, message), c.ok) << c.text;
        EXPECT_EQ (size.getValue(), c.value) << c.text;
        EXPECT_EQ (size.getBound(), c.bound) << c.text;

        if (! c.ok)
        {
            EXPECT_EQ (message, "Not enough tokens");
        }
    }
}

TEST_F (StandardBoundedMemorySize, LoadRejectsAValueNotBelowTheBound)
{
    BoundedMemorySize size (1, 4);
    juce::String reports;
    ToStringExecutionContext context (reports);

    // Loading does not limit the value as the setters do: 10 with a bound of 10 is refused, and
    // both fields keep their old contents.
    EXPECT_FALSE (loadObjectFromState (size, context, boundedState (10, 10), false));
    EXPECT_TRUE (reports.contains ("value is too large (in BoundedMemorySize::load)")) << reports;
    EXPECT_EQ (size.getValue(), 1u);
    EXPECT_EQ (size.getBound(), 4u);

    // A negative value is a count beyond every bound, not one below it.
    reports.clear();
    // Read as unsigned, -1 is 2^64 - 1 and so lies above the bound of 10.
    EXPECT_FALSE (loadObjectFromState (size, context, boundedState (-1, 10), false));
    EXPECT_TRUE (reports.contains ("value is too large")) << reports;
    EXPECT_EQ (size.getValue(), 1u);

    reports.clear();
    // The pair 0, 0 is the one exception to the rule that the value lies below the bound. It has
    // to load, because it is a state the setters can produce.
    EXPECT_TRUE (loadObjectFromState (size, context, boundedState (0, 0), false)) << reports;
    EXPECT_EQ (size.getValue(), 0u);
    EXPECT_EQ (size.getBound(), 0u);

    EXPECT_TRUE (loadObjectFromState (size, context, boundedState (7, 8), false)) << reports;
    EXPECT_EQ (size.getValue(), 7u);
    EXPECT_EQ (size.getBound(), 8u);
    EXPECT_TRUE (reports.isEmpty()) << reports;

    // An unknown entry is reported but does not stop the load, so the known value 2 still arrives.
    auto extra = boundedState (2, 3);
    extra->addVariable ("colour", makeState ((juce::int64) 1));
    EXPECT_TRUE (loadObjectFromState (size, context, extra, false));
    EXPECT_TRUE (reports.contains ("Unknown variable colour in BoundedMemorySize")) << reports;
    EXPECT_EQ (size.getValue(), 2u);
}

TEST_F (StandardBoundedMemorySize, EqualityIgnoresAZeroBound)
{
    // With both bounds non-zero, the value and the bound must both match, so 3 of 8 differs from 3
    // of 9. Against a plain size only the count is compared.
    EXPECT_TRUE (BoundedMemorySize (3, 8).equals (BoundedMemorySize (3, 8)));
    EXPECT_TRUE (BoundedMemorySize (0, 0).equals (BoundedMemorySize (0, 8)));
    EXPECT_TRUE (BoundedMemorySize (0, 8).equals (BoundedMemorySize (0, 0)));
    EXPECT_FALSE (BoundedMemorySize (3, 8).equals (BoundedMemorySize (3, 9)));
    EXPECT_FALSE (BoundedMemorySize (3, 8).equals (BoundedMemorySize (4, 8)));
    EXPECT_TRUE (BoundedMemorySize (3, 8).equals (MemorySize (3)));

    // A bound of 0 means "no known whole": only the values are compared.
    EXPECT_TRUE (BoundedMemorySize (3, 0).equals (BoundedMemorySize (3, 8)));
    EXPECT_TRUE (BoundedMemorySize (3, 8).equals (BoundedMemorySize (3, 0)));
}

TEST_F (StandardBoundedMemorySize, AssignsToAPercentageAsAFraction)
{
    Percentage percentage;
    // The fraction is the value divided by the largest allowed value, not by the bound: 5 / (11 -
    // 1) = 0.5.
    BoundedMemorySize half (5, 11);

    EXPECT_TRUE (half.isConvertibleTo (percentage));
    EXPECT_TRUE (half.assignTo (percentage));
    EXPECT_DOUBLE_EQ (percentage.getValue(), 0.5);

    // With a bound of 1 the largest allowed value is 0. The result must be 0 and not the outcome
    // of dividing 0 by 0.
    EXPECT_TRUE (BoundedMemorySize (0, 1).assignTo (percentage));
    EXPECT_EQ (percentage.getValue(), 0.0);

    // 9 is the last value below 10, and 9 / 9 reaches a full 1.0. Dividing by the bound itself
    // would stop at 0.9.
    EXPECT_TRUE (BoundedMemorySize (9, 10).assignTo (percentage));
    EXPECT_EQ (percentage.getValue(), 1.0);
}

TEST_F (StandardBoundedMemorySize, CopiesAndRoundTrips)
{
    BoundedMemorySize source (7, 100), target;
    ChangeCounter counter;
    counter.attach (target);

    EXPECT_TRUE (source.copyTo (target));
    EXPECT_EQ (target.getValue(), 7u);
    EXPECT_EQ (target.getBound(), 100u);
    // Value and bound arrive together, so listeners get one signal for the pair.
    EXPECT_EQ (counter.of (target), 1);
    EXPECT_TRUE (source.copyTo (target));
    EXPECT_EQ (counter.of (target), 1);

    // Into a plain size only the count goes.
    MemorySize plain;
    EXPECT_TRUE (source.copyTo (plain));
    EXPECT_EQ (plain.getValue(), 7u);

    const auto huge = std::numeric_limits<juce::uint64>::max();

    // The pairs cover the zero exception, an ordinary case and the top of the range, where the
    // largest bound holds the largest value below it.
    for (auto& [value, bound] : { std::pair<juce::uint64, juce::uint64> { 0, 0 }, { 7, 100 }, { huge - 1, huge } })
        expectRoundTrips (BoundedMemorySize (value, bound), [] { return std::make_unique<BoundedMemorySize>(); });
}

} // namespace zek::standardtest
