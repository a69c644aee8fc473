/*
 * Gives graphics tests an OpenGL context without a window system, a way to count the state queries
 * made through a function table, and a way to run a single test in a process of its own. Contexts
 * share one display that is opened once per process, so a test that needs other environment values
 * when it opens has to run in a child. The constructor goes through display, API, context, making
 * current and table in that order, and stops at the first failure with its text in error. The
 * query counter works by swapping function pointers in the table, with its counts and the real
 * pointers held in file-wide variables.
 */
#include "Graphics/OpenGL/Tests/EglTestContext.h"

// Has to come before the EGL headers, which otherwise pull in the Xlib headers and their macros.
#define EGL_NO_X11 1
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace graphics::test
{

namespace
{
    // One surfaceless display for the process, opened on first use and kept: Mesa reads its
    // environment (version override, shader cache) when the display opens.
    EGLDisplay getSurfacelessDisplay (juce::String& error)
    {
        static std::once_flag once;
        static EGLDisplay display = EGL_NO_DISPLAY;
        static juce::String openingError;

        // A failure is kept as well: later calls return the same error text without trying again.
        std::call_once (once, []
        {
            auto candidate = eglGetPlatformDisplay (EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (candidate == EGL_NO_DISPLAY)
            {
                openingError = "no surfaceless EGL display";
                return;
            }
            EGLint major = 0, minor = 0;
            if (eglInitialize (candidate, &major, &minor) != EGL_TRUE)
            {
                openingError = "eglInitialize failed: " + juce::String::toHexString ((int) eglGetError());
                return;
            }
            // Set only after eglInitialize succeeds, so a display other than EGL_NO_DISPLAY is
            // ready for use.
            display = candidate;
        });

        error = openingError;
        return display;
    }
} // namespace

struct EglTestContext::Native
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

EglTestContext::EglTestContext() : EglTestContext (Options())
{
}

EglTestContext::EglTestContext (const Options& options)
    : native (std::make_unique<Native>()), table (std::make_unique<GLFunctionTable>())
{
    native->display = getSurfacelessDisplay (error);
    if (native->display == EGL_NO_DISPLAY)
        return;

    // EGL keeps the bound API per thread and starts with OpenGL ES, so without this call
    // eglCreateContext would not make a desktop OpenGL context.
    if (eglBindAPI (EGL_OPENGL_API) != EGL_TRUE)
    {
        error = "eglBindAPI (EGL_OPENGL_API) failed";
        return;
    }

    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION, options.major,
        EGL_CONTEXT_MINOR_VERSION, options.minor,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
        EGL_CONTEXT_OPENGL_DEBUG, options.debug ? EGL_TRUE : EGL_FALSE,
        EGL_NONE
    };
    // No config is given because no surface is ever attached; tests draw into frame buffer
    // objects.
    native->context = eglCreateContext (native->display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (native->context == EGL_NO_CONTEXT)
    {
        error = "eglCreateContext failed: " + juce::String::toHexString ((int) eglGetError());
        return;
    }

    if (! makeCurrent())
    {
        error = "eglMakeCurrent failed: " + juce::String::toHexString ((int) eglGetError());
        return;
    }

    if (! table->load (eglGetProcAddress))
    {
        error = "the OpenGL entry points could not be loaded";
        return;
    }
    valid = true;
}

EglTestContext::~EglTestContext()
{
    // The display stays open, since other contexts of the process share it. The context is
    // released first when it is current here, because EGL puts off destroying a context that is
    // still current.
    if (native->context != EGL_NO_CONTEXT)
    {
        if (eglGetCurrentContext() == native->context)
            eglMakeCurrent (native->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext (native->display, native->context);
    }
}

bool EglTestContext::makeCurrent()
{
    return native->context != EGL_NO_CONTEXT
        && eglMakeCurrent (native->display, EGL_NO_SURFACE, EGL_NO_SURFACE, native->context) == EGL_TRUE;
}

void EglTestContext::doneCurrent()
{
    eglMakeCurrent (native->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

//==============================================================================
namespace
{
    // OpenGL entry points carry no user data, so the counting functions can reach their state only
    // through file-wide variables. This is why one counter may live at a time: a second on the
    // same table would store the counting functions as the originals, and they would call
    // themselves without end.
    std::atomic<int> countedQueries { 0 }, countedActiveTextures { 0 };
    GladGLContext countedOriginal {};

    void GLAD_API_PTR countingGetIntegerv (GLenum name, GLint* data)        { ++countedQueries; countedOriginal.GetIntegerv (name, data); }
    void GLAD_API_PTR countingGetInteger64v (GLenum name, GLint64* data)    { ++countedQueries; countedOriginal.GetInteger64v (name, data); }
    void GLAD_API_PTR countingGetFloatv (GLenum name, GLfloat* data)        { ++countedQueries; countedOriginal.GetFloatv (name, data); }
    void GLAD_API_PTR countingGetBooleanv (GLenum name, GLboolean* data)    { ++countedQueries; countedOriginal.GetBooleanv (name, data); }
    GLboolean GLAD_API_PTR countingIsEnabled (GLenum name)                  { ++countedQueries; return countedOriginal.IsEnabled (name); }
    const GLubyte* GLAD_API_PTR countingGetString (GLenum name)             { ++countedQueries; return countedOriginal.GetString (name); }
    void GLAD_API_PTR countingActiveTexture (GLenum unit)                   { ++countedActiveTextures; countedOriginal.ActiveTexture (unit); }
} // namespace

ScopedGLQueryCounter::ScopedGLQueryCounter (GLFunctionTable& table)
    : gl (table.gl()), saved (table.gl())
{
    // Filled before any pointer is swapped, because the counting functions forward through it.
    countedOriginal = saved;
    reset();
    gl.GetIntegerv = countingGetIntegerv;
    gl.GetInteger64v = countingGetInteger64v;
    gl.GetFloatv = countingGetFloatv;
    gl.GetBooleanv = countingGetBooleanv;
    gl.IsEnabled = countingIsEnabled;
    gl.GetString = countingGetString;
    gl.ActiveTexture = countingActiveTexture;
}

ScopedGLQueryCounter::~ScopedGLQueryCounter()
{
    // Puts the whole table back, so any other entry changed during the counter's life is reverted
    // too. The table must outlive the counter.
    gl = saved;
}

int ScopedGLQueryCounter::getQueries() const noexcept              { return countedQueries; }
int ScopedGLQueryCounter::getActiveTextureCalls() const noexcept   { return countedActiveTextures; }
void ScopedGLQueryCounter::reset() noexcept                         { countedQueries = 0; countedActiveTextures = 0; }

//==============================================================================
namespace
{
    constexpr const char* childMarker = "GRAPHICS_GL_TEST_CHILD";
}

bool isChildProcessOfTest()
{
    // Only the presence of the variable counts, not its value.
    return std::getenv (childMarker) != nullptr;
}

bool runTestInChildProcess (const juce::String& testName, const juce::StringPairArray& environment, juce::String& output)
{
    // The child must run the one test whatever sharding or output options the parent runs under.
    juce::StringArray command { "/usr/bin/env", "-u", "GTEST_SHARD_INDEX", "-u", "GTEST_TOTAL_SHARDS",
                                "-u", "GTEST_OUTPUT", "-u", "GTEST_BRIEF", juce::String (childMarker) + "=1" };
    // env takes its -u options first, then the NAME=value pairs, then the program to run, so the
    // order of these additions matters.
    for (auto& key : environment.getAllKeys())
        command.add (key + "=" + environment[key]);
    // Resolved here in the parent, because inside env the link /proc/self/exe would name env
    // itself.
    command.add (juce::File ("/proc/self/exe").getLinkedTarget().getFullPathName());
    command.add ("--gtest_filter=" + testName);

    juce::ChildProcess child;
    if (! child.start (command))
    {
        output = "the test program could not be started";
        return false;
    }
    output = child.readAllProcessOutput();
    child.waitForProcessToFinish (60000);
    // An exit code of 0 is not enough: a filter that matches no test also ends with 0, but its
    // summary reports 0 tests passed.
    return child.getExitCode() == 0 && output.contains ("[  PASSED  ] 1 test.");
}

} // namespace graphics::test
