#pragma once

#include "Graphics/Context/GraphicsTime.h"

#include <glad/gl.h>
#include <juce_core/juce_core.h>

namespace graphics
{

class GLFunctionTable;

//==============================================================================
/**
    A GPU time stamp over one OpenGL time-stamp query, made on construction and deleted on destruction
    through the table of the native context it was created on; that context must be current whenever
    the time stamp is used or deleted.

    States: not issued, issued (issue), read (getTimestamp, which keeps the value until the next
    issue).
*/
class GLGraphicsTime : public GraphicsTime
{
public:
    /** Makes the query on the table's context (current on the calling thread). The table must outlive
        the time stamp. */
    explicit GLGraphicsTime (GLFunctionTable& table);
    /** Deletes the query; the time stamp's context must be current. */
    ~GLGraphicsTime() override;

    bool isIssued() override                    { return issued; }
    /** Records a time stamp into the query; the value read before is forgotten. */
    void issue() override;
    /** True once the value was read; false when not issued; else whether the query's result is
        available. */
    bool isResultAvailable() override;
    /** The value once read; 0 when not issued; else reads the query's result (waiting for it), keeps
        it and leaves the issued state. */
    uint64_t getTimestamp() override;

private:
    GLFunctionTable& table;
    uint64_t timestamp = 0;
    GLuint query = 0;
    bool issued = false;
    bool resultRead = false;

    JUCE_DECLARE_NON_COPYABLE (GLGraphicsTime)
};

} // namespace graphics
