#include "Flox/Core/FloxExecutionContext.h"
#include "Zek/Core/ThrottledLog.h"

#include <gtest/gtest.h>

namespace launcher
{
namespace
{

/** A user interface's context that counts the boxes it would show, and keeps what its views hear. */
class UnaskedLogBoxCountingContext : public flox::FloxExecutionContext
{
public:
    UnaskedLogBoxCountingContext()
    {
        struct Lines : public zek::ExecutionContextView
        {
            explicit Lines (juce::StringArray& l) : lines (l) {}
            void warning (const juce::String& text) override    { lines.add (text); }
            void error (const juce::String& text) override      { lines.add ("error: " + text); }
            juce::StringArray& lines;
        };

        addView (std::make_unique<Lines> (lines));
    }

    juce::StringArray lines;
    int boxes = 0;

protected:
    void showMessageBox (bool, const juce::String&, const juce::String&) override   { ++boxes; }
};

/** A log aimed at a counting context, on a clock the test moves. */
struct UnaskedLogFixture
{
    UnaskedLogFixture()
    {
        log.setTarget (&target);
        log.setClock ([this] { return now; });
    }

    ~UnaskedLogFixture()    { log.setTarget (nullptr); }

    UnaskedLogBoxCountingContext target;
    zek::ThrottledLog log;
    juce::int64 now = 5000000;
};

TEST (UnaskedNetworkLog, EachSenderIsLoggedOncePerIntervalAndNeverInABox)
{
    UnaskedLogFixture f;
    const juce::String ignored = "Ignored datagrams from 10.0.0.9: outside the console's allowed networks";
    const juce::String other = "Ignored datagrams from 10.0.0.10: outside the console's allowed networks";

    // A step of the clock, what is reported then, and whether it reaches the log.
    struct Step { juce::int64 advanceMs; const char* subject; const juce::String* text; bool logged; };
    const Step steps[] =
    {
        { 0,     "10.0.0.9",  &ignored, true  },
        { 10,    "10.0.0.9",  &ignored, false },
        { 0,     "10.0.0.10", &other,   true  },
        { 30000, "10.0.0.9",  &ignored, false },
        { 29989, "10.0.0.9",  &ignored, false },     // 59,999 ms after its line
        { 1,     "10.0.0.9",  &ignored, true  },     // a minute after it
        { 1,     "10.0.0.10", &other,   false },
    };

    for (auto& step : steps)
    {
        f.now += step.advanceMs;
        EXPECT_EQ (f.log.logAbout (step.subject, *step.text), step.logged) << step.subject << " at " << f.now;
    }

    // The second line of a subject tells how many were held back since its first.
    const juce::StringArray expected { ignored, other, ignored + " (3 more in the last 60 s)" };
    EXPECT_EQ (f.target.lines, expected);
    EXPECT_EQ (f.target.boxes, 0);
    EXPECT_EQ (f.log.getNumSubjects(), 2u);
}

TEST (UnaskedNetworkLog, AListenersReportsAreSubjectsOfTheirOwnAndAnErrorIsNoBoxEither)
{
    UnaskedLogFixture f;
    zek::ExecutionContext& asListenersContext = f.log;

    for (int i = 0; i < 5; ++i)
    {
        asListenersContext.warning ("Discovered object is not a network server information");
        asListenersContext.error ("Error reading socket in NetworkDiscoverer");
    }

    EXPECT_EQ (f.target.lines, juce::StringArray ({ "Discovered object is not a network server information",
                                                    "Error reading socket in NetworkDiscoverer" }));
    EXPECT_EQ (f.target.boxes, 0);

    // Without a target nothing is logged, and nothing fails.
    f.log.setTarget (nullptr);
    EXPECT_TRUE (f.log.logAbout ("10.0.0.1", "nobody hears this"));
    EXPECT_EQ (f.target.lines.size(), 2);
}

TEST (UnaskedNetworkLog, AFloodOfSendersFillsNeitherTheTableNorTheLog)
{
    UnaskedLogFixture f;
    const auto senderText = [] (int i) { return "10.1." + juce::String (i / 256) + "." + juce::String (i % 256); };
    const int max = (int) zek::ThrottledLog::maxSubjects;

    for (int i = 0; i < max + 500; ++i)
        f.log.logAbout (senderText (i), "Ignored datagrams from " + senderText (i));

    // The table holds its most; the others are only counted.
    EXPECT_EQ (f.log.getNumSubjects(), (size_t) max);
    EXPECT_EQ (f.target.lines.size(), max);
    EXPECT_EQ (f.log.getNumUnlogged(), 500);

    // An interval later the quiet subjects make room for new ones.
    f.now += f.log.getInterval();
    EXPECT_TRUE (f.log.logAbout ("10.9.9.9", "Ignored datagrams from 10.9.9.9"));
    EXPECT_EQ (f.log.getNumSubjects(), 1u);

    // A sender's text cut to its bound: a subject of that length, a line of that length.
    const auto longText = juce::String::repeatedString ("x", 5000);
    EXPECT_TRUE (f.log.logAbout (longText, longText));
    EXPECT_FALSE (f.log.logAbout (longText + "y", longText));
    EXPECT_EQ (f.target.lines[f.target.lines.size() - 1].length(), zek::ThrottledLog::maxTextLength);
}

} // namespace
} // namespace launcher
