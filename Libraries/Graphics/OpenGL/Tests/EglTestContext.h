#pragma once

#include "Graphics/OpenGL/GLFunctionTable.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace graphics::test
{

//==============================================================================
/**
    For tests: an OpenGL 3.3 core context on EGL's surfaceless platform (Mesa; no X server needed),
    current on the constructing thread while the object lives, with a function table loaded on it.
    isValid() tells whether it could be made; getError() says why not.
*/
class EglTestContext
{
public:
    struct Options
    {
        bool debug = false;     ///< a debug context (debug output on)
        int major = 3, minor = 3;
    };

    EglTestContext();
    explicit EglTestContext (const Options& options);
    ~EglTestContext();

    bool isValid() const noexcept                       { return valid; }
    juce::String getError() const                       { return error; }

    GLFunctionTable& getTable() noexcept                { return *table; }
    GladGLContext& gl() noexcept                        { return table->gl(); }

    /** Makes the context current on the calling thread again (after a test made none current). */
    bool makeCurrent();
    void doneCurrent();

private:
    struct Native;
    std::unique_ptr<Native> native;
    std::unique_ptr<GLFunctionTable> table;
    bool valid = false;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE (EglTestContext)
};

//==============================================================================
/**
    For tests: counts the state queries a table makes (glGetIntegerv, glGetFloatv, glGetBooleanv,
    glIsEnabled, glGetString, glGetError excluded) while it lives, by putting counting entry points
    in the table's place and the originals back at the end. One at a time.
*/
class ScopedGLQueryCounter
{
public:
    explicit ScopedGLQueryCounter (GLFunctionTable& table);
    ~ScopedGLQueryCounter();

    int getQueries() const noexcept;
    /** The entry points that change the active unit (glActiveTexture) are counted apart. */
    int getActiveTextureCalls() const noexcept;
    void reset() noexcept;

private:
    GladGLContext& gl;
    GladGLContext saved;
};

//==============================================================================
/** Puts a vendor string (and a renderer string, when one is given) of the test's choosing in a
    table's place and records every integer query's name, for as long as it lives. One at a time. */
class ScopedFakeVendor
{
public:
    ScopedFakeVendor (GladGLContext& glToFake, const char* vendor, const char* renderer = nullptr)
        : gl (glToFake), saved (glToFake)
    {
        fakeVendor = vendor;
        fakeRenderer = renderer;
        realGetString = saved.GetString;
        realGetIntegerv = saved.GetIntegerv;
        askedNames().clear();
        gl.GetString = fakeGetString;
        gl.GetIntegerv = recordingGetIntegerv;
    }

    ~ScopedFakeVendor()     { gl = saved; }

    static std::vector<GLenum>& askedNames()
    {
        static std::vector<GLenum> names;
        return names;
    }

private:
    GladGLContext& gl;
    GladGLContext saved;

    static inline const char* fakeVendor = nullptr;
    static inline const char* fakeRenderer = nullptr;
    static inline PFNGLGETSTRINGPROC realGetString = nullptr;
    static inline PFNGLGETINTEGERVPROC realGetIntegerv = nullptr;

    static const GLubyte* GLAD_API_PTR fakeGetString (GLenum name)
    {
        if (name == GL_VENDOR)
            return reinterpret_cast<const GLubyte*> (fakeVendor);

        if (name == GL_RENDERER && fakeRenderer != nullptr)
            return reinterpret_cast<const GLubyte*> (fakeRenderer);

        return realGetString (name);
    }

    static void GLAD_API_PTR recordingGetIntegerv (GLenum name, GLint* data)
    {
        askedNames().push_back (name);
        realGetIntegerv (name, data);
    }
};

//==============================================================================
/** Runs one test of this program in a child process with environment variables set (Mesa reads some
    when it opens its display): the test program runs itself with a filter naming the test. True when
    the child ran exactly that test and it passed; output receives what the child printed. */
bool runTestInChildProcess (const juce::String& testName, const juce::StringPairArray& environment, juce::String& output);

/** True in the child process that runTestInChildProcess started. */
bool isChildProcessOfTest();

} // namespace graphics::test
