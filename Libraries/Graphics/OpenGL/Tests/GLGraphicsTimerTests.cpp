// GPU timers, time stamps and the time-stamp ring. Most cases put a scripted clock in the place of
// the table's query entry points (time stamps chosen by the test, results counted); one runs them on
// the real driver.

#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/OpenGL/GLGraphicsTime.h"
#include "Graphics/OpenGL/GLGraphicsTimer.h"
#include "Graphics/OpenGL/GraphicsTimeRing.h"
#include "Graphics/OpenGL/Tests/EglTestContext.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace graphics
{
namespace
{

//==============================================================================
/** What the scripted clock answers; one at a time (the entry points are plain functions). */
struct ScriptedQueryClock
{
    std::map<GLuint, GLuint64> stamps;
    GLuint64 next = 1000000;
    GLuint64 increment = 1000;
    bool available = false;
    int resultReads = 0;
    int availabilityAsks = 0;
};

ScriptedQueryClock* scriptedClock = nullptr;

void GLAD_API_PTR scriptedQueryCounter (GLuint id, GLenum target)
{
    EXPECT_EQ (target, (GLenum) GL_TIMESTAMP);
    scriptedClock->stamps[id] = scriptedClock->next;
    scriptedClock->next += scriptedClock->increment;
}

void GLAD_API_PTR scriptedGetQueryObjectui64v (GLuint id, GLenum pname, GLuint64* value)
{
    EXPECT_EQ (pname, (GLenum) GL_QUERY_RESULT);
    ++scriptedClock->resultReads;
    *value = scriptedClock->stamps.at (id);
}

void GLAD_API_PTR scriptedGetQueryObjectuiv (GLuint, GLenum pname, GLuint* value)
{
    EXPECT_EQ (pname, (GLenum) GL_QUERY_RESULT_AVAILABLE);
    ++scriptedClock->availabilityAsks;
    *value = scriptedClock->available ? 1 : 0;
}

/** Puts the scripted clock in the table's place while it lives (queries are still made and deleted
    by the driver). */
class ScopedScriptedQueryClock
{
public:
    explicit ScopedScriptedQueryClock (GLFunctionTable& table) : gl (table.gl()), saved (table.gl())
    {
        scriptedClock = &clock;
        gl.QueryCounter = scriptedQueryCounter;
        gl.GetQueryObjectui64v = scriptedGetQueryObjectui64v;
        gl.GetQueryObjectuiv = scriptedGetQueryObjectuiv;
    }

    ~ScopedScriptedQueryClock()
    {
        gl = saved;
        scriptedClock = nullptr;
    }

    ScriptedQueryClock clock;

private:
    GladGLContext& gl;
    GladGLContext saved;
};

/** A fresh OpenGL context on llvmpipe; the test fails when there is none. */
class GLGraphicsTimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = std::make_unique<test::EglTestContext>();
        ASSERT_TRUE (context->isValid()) << context->getError();
    }

    GLFunctionTable& table()    { return context->getTable(); }

    std::unique_ptr<test::EglTestContext> context;
};

/** A graphics context whose time stamps are real ones on a table, counted. */
class TimeMakingContext : public test::InertGraphicsContext
{
public:
    explicit TimeMakingContext (GLFunctionTable& tableToUse) : table (tableToUse) {}

    GLGraphicsTime* createTime() override
    {
        ++timesMade;
        return new GLGraphicsTime (table);
    }

    GLFunctionTable& table;
    int timesMade = 0;
};

//==============================================================================
TEST_F (GLGraphicsTimerTest, TimerReportsTheLongerOfTheGpuAndCpuDurationsAndReadsTheGpuOnce)
{
    ScopedScriptedQueryClock scripted (table());
    auto& clock = scripted.clock;
    GLGraphicsTimer timer (table());

    // Nothing measured yet: no result, and the driver is not asked for one.
    EXPECT_FALSE (timer.isResultAvailable());
    EXPECT_EQ (timer.getElapsedMilliseconds(), 0.0);
    EXPECT_EQ (clock.resultReads + clock.availabilityAsks, 0);

    // 2.5 ms on the GPU, at least 4 ms on the CPU: the CPU's figure.
    clock.increment = 2500000;
    timer.start();
    EXPECT_TRUE (timer.isRunning());
    EXPECT_EQ (timer.getElapsedMilliseconds(), 0.0) << "a running timer has no result";
    juce::Thread::sleep (5);
    timer.stop();
    EXPECT_FALSE (timer.isRunning());

    const auto cpuBound = timer.getElapsedMilliseconds();
    EXPECT_GE (cpuBound, 4.0);
    EXPECT_LT (cpuBound, 5000.0);
    EXPECT_EQ (clock.resultReads, 2);
    EXPECT_EQ (timer.getElapsedMilliseconds(), cpuBound);
    EXPECT_EQ (clock.resultReads, 2) << "the GPU query is read once per measure";

    struct Case
    {
        const char* name;
        GLuint64 begin, increment;
        double expected;
    };

    const Case cases[] =
    {
        { "GPU-bound", 1000000, 5000000000ull, 5000.0 },
        // The GPU clock wraps between the two stamps: the unsigned difference is still 3 s.
        { "wrapping clock", std::numeric_limits<GLuint64>::max() - 500000, 3000000000ull, 3000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        clock.next = c.begin;
        clock.increment = c.increment;
        const auto readsBefore = clock.resultReads;
        timer.start();
        timer.stop();
        EXPECT_EQ (timer.getElapsedMilliseconds(), c.expected);
        EXPECT_EQ (clock.resultReads, readsBefore + 2) << "a new start forgets the previous result";
    }

    clock.available = false;
    EXPECT_FALSE (timer.isResultAvailable());
    clock.available = true;
    EXPECT_TRUE (timer.isResultAvailable());
}

TEST_F (GLGraphicsTimerTest, TimeStampIsReadOnceAfterEachIssue)
{
    ScopedScriptedQueryClock scripted (table());
    auto& clock = scripted.clock;
    GLGraphicsTime time (table());

    EXPECT_FALSE (time.isIssued());
    EXPECT_FALSE (time.isResultAvailable());
    EXPECT_EQ (time.getTimestamp(), 0u);
    EXPECT_EQ (clock.resultReads + clock.availabilityAsks, 0) << "nothing issued, nothing asked";

    clock.next = 7000000;
    time.issue();
    EXPECT_TRUE (time.isIssued());
    EXPECT_FALSE (time.isResultAvailable());
    clock.available = true;
    EXPECT_TRUE (time.isResultAvailable());

    EXPECT_EQ (time.getTimestamp(), 7000000u);
    EXPECT_FALSE (time.isIssued());
    EXPECT_EQ (clock.resultReads, 1);

    // Read: the kept value, without the driver.
    clock.available = false;
    const auto asks = clock.availabilityAsks;
    EXPECT_TRUE (time.isResultAvailable());
    EXPECT_EQ (time.getTimestamp(), 7000000u);
    EXPECT_EQ (clock.resultReads, 1);
    EXPECT_EQ (clock.availabilityAsks, asks);

    time.issue();
    EXPECT_FALSE (time.isResultAvailable()) << "a new issue forgets the value read";
    EXPECT_EQ (time.getTimestamp(), 7001000u);
    EXPECT_EQ (clock.resultReads, 2);
}

TEST_F (GLGraphicsTimerTest, TimersAndTimeStampsMeasureOnTheDriver)
{
    auto& gl = context->gl();
    GLuint queryNames[3] = {};

    {
        GLGraphicsTime first (table()), second (table());
        GLGraphicsTimer timer (table());

        first.issue();
        timer.start();
        // Some work between the stamps (a surfaceless context has no frame buffer to clear).
        std::vector<float> data (1 << 18, 0.5f);
        GLuint buffer = 0;
        gl.GenBuffers (1, &buffer);
        gl.BindBuffer (GL_ARRAY_BUFFER, buffer);
        gl.BufferData (GL_ARRAY_BUFFER, (GLsizeiptr) (data.size() * sizeof (float)), data.data(), GL_STATIC_DRAW);
        gl.BindBuffer (GL_ARRAY_BUFFER, 0);
        gl.DeleteBuffers (1, &buffer);
        timer.stop();
        second.issue();
        gl.Finish();

        EXPECT_TRUE (first.isResultAvailable());
        EXPECT_TRUE (second.isResultAvailable());
        EXPECT_TRUE (timer.isResultAvailable());

        const auto firstStamp = first.getTimestamp();
        EXPECT_GT (firstStamp, 0u);
        EXPECT_GE (second.getTimestamp(), firstStamp);

        const auto elapsed = timer.getElapsedMilliseconds();
        EXPECT_GE (elapsed, 0.0);
        EXPECT_LT (elapsed, 60000.0);
        EXPECT_EQ (gl.GetError(), (GLenum) GL_NO_ERROR);

        // The names of the queries in use, found as the driver's next free ones are: each is a query.
        gl.GenQueries (3, queryNames);
        gl.DeleteQueries (3, queryNames);
        EXPECT_GE (queryNames[0], 5u);

        for (GLuint name = 1; name < queryNames[0]; ++name)
            EXPECT_TRUE (gl.IsQuery (name)) << name;
    }

    // Destroyed: their queries are gone.
    for (GLuint name = 1; name < queryNames[0]; ++name)
        EXPECT_FALSE (gl.IsQuery (name)) << name;

    EXPECT_EQ (gl.GetError(), (GLenum) GL_NO_ERROR);
}

//==============================================================================
TEST_F (GLGraphicsTimerTest, RingReadsTheTimeStampIssuedTwoStepsEarlier)
{
    ScopedScriptedQueryClock scripted (table());
    auto& clock = scripted.clock;
    clock.next = 5000;
    clock.increment = 1000;

    TimeMakingContext graphicsContext (table());
    GraphicsTimeRing ring;
    uint64_t stamp = 12345;

    // Without time stamps nothing is issued or stored.
    EXPECT_FALSE (ring.step (stamp));
    EXPECT_EQ (stamp, 12345u);

    EXPECT_TRUE (ring.initialize (graphicsContext));
    EXPECT_EQ (graphicsContext.timesMade, 3);
    EXPECT_EQ (ring.getWriteIndex(), 0);
    EXPECT_EQ (ring.getReadIndex(), 1);

    EXPECT_FALSE (ring.step (stamp)) << "step 1 issues 5000";
    EXPECT_EQ (stamp, 12345u);

    // A second initialize with all three slots present keeps them and the indexes.
    auto* const slot0 = ring.getSlot (0);
    EXPECT_TRUE (ring.initialize (graphicsContext));
    EXPECT_EQ (graphicsContext.timesMade, 3);
    EXPECT_EQ (ring.getSlot (0), slot0);
    EXPECT_EQ (ring.getWriteIndex(), 1);
    EXPECT_EQ (ring.getReadIndex(), 2);

    EXPECT_FALSE (ring.step (stamp)) << "step 2 issues 6000";
    EXPECT_EQ (stamp, 12345u);

    const uint64_t expected[] = { 5000, 6000, 7000, 8000 };

    for (auto value : expected)
    {
        EXPECT_TRUE (ring.step (stamp));
        EXPECT_EQ (stamp, value);
    }

    EXPECT_EQ (clock.resultReads, 4);
    EXPECT_EQ (ring.getWriteIndex(), 0);
    EXPECT_EQ (ring.getReadIndex(), 1);
}

TEST_F (GLGraphicsTimerTest, RingOverAContextThatMakesNoTimeStampsStoresNothing)
{
    test::InertGraphicsContext inert;
    GraphicsTimeRing ring;
    EXPECT_TRUE (ring.initialize (inert));

    uint64_t stamp = 0;

    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE (ring.step (stamp));

    // A later initialize with a context that makes them fills the empty slots.
    TimeMakingContext graphicsContext (table());
    EXPECT_TRUE (ring.initialize (graphicsContext));
    EXPECT_EQ (graphicsContext.timesMade, 3);
    EXPECT_EQ (ring.getWriteIndex(), 0);
    EXPECT_EQ (ring.getReadIndex(), 1);
}

} // namespace
} // namespace graphics
