/*
 * Creates, binds and destroys OpenGL contexts through GLX or EGL behind one interface. The static
 * create functions choose a backend and hand it a display, and the backend then makes contexts on
 * that display and binds them without a drawable. GLX creation and binding run inside an
 * X11ErrorTrap because X reports failures separately from the return value, while EGL failures are
 * read from return codes and eglGetError. The shared X connection and the map of initialised EGL
 * displays are process-wide, each guarded by a mutex and kept until the process ends.
 */
#include "Graphics/OpenGL/native/LinuxGLPlatform.h"

#include "Graphics/OpenGL/native/GlxWindowSystem.h"
#include "Graphics/OpenGL/native/X11ErrorTrap.h"

#include <X11/Xlib.h>
#include <GL/glx.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <map>
#include <mutex>

namespace graphics
{
namespace
{

void* getGlxProcAddress (const char* name)
{
    return reinterpret_cast<void*> (glXGetProcAddressARB (reinterpret_cast<const GLubyte*> (name)));
}

void* getEglProcAddress (const char* name)
{
    return reinterpret_cast<void*> (eglGetProcAddress (name));
}

// Compares whole space-separated tokens, so GLX_ARB_create_context is not found merely because the
// longer GLX_ARB_create_context_profile is listed.
bool glxHasExtension (Display* display, const char* name)
{
    const auto* extensions = glXQueryExtensionsString (display, DefaultScreen (display));
    return extensions != nullptr && juce::StringArray::fromTokens (extensions, " ", {}).contains (name);
}

//==============================================================================
class GlxPlatform : public LinuxGLPlatform
{
public:
    GlxPlatform (Display* d, GLXFBConfig c) : display (d), config (c) {}

    NativeHandle createContextWithFlags (NativeHandle shareWith, const GLContextOptions& options, bool debugFlag) override
    {
        // createForCurrentContext may find no configuration and leave config null; such a platform
        // can still bind and destroy contexts but makes none.
        if (display == nullptr || config == nullptr)
            return nullptr;

        using CreateContextAttribs = GLXContext (*) (Display*, GLXFBConfig, GLXContext, Bool, const int*);
        auto createAttribs = reinterpret_cast<CreateContextAttribs> (getGlxProcAddress ("glXCreateContextAttribsARB"));

        // Installed before either creation path, since a rejected version, profile or share
        // context is raised as an X error, and Xlib's default handler ends the process.
        X11ErrorTrap trap (display);
        GLXContext context = nullptr;

        // Both tests are needed: glXGetProcAddressARB may return a non-null pointer for a function
        // that the display does not support.
        if (createAttribs != nullptr && glxHasExtension (display, "GLX_ARB_create_context"))
        {
            int flags = 0;

            if (options.forwardCompatible)
                flags |= GLX_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB;

            if (debugFlag)
                flags |= GLX_CONTEXT_DEBUG_BIT_ARB;

            // Name and value pairs closed by None. The version is a minimum, so the driver may
            // return a later version that is compatible with 3.3.
            const int attributes[] = {
                GLX_CONTEXT_MAJOR_VERSION_ARB, 3,
                GLX_CONTEXT_MINOR_VERSION_ARB, 3,
                GLX_CONTEXT_PROFILE_MASK_ARB, options.compatibilityProfile ? GLX_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB
                                                                                         : GLX_CONTEXT_CORE_PROFILE_BIT_ARB,
                GLX_CONTEXT_FLAGS_ARB, flags,
                None
            };

            context = createAttribs (display, config, static_cast<GLXContext> (shareWith), True, attributes);
        }
        else
        {
            // Without GLX_ARB_create_context: whatever legacy context the server gives.
            context = glXCreateNewContext (display, config, GLX_RGBA_TYPE, static_cast<GLXContext> (shareWith), True);
        }

        // A non-null context is not yet proof of success, as the server's error can arrive after
        // the handle was returned. Such a context is destroyed so that callers see either a usable
        // handle or null.
        if (trap.sync() != 0 && context != nullptr)
        {
            glXDestroyContext (display, context);
            context = nullptr;
        }

        return context;
    }

    void destroyContext (NativeHandle context) override
    {
        if (context != nullptr)
            glXDestroyContext (display, static_cast<GLXContext> (context));
    }

    bool makeCurrent (NativeHandle context, juce::int64& errorCode) override
    {
        return glxMakeCurrentOnDrawable (display, 0, context, errorCode);
    }

    NativeHandle getDisplay() const override                        { return display; }
    GLProcAddressFunction getProcAddressFunction() const override   { return getGlxProcAddress; }
    std::shared_ptr<GLWindowSystem> createWindowSystem() override   { return createGlxWindowSystem (display, 0); }

private:
    Display* display;
    GLXFBConfig config;
};

//==============================================================================
std::mutex eglDisplaysMutex;

/** EGL displays are process-wide (asking twice gives the same one) and terminating one would end
    every context on it, whoever made them: each is initialised once and kept to the end. */
EGLDisplay initialiseEglDisplayOnce (EGLenum platform, void* nativeDisplay)
{
    // Keyed by platform and native display together, so the surfaceless display and each GPU's
    // display have separate entries.
    static std::map<std::pair<EGLenum, void*>, EGLDisplay> initialised;
    // Held through eglInitialize as well as the lookup, so two threads asking for the same display
    // cannot both initialise it.
    const std::lock_guard<std::mutex> lock (eglDisplaysMutex);

    const auto key = std::make_pair (platform, nativeDisplay);

    if (auto found = initialised.find (key); found != initialised.end())
        return found->second;

    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC> (eglGetProcAddress ("eglGetPlatformDisplayEXT"));

    if (getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;

    auto display = getPlatformDisplay (platform, nativeDisplay, nullptr);
    EGLint major = 0, minor = 0;

    if (display == EGL_NO_DISPLAY || eglInitialize (display, &major, &minor) != EGL_TRUE)
        return EGL_NO_DISPLAY;

    // Reached only on success: a failure leaves no entry, and the next call for the same key tries
    // again.
    initialised[key] = display;
    return display;
}

bool eglClientHasExtension (const char* name)
{
    // Without a display, EGL answers with its client extensions; an implementation that has none
    // to report returns null, which counts as not found.
    const auto* extensions = eglQueryString (EGL_NO_DISPLAY, EGL_EXTENSIONS);
    return extensions != nullptr && juce::StringArray::fromTokens (extensions, " ", {}).contains (name);
}

std::vector<EGLDeviceEXT> queryEglDevices()
{
    if (! eglClientHasExtension ("EGL_EXT_device_enumeration"))
        return {};

    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC> (eglGetProcAddress ("eglQueryDevicesEXT"));

    if (queryDevices == nullptr)
        return {};

    EGLint count = 0;

    // The first call passes no array and only asks for the count, which then sizes the vector for
    // the second call.
    if (queryDevices (0, nullptr, &count) != EGL_TRUE || count <= 0)
        return {};

    std::vector<EGLDeviceEXT> devices ((size_t) count);

    if (queryDevices (count, devices.data(), &count) != EGL_TRUE)
        return {};

    // The second call writes count again and may return fewer devices: 3 announced and 2 delivered
    // leaves 2 entries, not a trailing empty handle. The lower bound keeps a negative count from
    // turning into a huge size_t.
    devices.resize ((size_t) juce::jmax (0, count));
    return devices;
}

/** An EGL display as the window system of its contexts: its extensions; no drawable, so the swap
    interval stays 1. */
class EglWindowSystem : public GLWindowSystem
{
public:
    explicit EglWindowSystem (EGLDisplay d) : display (d) {}

    juce::String getExtensionsString() override
    {
        const auto* extensions = eglQueryString (display, EGL_EXTENSIONS);
        return extensions != nullptr ? juce::String::fromUTF8 (extensions) : juce::String();
    }

    int getSwapInterval() override                  { return 1; }
    bool setSwapInterval (int) override             { return false; }

private:
    EGLDisplay display;
};

class EglPlatform : public LinuxGLPlatform
{
public:
    explicit EglPlatform (EGLDisplay d) : display (d) {}

    NativeHandle createContextWithFlags (NativeHandle shareWith, const GLContextOptions& options, bool debugFlag) override
    {
        // eglCreateContext makes a context for the API bound on the calling thread, and the
        // default there is OpenGL ES, so desktop OpenGL must be bound first.
        if (eglBindAPI (EGL_OPENGL_API) != EGL_TRUE)
            return nullptr;

        // Name and value pairs closed by EGL_NONE. Unlike GLX, the forward-compatible and debug
        // options are separate boolean attributes here, not bits of one flags value.
        const EGLint attributes[] = {
            EGL_CONTEXT_MAJOR_VERSION, 3,
            EGL_CONTEXT_MINOR_VERSION, 3,
            EGL_CONTEXT_OPENGL_PROFILE_MASK, options.compatibilityProfile ? EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT
                                                                                        : EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
            EGL_CONTEXT_OPENGL_FORWARD_COMPATIBLE, options.forwardCompatible ? EGL_TRUE : EGL_FALSE,
            EGL_CONTEXT_OPENGL_DEBUG, debugFlag ? EGL_TRUE : EGL_FALSE,
            EGL_NONE
        };

        // Configless: the contexts draw into frame-buffer objects only.
        auto context = eglCreateContext (display, EGL_NO_CONFIG_KHR,
                                         shareWith != nullptr ? static_cast<EGLContext> (shareWith) : EGL_NO_CONTEXT,
                                         attributes);
        return context != EGL_NO_CONTEXT ? context : nullptr;
    }

    void destroyContext (NativeHandle context) override
    {
        if (context != nullptr)
            eglDestroyContext (display, static_cast<EGLContext> (context));
    }

    bool makeCurrent (NativeHandle context, juce::int64& errorCode) override
    {
        // The bound API is per thread, and releasing acts on the bound API's context only.
        eglBindAPI (EGL_OPENGL_API);

        // Both surfaces are absent whether binding or releasing; a null context becomes
        // EGL_NO_CONTEXT, which releases the thread's current one.
        if (eglMakeCurrent (display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                            context != nullptr ? static_cast<EGLContext> (context) : EGL_NO_CONTEXT) == EGL_TRUE)
            return true;

        // Read straight after the failure and on the same thread: EGL keeps the error per thread,
        // describes only the latest call, and resets it when it is read.
        errorCode = eglGetError();
        return false;
    }

    NativeHandle getDisplay() const override                        { return display; }
    GLProcAddressFunction getProcAddressFunction() const override   { return getEglProcAddress; }
    std::shared_ptr<GLWindowSystem> createWindowSystem() override   { return std::make_shared<EglWindowSystem> (display); }

private:
    EGLDisplay display;
};

} // namespace

//==============================================================================
void LinuxGLPlatform::initialiseXThreads()
{
    // A function-local static is initialised once even when threads race here, and the others wait
    // until XInitThreads has returned.
    static const bool initialised = (XInitThreads() != 0);
    juce::ignoreUnused (initialised);
}

NativeHandle LinuxGLPlatform::getSharedXDisplay()
{
    static std::mutex openingMutex;
    static Display* shared = nullptr;
    // Covers both the test and the opening, so two first callers cannot open two connections.
    const std::lock_guard<std::mutex> lock (openingMutex);

    if (shared == nullptr)
    {
        initialiseXThreads();
        shared = XOpenDisplay (nullptr);
    }

    return shared;
}

std::unique_ptr<LinuxGLPlatform> LinuxGLPlatform::createGlx (NativeHandle xDisplay, NativeHandle fbConfig)
{
    initialiseXThreads();
    return std::make_unique<GlxPlatform> (static_cast<Display*> (xDisplay), static_cast<GLXFBConfig> (fbConfig));
}

std::unique_ptr<LinuxGLPlatform> LinuxGLPlatform::createEglSurfaceless()
{
    if (! eglClientHasExtension ("EGL_MESA_platform_surfaceless"))
        return nullptr;

    auto display = initialiseEglDisplayOnce (EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    return display != EGL_NO_DISPLAY ? std::make_unique<EglPlatform> (display) : nullptr;
}

std::unique_ptr<LinuxGLPlatform> LinuxGLPlatform::createEglDevice (int index)
{
    // An index of -1 ends here before any device is queried. The cast further down relies on the
    // index not being negative; with two devices, index 2 is then refused by the size check.
    if (index < 0 || ! eglClientHasExtension ("EGL_EXT_platform_device"))
        return nullptr;

    const auto devices = queryEglDevices();

    if ((size_t) index >= devices.size())
        return nullptr;

    // The device handle is part of the map key, so platforms made twice for one GPU share a single
    // initialised display.
    auto display = initialiseEglDisplayOnce (EGL_PLATFORM_DEVICE_EXT, devices[(size_t) index]);
    return display != EGL_NO_DISPLAY ? std::make_unique<EglPlatform> (display) : nullptr;
}

std::unique_ptr<LinuxGLPlatform> LinuxGLPlatform::createForCurrentContext (NativeHandle& currentContext)
{
    // Cleared first so that the caller gets null along with a null platform when neither GLX nor
    // EGL has a current context.
    currentContext = nullptr;

    if (auto glxContext = glXGetCurrentContext(); glxContext != nullptr)
    {
        auto* display = glXGetCurrentDisplay();
        int configId = 0;
        GLXFBConfig config = nullptr;

        // The context reports only its configuration's ID. Looking that ID up gives the handle
        // that createContextWithFlags needs to make further contexts with the host's
        // configuration; if either step fails, config stays null.
        if (glXQueryContext (display, glxContext, GLX_FBCONFIG_ID, &configId) == Success)
        {
            const int attributes[] = { GLX_FBCONFIG_ID, configId, None };
            int count = 0;

            if (auto* configs = glXChooseFBConfig (display, DefaultScreen (display), attributes, &count))
            {
                if (count > 0)
                    config = configs[0];

                // Frees only the array; the configuration handle copied out of it stays valid for
                // the display.
                XFree (configs);
            }
        }

        // The context remains the host's: the platform keeps no copy of it and destroys only
        // handles passed to destroyContext.
        currentContext = glxContext;
        return std::make_unique<GlxPlatform> (display, config);
    }

    // The host has already initialised this display, so it is wrapped directly and does not go
    // through initialiseEglDisplayOnce or its map.
    if (auto eglContext = eglGetCurrentContext(); eglContext != EGL_NO_CONTEXT)
    {
        currentContext = eglContext;
        return std::make_unique<EglPlatform> (eglGetCurrentDisplay());
    }

    return nullptr;
}

GLProcAddressFunction LinuxGLPlatform::getGlxProcAddressFunction()
{
    return getGlxProcAddress;
}

GLProcAddressFunction LinuxGLPlatform::getEglProcAddressFunction()
{
    return getEglProcAddress;
}

int LinuxGLPlatform::countEglDevices()
{
    return (int) queryEglDevices().size();
}

bool LinuxGLPlatform::glxMakeCurrentOnDrawable (NativeHandle xDisplay, juce::uint64 drawable, NativeHandle context,
                                                juce::int64& errorCode)
{
    auto* display = static_cast<Display*> (xDisplay);

    // Returns without writing errorCode, so a caller that started it at 0 still sees 0.
    if (display == nullptr)
        return false;

    X11ErrorTrap trap (display);
    // GLX accepts a null context only together with no drawable and raises an error for a mixed
    // pair, so a release drops whatever drawable was passed.
    const auto glxDrawable = context != nullptr ? (GLXDrawable) drawable : (GLXDrawable) None;
    const auto made = glXMakeContextCurrent (display, glxDrawable, glxDrawable, static_cast<GLXContext> (context));

    // Either sign means failure: a result other than True, or an X error caught by the trap. The
    // code can therefore be 0 when GLX refused without raising an X error.
    if (const auto code = trap.sync(); made != True || code != 0)
    {
        errorCode = code;
        return false;
    }

    return true;
}

void LinuxGLPlatform::glxSwapBuffers (NativeHandle xDisplay, juce::uint64 drawable)
{
    if (xDisplay != nullptr && drawable != 0)
        glXSwapBuffers (static_cast<Display*> (xDisplay), (GLXDrawable) drawable);
}

std::shared_ptr<GLWindowSystem> LinuxGLPlatform::createGlxWindowSystem (NativeHandle xDisplay, juce::uint64 drawable)
{
    auto* display = static_cast<Display*> (xDisplay);
    // DefaultScreen reads through the display pointer, so a null display takes screen 0 instead;
    // GlxWindowSystem checks for the null display before it uses the screen.
    return std::make_shared<GlxWindowSystem> (display, display != nullptr ? DefaultScreen (display) : 0,
                                              (unsigned long) drawable);
}

} // namespace graphics
