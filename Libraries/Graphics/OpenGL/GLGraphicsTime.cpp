/*
 * Takes a GPU time stamp through one query object: issue queues it, and two flags decide whether
 * later calls ask the query or answer from the kept value.
 */
#include "Graphics/OpenGL/GLGraphicsTime.h"

#include "Graphics/OpenGL/GLFunctionTable.h"

namespace graphics
{

GLGraphicsTime::GLGraphicsTime (GLFunctionTable& tableToUse)
    : table (tableToUse)
{
    table.gl().GenQueries (1, &query);
}

GLGraphicsTime::~GLGraphicsTime()
{
    table.gl().DeleteQueries (1, &query);
}

void GLGraphicsTime::issue()
{
    issued = true;
    resultRead = false;
    table.gl().QueryCounter (query, GL_TIMESTAMP);
}

bool GLGraphicsTime::isResultAvailable()
{
    if (resultRead)
        return true;

    if (! issued)
        return false;

    GLuint available = 0;
    table.gl().GetQueryObjectuiv (query, GL_QUERY_RESULT_AVAILABLE, &available);
    return available == 1;
}

uint64_t GLGraphicsTime::getTimestamp()
{
    if (resultRead)
        return timestamp;

    if (! issued)
        return 0;

    GLuint64 value = 0;
    table.gl().GetQueryObjectui64v (query, GL_QUERY_RESULT, &value);
    timestamp = value;
    // Clearing issued makes isIssued false after the read, while resultRead lets the kept value
    // answer until the next issue.
    issued = false;
    resultRead = true;
    return timestamp;
}

} // namespace graphics
