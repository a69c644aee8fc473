#include "Graphics/OpenGL/native/LinuxNativeGraphicsContext.h"

#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLNativeGraphicsContextManager.h"
#include "Graphics/OpenGL/MakeCurrentErrorLog.h"
#include "Graphics/Type/GraphicDeviceContextParameters.h"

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
