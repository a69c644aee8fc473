/*
 * Checks how driver messages and shader compiler logs become readable lines. Message enums are
 * first turned into text directly, then a real debug context sends a deliberate GL error through
 * the same path to the captured debug output. Log lines are parsed one at a time into code, line
 * index and message; whole logs then go through reportInfoLog into an execution context, whose
 * view sorts them into errors and warnings. The driver part needs an order: the debug option
 * before the context is made, and the output enabled before the wrong call.
 */
#include "Graphics/OpenGL/GLDebugOutput.h"
#include "Graphics/OpenGL/Tests/EglTestContext.h"

#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ExecutionContext.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

TEST (GLDebugOutput, MessagesReadSourceTypeSeverityAndText)
{
    struct Case { GLenum source, type, severity; const char* expected; };
    // Values without a name of their own read Other: the unknown 0x1234 as source or severity, the
    // marker and push group types, and the notification severity.
    const Case cases[] = {
        { GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_PERFORMANCE, GL_DEBUG_SEVERITY_MEDIUM, "OpenGL Performance Medium abc" },
        { GL_DEBUG_SOURCE_WINDOW_SYSTEM, GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR, GL_DEBUG_SEVERITY_LOW, "Windows Deprecated behavior Low abc" },
        { GL_DEBUG_SOURCE_SHADER_COMPILER, GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR, GL_DEBUG_SEVERITY_HIGH, "Shader Compiler Undefined behavior High abc" },
        { GL_DEBUG_SOURCE_THIRD_PARTY, GL_DEBUG_TYPE_PORTABILITY, GL_DEBUG_SEVERITY_NOTIFICATION, "Third Party Portability Other abc" },
        { GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, GL_DEBUG_SEVERITY_HIGH, "Application Other High abc" },
        { GL_DEBUG_SOURCE_OTHER, GL_DEBUG_TYPE_PUSH_GROUP, GL_DEBUG_SEVERITY_LOW, "Other Other Low abc" },
        { 0x1234, GL_DEBUG_TYPE_ERROR, 0x1234, "Other Error Other abc" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getDebugMessageLine (c.source, c.type, c.severity, "abc"), c.expected);
}

TEST (GLDebugOutput, ADebugContextWritesTheDriversMessagesToTheDebugOutputUntilSwitchedOff)
{
    test::EglTestContext::Options options;
    options.debug = true;
    test::EglTestContext context (options);
    ASSERT_TRUE (context.isValid()) << context.getError();
    auto& table = context.getTable();

    zek::ScopedDebugOutputCapture capture;
    table.enableDebugOutput (true);
    EXPECT_TRUE (table.isEnabled (GLFunctionTable::debugOutputSynchronous));
    // 0x1234 is no GL capability, so the call raises GL_INVALID_ENUM. Output is synchronous, so
    // the line is already captured when the call returns.
    context.gl().Enable (0x1234);
    EXPECT_TRUE (capture.getLines().contains ("OpenGL Error High GL_INVALID_ENUM in glEnable(0x1234)"))
        << capture.getLines().joinIntoString ("\n");

    const auto linesBefore = capture.getLines().size();
    table.disableDebugOutput();
    EXPECT_FALSE (context.gl().IsEnabled (GL_DEBUG_OUTPUT_SYNCHRONOUS));
    // The same wrong call as before, which must now add no line.
    context.gl().Enable (0x1234);
    EXPECT_EQ (capture.getLines().size(), linesBefore);
    // Switching the messages off does not stop GL from setting its error flag, so the flag is
    // cleared at the end.
    table.clearErrors();
}

//==============================================================================
TEST (GLInfoLog, CompilerLinesParseIntoCodeLineAndMessage)
{
    bool isError = false;
    int lineIndex = 0;
    juce::String message;
    EXPECT_EQ (parseInfoLogLine ("0(12) : error C1008: undefined variable", isError, lineIndex, message), 1008);
    EXPECT_TRUE (isError);
    EXPECT_EQ (lineIndex, 11);
    EXPECT_EQ (message, "Undefined variable (C1008)");

    // W7 gives 0 rather than 7: the line was understood but has no C number. The value -1 is kept
    // for lines that do not parse.
    EXPECT_EQ (parseInfoLogLine ("0(3) : warning W7: unused value", isError, lineIndex, message), 0);
    EXPECT_FALSE (isError);
    EXPECT_EQ (lineIndex, 2);
    EXPECT_EQ (message, "Unused value (W7)");

    // Each line breaks the form in one way: another compiler's layout, a missing bracket, a note,
    // no colon after the code, an empty code, an empty message, or nothing at all.
    for (const char* line : { "ERROR: 0:12: x : undeclared identifier", "0:4(11): error: `x' undeclared",
                              "0(12 : error C1008: x", "0(12) : note C1: x", "0(12) : error C1008 no separator",
                              "0(12) : error : empty code", "0(12) : error C1008: ", "" })
        EXPECT_EQ (parseInfoLogLine (line, isError, lineIndex, message), -1) << line;
}

/** Collects what an execution context is told, errors and warnings apart. */
class InfoLogCollector : public zek::ExecutionContextView
{
public:
    InfoLogCollector (juce::StringArray& e, juce::StringArray& w) : errors (e), warnings (w) {}
    void error (const juce::String& text) override      { errors.add (text); }
    void warning (const juce::String& text) override    { warnings.add (text); }

private:
    juce::StringArray& errors;
    juce::StringArray& warnings;
};

struct ReportedInfoLog
{
    juce::StringArray errors, warnings;
};

ReportedInfoLog reportInfoLogForTest (const juce::String& log)
{
    // Declared before the context so that it outlives the view, which the context owns and which
    // writes into these arrays by reference.
    ReportedInfoLog reported;
    zek::ExecutionContext context;
    context.addView (std::make_unique<InfoLogCollector> (reported.errors, reported.warnings));
    reportInfoLog (log, context);
    return reported;
}

TEST (GLInfoLog, EachLineIsReportedAsItsCompilerFormSays)
{
    const auto reported = reportInfoLogForTest (
        "0:4(11): error: `colour' undeclared\n"
        "0(12) : error C1008: undefined variable\n"
        "\n"
        "Fragment info\n"
        "--------------\n"
        "0(3) : warning W7: unused value\n"
        "0(5) : warning C7527: dropped\n"
        "0(6) : error C7530: dropped too\n"
        "0(7) : error X1: bad\n");

    // The first line does not parse and is passed on unchanged. C1008 is reported with its code,
    // X1 with its line, where index 6 is shown as 7. The blank line, the headings, C7527 and C7530
    // are reported nowhere.
    EXPECT_EQ (reported.errors, (juce::StringArray { "0:4(11): error: `colour' undeclared",
                                                     "Undefined variable (C1008) code: 1008",
                                                     "Bad (X1) at line 7" }));
    EXPECT_EQ (reported.warnings, (juce::StringArray { "Unused value (W7) at line 3" }));
}

TEST (GLInfoLog, ALongLogIsCutAfterAHundredLines)
{
    juce::StringArray lines;
    // This form does not parse, so each line arrives unchanged and can be compared directly.
    for (int i = 0; i < 150; ++i)
        lines.add ("0:" + juce::String (i) + "(1): error: line " + juce::String (i));
    const auto reported = reportInfoLogForTest (lines.joinIntoString ("\n"));

    // Of 150 lines the first 100 are kept, and one closing line counts the other 50.
    ASSERT_EQ (reported.errors.size(), 101);
    EXPECT_EQ (reported.errors[99], lines[99]);
    EXPECT_EQ (reported.errors[100], "[Truncated 50 other error message lines...]");

    // Exactly 100 lines is the limit: all are kept and no closing line is added.
    lines.removeRange (100, 50);
    EXPECT_EQ (reportInfoLogForTest (lines.joinIntoString ("\n")).errors.size(), 100);
}

} // namespace
} // namespace graphics
