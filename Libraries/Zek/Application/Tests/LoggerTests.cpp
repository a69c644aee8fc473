/*
 * Checks the logger at two levels: LoggerThread alone, writing into a temporary folder, and a
 * whole Program whose views log through it. Writes are queued and reach the disk on the logger's
 * thread, so the tests either poll a file for the expected text or stop the thread before reading.
 * The first group covers order, the queue's bound, unopenable files, pruning and splitting into
 * parts. The second covers file names, stale files and the limits on long or repeated reports.
 */
#include "Zek/Application/LoggerExecutionContextView.h"
#include "Zek/Application/LoggerThread.h"
#include "Zek/Application/Program.h"

#include <gtest/gtest.h>

namespace zek
{
namespace
{

// Gives each test a folder of its own under a random name, so parallel or aborted runs do not
// meet. A logger local to a test body is destroyed before the fixture, hence before the folder is
// deleted.
class LoggerFolder : public ::testing::Test
{
protected:
    LoggerFolder()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("ZekLogger_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()), "", false);
        folder.createDirectory();
    }

    ~LoggerFolder() override
    {
        folder.deleteRecursively();
    }

    /** Waits until file holds expected (the logger writes on its own thread); what it holds then. */
    static juce::String waitForContent (const juce::File& file, const juce::String& expected)
    {
        // Polls for about 5 seconds at most. On a timeout the caller gets the actual content, so
        // its EXPECT_EQ shows the difference.
        for (int i = 0; i < 500 && file.loadFileAsString() != expected; ++i)
            juce::Thread::sleep (10);

        return file.loadFileAsString();
    }

    juce::File folder;
};

TEST_F (LoggerFolder, RecordsReachTheirFilesInOrderAndAClosedFileAppendsAgain)
{
    LoggerThread logger;
    logger.startThread();

    const auto a = folder.getChildFile ("a.txt"), b = folder.getChildFile ("b.txt");

    for (int i = 0; i < 100; ++i)
    {
        // Alternating between two files shows that each gets only its own texts, in the order of
        // the calls.
        logger.write (a, "a" + juce::String (i) + ";");
        logger.write (b, "b" + juce::String (i) + ";");
    }

    logger.write (a, "x");
    logger.write (a, "y");
    logger.flush (a);
    logger.close (a);

    juce::String expectedA, expectedB;

    for (int i = 0; i < 100; ++i)
    {
        expectedA << "a" << i << ";";
        expectedB << "b" << i << ";";
    }

    expectedA << "xy";
    EXPECT_EQ (waitForContent (a, expectedA), expectedA);

    // The content can be complete before the close has been handled, so the closed state is polled
    // separately.
    for (int i = 0; i < 500 && logger.isOpen (a); ++i)
        juce::Thread::sleep (10);

    EXPECT_FALSE (logger.isOpen (a));

    const auto accented = juce::String::fromUTF8 ("z\xc3\xa9");
    logger.write (a, accented);
    logger.close (a);
    EXPECT_EQ (waitForContent (a, expectedA + accented), expectedA + accented);
    // The accented text is 2 characters but 3 bytes in UTF-8 (one for z, two for the accented
    // letter); the rest is ASCII, where length and bytes agree.
    EXPECT_EQ (a.getSize(), expectedA.length() + 3);

    logger.flush (b);
    EXPECT_EQ (waitForContent (b, expectedB), expectedB);
    EXPECT_TRUE (logger.isOpen (b));
}

TEST_F (LoggerFolder, WhatWasQueuedBeforeTheStopIsWritten)
{
    const auto file = folder.getChildFile ("last.txt");
    juce::String expected;

    {
        LoggerThread logger;
        logger.startThread();

        for (int i = 0; i < 2000; ++i)
        {
            logger.write (file, juce::String (i) + "\r\n");
            expected << i << "\r\n";
        }

        logger.write (file, "bye");
        expected << "bye";
        // No flush or close comes before the stop, so the stop itself has to drain the queue. The
        // file is then read without polling, as the thread has ended.
        logger.stopThread (5000);
    }

    EXPECT_EQ (file.loadFileAsString(), expected);
}

TEST_F (LoggerFolder, AFullQueueDropsTextsAndTheFileLearnsHowMany)
{
    LoggerThread logger;
    logger.setMaxQueuedBytes (100);
    const auto file = folder.getChildFile ("bounded.txt");

    // Not started yet: nothing drains, so the bound decides alone (30 bytes a line).
    const auto line = juce::String::repeatedString ("x", 29) + "\n";

    for (int i = 0; i < 10; ++i)
        logger.write (file, line);

    // Three lines take 90 of the 100 bytes; a fourth would make 120, so 7 of the 10 are dropped.
    EXPECT_EQ (logger.getNumDroppedWrites(), 7);

    // Flushes and closes are never dropped; once drained, the next text is preceded by the count.
    logger.flush (file);
    logger.startThread();
    const auto kept = line + line + line;
    EXPECT_EQ (waitForContent (file, kept), kept);

    logger.write (file, "after\n");
    logger.close (file);
    const auto expected = kept + "[Logger] 7 log line(s) dropped: the log queue was full\nafter\n";
    EXPECT_EQ (waitForContent (file, expected), expected);
    // Reporting the loss in the file does not reset the counter.
    EXPECT_EQ (logger.getNumDroppedWrites(), 7);
}

TEST_F (LoggerFolder, AFileThatCannotBeOpenedSwallowsItsRecords)
{
    LoggerThread logger;
    logger.startThread();

    const auto blocked = folder.getChildFile ("not-a-folder");
    blocked.replaceWithText ("file");
    // The parent of this path is a plain file, so the log can be neither created nor opened.
    const auto inside = blocked.getChildFile ("log.txt");
    const auto fine = folder.getChildFile ("fine.txt");

    logger.write (inside, "lost");
    logger.write (fine, "kept");
    logger.close (fine);

    EXPECT_EQ (waitForContent (fine, "kept"), "kept");
    EXPECT_FALSE (inside.exists());
    // The logger still counts the file as open after the failure; isOpen() therefore does not
    // prove that a file exists on disk.
    EXPECT_TRUE (logger.isOpen (inside));
}

TEST_F (LoggerFolder, PruningDeletesTheOldestClosedLogsDownToTheLimit)
{
    LoggerThread logger;
    logger.startThread();

    const auto now = juce::Time::getCurrentTime();
    juce::Array<juce::File> files;

    for (int i = 0; i < 4; ++i)
    {
        files.add (folder.getChildFile ("log" + juce::String (i) + ".txt"));
        files.getLast().replaceWithText (juce::String::repeatedString ("x", 100));
        // Ages run from 10 hours for log0 down to 7 for log3, which fixes the order of deletion.
        files.getLast().setLastModificationTime (now - juce::RelativeTime::hours (10 - i));
    }

    folder.getChildFile ("other.dat").replaceWithText (juce::String::repeatedString ("x", 1000));

    // The oldest is open: it stays even though the limit is exceeded.
    logger.write (files[0], "y");
    logger.flush (files[0]);

    for (int i = 0; i < 500 && ! logger.isOpen (files[0]); ++i)
        juce::Thread::sleep (10);

    logger.pruneLogFiles (folder, 250);
    // The logs hold about 401 bytes with the added y. Deleting log1 leaves 301 and log2 leaves
    // 201, which is within 250, so log3 stays. The 1000 bytes of other.dat do not count, or log3
    // would have to go too.
    EXPECT_TRUE (files[0].exists());
    EXPECT_FALSE (files[1].exists());
    EXPECT_FALSE (files[2].exists());
    EXPECT_TRUE (files[3].exists());
    EXPECT_TRUE (folder.getChildFile ("other.dat").exists());

    logger.pruneLogFiles (folder, 0);
    EXPECT_TRUE (files[0].exists());
    EXPECT_FALSE (files[3].exists());
}

TEST_F (LoggerFolder, AFilePastItsCapGoesOnInItsNextPartAndTheClosedPartsArePruned)
{
    LoggerThread logger;
    logger.setMaxFileBytes (100);
    // Deletes nothing at this size, but gives the logger a folder and a limit for its own pruning
    // later on.
    logger.pruneLogFiles (folder, 1000000);
    logger.startThread();

    const auto file = folder.getChildFile ("Palvo 9.1 Diagnostics 2026-1-2_3-4-5.txt");
    const auto part = [&] (int n) { return LoggerThread::getPartFile (file, n); };
    // Part 1 is the file itself; later parts put their number before the extension.
    EXPECT_EQ (part (1), file);
    EXPECT_EQ (part (3).getFileName(), "Palvo 9.1 Diagnostics 2026-1-2_3-4-5.3.txt");

    // 30 bytes a line: the fourth passes the cap and is its file's last, never cut.
    const auto line = juce::String::repeatedString ("x", 29) + "\n";

    for (int i = 0; i < 10; ++i)
        logger.write (file, line);

    logger.flush (file);
    const auto four = juce::String::repeatedString (line, 4);
    // Ten lines split as 4, 4 and 2. Waiting for the third part is enough: the earlier ones were
    // finished before it began, so they are read at once.
    EXPECT_EQ (waitForContent (part (3), line + line), line + line);
    EXPECT_EQ (file.loadFileAsString(), four);
    EXPECT_EQ (part (2).loadFileAsString(), four);
    EXPECT_FALSE (logger.isOpen (file));
    EXPECT_FALSE (logger.isOpen (part (2)));
    EXPECT_TRUE (logger.isOpen (part (3)));

    // The full parts are closed: pruning deletes them, never the part being written.
    logger.pruneLogFiles (folder, 0);
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (part (2).exists());
    EXPECT_TRUE (part (3).exists());

    // Past its cap, a part is pruned by the logger itself to the limit last given.
    logger.write (file, line);
    // Part 3 held 60 bytes: the first two of these lines bring it to 120, past the cap, and the
    // third opens part 4. The limit is now 0, so the closed part 3 has to go.
    logger.write (file, line);
    logger.write (file, line);
    logger.flush (file);
    EXPECT_EQ (waitForContent (part (4), line), line);

    for (int i = 0; i < 500 && part (3).exists(); ++i)
        juce::Thread::sleep (10);

    EXPECT_FALSE (part (3).exists());

    // A file closed and written again goes on in the part it had reached.
    logger.close (file);
    logger.write (file, "after\n");
    logger.close (file);
    EXPECT_EQ (waitForContent (part (4), line + "after\n"), line + "after\n");
    // Writes still name the original path, yet they must not bring the pruned first part back.
    EXPECT_FALSE (file.exists());
}

//==============================================================================
class LoggerTestProgram : public Program
{
public:
    // The random name gives each program its own data directory, which the tests delete whole at
    // their end.
    LoggerTestProgram() : Program ("ZekLoggerTest" + juce::String (juce::Random::getSystemRandom().nextInt (1000000)), "dev") {}
};

TEST (LoggerProgram, LogFileNamesAndOperationsWithoutALoggerThread)
{
    LoggerTestProgram program;
    // juce::Time counts months from 0, so 2 is March and the name below reads 2026-3-7, without
    // padding zeros.
    program.startTime.setValue (juce::Time (2026, 2, 7, 9, 5, 3));

    const auto file = program.makeLogFile ("Program", ".txt", true);
    EXPECT_EQ (file.getFileName(), program.getProgramName() + " dev Program 2026-3-7_9-5-3.txt");
    EXPECT_EQ (file.getParentDirectory(), program.getDataDirectory ("logs"));
    EXPECT_EQ (program.makeLogFile ("View", ".log", false).getFileName(), program.getProgramName() + " dev View.log");

    // No logger thread: nothing is written, nothing fails, nothing is shown.
    program.writeToLog (file, "text");
    program.closeLog (file);
    program.revealLogFiles();
    EXPECT_FALSE (file.exists());

    program.getDataDirectory().deleteRecursively();
}

TEST (LoggerProgram, AViewReplacesAFileLeftAtItsPath)
{
    LoggerTestProgram program;
    ASSERT_TRUE (program.startUp ({}));

    // A file of an earlier run under the same names and start second.
    const auto file = program.makeLogFile ("Stale", ".txt", true);
    ASSERT_TRUE (file.replaceWithText ("left over from an earlier run\r\n"));

    {
        // The view lives in an inner scope so that its last lines are queued before shutDown()
        // ends the logger thread.
        LoggerExecutionContextView view ("Stale");
        EXPECT_EQ (view.getFile(), file);
        view.writeLine ("fresh");
    }

    program.shutDown();     // the logger thread writes everything before it ends

    const auto text = file.loadFileAsString();
    EXPECT_FALSE (text.contains ("left over")) << text;
    EXPECT_TRUE (text.contains ("-------------------------- hello ------------------------------")) << text;
    EXPECT_TRUE (text.contains ("\tfresh\r\n")) << text;

    program.getDataDirectory().deleteRecursively();
}

TEST (LoggerProgram, APeersLongTextsAreCutAndRepeatedReportsCounted)
{
    LoggerTestProgram program;
    ASSERT_TRUE (program.startUp ({}));
    // 65536 characters; written in full, the 1201 errors below would come to more than 78 million.
    const auto huge = juce::String::repeatedString ("x", 1 << 16);

    {
        LoggerExecutionContextView view ("Flood");

        // A flood of one error with a huge text, then another line, then the error again.
        for (int i = 0; i < 1200; ++i)
            view.error ("Could not find class \"" + huge + "\"");

        view.warning ("other");
        view.warning ("other");
        view.information ("done");
        // Other lines came in between, so this counts as a new report and is written out again,
        // not added to the earlier count.
        view.error ("Could not find class \"" + huge + "\"");
    }

    program.shutDown();

    // The start time has not changed, so this gives the same path that the view wrote to.
    const auto file = program.makeLogFile ("Flood", ".txt", true);
    const auto text = file.loadFileAsString();
    EXPECT_LT (file.getSize(), 8 * LoggerExecutionContextView::maxLineLength) << "a bounded log";

    juce::StringArray lines;
    lines.addLines (text);
    lines.removeEmptyStrings();
    juce::StringArray reports;

    for (auto& line : lines)
    {
        // Drops what stands before the first tab, then the banner and heading lines. Only 40
        // characters are kept, so that a cut line can be compared by its start.
        const auto body = line.fromFirstOccurrenceOf ("\t", false, false);

        if (! body.contains ("-----") && ! body.startsWith ("Program:") && ! body.startsWith ("Branch:"))
            reports.add (body.substring (0, 40));
    }

    const juce::String errorStart = ("Error: Could not find class \"" + huge).substring (0, 40);
    // Of 1200 equal errors the first is written and 1199 are counted: a note comes at 1000
    // repeats, and the other 199 are noted when a different line arrives. The second warning
    // likewise becomes a count of 1.
    EXPECT_EQ (reports, juce::StringArray (std::initializer_list<juce::String> { errorStart,
                                             "(repeated 1000 more times)",
                                             "(repeated 199 more times)",
                                             "Warning: other",
                                             "(repeated 1 more times)",
                                             "Information: done",
                                             errorStart })) << reports.joinIntoString ("\n");
    // The count is that of the whole uncut line: 7 characters for the "Error: " prefix, 22 up to
    // the opening quote and 1 closing quote make the 30, so 65566 in all.
    EXPECT_TRUE (text.contains ("... (" + juce::String (huge.length() + 30) + " characters)")) << text.substring (0, 6000);

    program.getDataDirectory().deleteRecursively();
}

} // namespace
} // namespace zek
