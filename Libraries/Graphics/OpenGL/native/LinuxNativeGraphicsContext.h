#pragma once

#include "Graphics/Context/NativeGraphicsContext.h"
#include "Graphics/OpenGL/native/LinuxGLPlatform.h"

#include <memory>

namespace graphics
{

class GLNativeGraphicsContextManager;

//==============================================================================
/**
    What every native context of Linux holds: its manager (registered with it from construction to
    destruction), its rendering-context handle and its own function table, loaded through the
    platform's entry-point lookup the first time the context is current on a thread.

    The table is used only on the thread where the context is current.
*/
class LinuxNativeGraphicsContext : public NativeGraphicsContext
{
public:
    ~LinuxNativeGraphicsContext() override;

    NativeHandle getHandle() override                   { return handle; }
    GLFunctionTable& getFunctionTable() override        { return *functionTable; }

    GLNativeGraphicsContextManager& getManager() const noexcept     { return manager; }
    /** Whether this context was made with the debug flag (debug output follows it while current). */
    bool isDebugContext() const noexcept                { return debugFlag; }

    /** The platform's make-current without a drawable; a failure appends its line to the
        make-current error log. */
    static bool makeCurrentLogged (LinuxGLPlatform& platform, NativeHandle context);

protected:
    LinuxNativeGraphicsContext (GLNativeGraphicsContextManager& manager, GLProcAddressFunction procAddressFunction);

    /** Loads the table the first time (the context is current on the calling thread), then switches
        debug output on when the debug flag is set. */
    void contextBecameCurrent();
    /** Switches debug output off when the debug flag is set (the context is still current). */
    void contextBecomesNotCurrent();

    NativeHandle handle = nullptr;
    bool debugFlag = false;

private:
    GLNativeGraphicsContextManager& manager;
    GLProcAddressFunction procAddress;
    std::unique_ptr<GLFunctionTable> functionTable;
    bool tableLoaded = false;

    JUCE_DECLARE_NON_COPYABLE (LinuxNativeGraphicsContext)
};

} // namespace graphics
