/*
 * Carries what the Linux contexts have in common: turning parameters into creation options,
 * deciding whether a debug context is worth asking for, and tying a function table to the moments
 * a context becomes current or stops being so. Derived classes call contextBecameCurrent just
 * after a successful make-current and contextBecomesNotCurrent just before the release, because
 * both make OpenGL calls that need the context.
 */
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContext.h"

#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLNativeGraphicsContextManager.h"
#include "Graphics/OpenGL/MakeCurrentErrorLog.h"
#include "Graphics/Type/GraphicDeviceContextParameters.h"

#include <thread>

namespace graphics
{

GLContextOptions GLContextOptions::from (const GraphicDeviceContextParameters& parameters)
{
    GLContextOptions options;
    options.debugContext = parameters.debugContext.getValue();
    options.compatibilityProfile = parameters.compatibiltyProfile.getValue();
    options.forwardCompatible = parameters.forwardCompatibleProfile.getValue();
    return options;
}

//==============================================================================
NativeHandle LinuxGLPlatform::createContext (NativeHandle shareWith, const GLContextOptions& options)
{
    // The debug flag is passed on only if it was asked for and the probe found the extension;
    // without the request no probe is made.
    return createContextWithFlags (shareWith, options, options.debugContext && reportsDebugOutput (options));
}

bool LinuxGLPlatform::reportsDebugOutput (const GLContextOptions& options)
{
    const std::lock_guard<std::mutex> lock (debugOutputLock);

    if (! debugOutputReported.has_value())
    {
        bool reported = false;

        // Goes straight to createContextWithFlags: createContext could come back here and lock the
        // non-recursive debugOutputLock a second time.
        if (auto probe = createContextWithFlags (nullptr, options, false))
        {
            // The current context belongs to a thread, so probing on a separate one leaves the
            // caller's context in place.
            std::thread asking ([&]
            {
                juce::int64 errorCode = 0;

                if (makeCurrent (probe, errorCode))
                {
                    GLFunctionTable table;
                    reported = table.load (reinterpret_cast<GLADloadfunc> (getProcAddressFunction()))
                                && table.isSupported (GLFunctionTable::arbDebugOutput);
                    makeCurrent (nullptr, errorCode);
                }
            });
            // Joined before reported is read and the probe destroyed, as the thread uses both by
            // reference.
            asking.join();
            destroyContext (probe);
        }

        // A failed probe is remembered as false too, and later calls get this answer whatever
        // options they pass.
        debugOutputReported = reported;
    }

    return *debugOutputReported;
}

//==============================================================================
LinuxNativeGraphicsContext::LinuxNativeGraphicsContext (GLNativeGraphicsContextManager& managerToUse,
                                                        GLProcAddressFunction procAddressFunction)
    : manager (managerToUse), procAddress (procAddressFunction), functionTable (std::make_unique<GLFunctionTable>())
{
    manager.registerContext (*this);
}

LinuxNativeGraphicsContext::~LinuxNativeGraphicsContext()
{
    manager.unregisterContext (*this);
    functionTable.reset();
}

bool LinuxNativeGraphicsContext::makeCurrentLogged (LinuxGLPlatform& platform, NativeHandle context)
{
    juce::int64 errorCode = 0;

    if (platform.makeCurrent (context, errorCode))
        return true;

    MakeCurrentErrorLog::record (platform.getDisplay(), context, errorCode);
    return false;
}

void LinuxNativeGraphicsContext::contextBecameCurrent()
{
    // A load that fails leaves tableLoaded false, so it is tried again the next time the context
    // becomes current.
    if (! tableLoaded)
        tableLoaded = functionTable->load (reinterpret_cast<GLADloadfunc> (procAddress));

    if (debugFlag && tableLoaded)
        functionTable->enableDebugOutput (false);
}

void LinuxNativeGraphicsContext::contextBecomesNotCurrent()
{
    if (debugFlag && tableLoaded)
        functionTable->disableDebugOutput();
}

} // namespace graphics
