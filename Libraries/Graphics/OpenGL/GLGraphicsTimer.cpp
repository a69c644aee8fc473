#include "Graphics/OpenGL/GLGraphicsTimer.h"

#include "Graphics/OpenGL/GLFunctionTable.h"

#include <algorithm>

namespace graphics
{

GLGraphicsTimer::GLGraphicsTimer (GLFunctionTable& tableToUse)
    : table (tableToUse)
{
    GLuint queries[2] = { 0, 0 };
    table.gl().GenQueries (2, queries);
    beginQuery = queries[0];
    endQuery = queries[1];
}

GLGraphicsTimer::~GLGraphicsTimer()
{
    const GLuint queries[2] = { beginQuery, endQuery };
    table.gl().DeleteQueries (2, queries);
}

void GLGraphicsTimer::start()
{
    resultRead = false;
    running = true;
    startTime = juce::Time::getMillisecondCounterHiRes();
    table.gl().QueryCounter (beginQuery, GL_TIMESTAMP);
}

void GLGraphicsTimer::stop()
{
    // A stop without a start has no begin time stamp to measure from.
    jassert (running);

    endTime = juce::Time::getMillisecondCounterHiRes();
    running = false;
    table.gl().QueryCounter (endQuery, GL_TIMESTAMP);
    stoppedOnce = true;
}

bool GLGraphicsTimer::isResultAvailable()
{
    if (! stoppedOnce)
        return false;

    GLuint available = 0;
    table.gl().GetQueryObjectuiv (endQuery, GL_QUERY_RESULT_AVAILABLE, &available);
    return available == 1;
}

double GLGraphicsTimer::getElapsedMilliseconds()
{
    // While running, the end query still holds the previous measure's time stamp (or none at all):
    // a difference with the new begin would be meaningless.
    if (running || ! stoppedOnce)
        return 0.0;

    if (! resultRead)
    {
        GLuint64 begin = 0, end = 0;
        table.gl().GetQueryObjectui64v (beginQuery, GL_QUERY_RESULT, &begin);
        table.gl().GetQueryObjectui64v (endQuery, GL_QUERY_RESULT, &end);
        // Unsigned: a clock that wrapped between the two still gives the short difference.
        gpuDuration = (double) (GLuint64) (end - begin) / 1000000.0;
        resultRead = true;
    }

    return std::max (gpuDuration, endTime - startTime);
}

} // namespace graphics
