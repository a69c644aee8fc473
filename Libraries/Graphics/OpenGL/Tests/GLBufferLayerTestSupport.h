#pragma once

#include "Graphics/Context/NativeGraphicsContext.h"
#include "Graphics/Context/ShaderInterfaceDescription.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"
#include "Graphics/Type/PixelFormat.h"
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"
#include "Zek/Core/ExecutionContext.h"

#include <memory>
#include <string>
#include <vector>

namespace graphics
{
class GLPixel2dBuffer;
}

namespace graphics::test
{

//==============================================================================
/**
    For the tests of the context's GPU objects: a device of its own (EGL surfaceless) with one of its
    off-screen native contexts current, and a graphics context on it (not initialised, 8 GiB of free
    video memory in its report).
*/
class GLBufferLayerTest : public typetest::GraphicsTypeTest
{
protected:
    GraphicsContextConfiguration configuration;
    GraphicsContextProperties properties;
    ShaderInterfaceDescription shaderInterface;
    std::unique_ptr<LinuxGraphicsDevice> device;
    NativeGraphicsContext* native = nullptr;
    std::unique_ptr<NativeGraphicsContextScope> scope;
    std::unique_ptr<GLGraphicsContext> context;

    void SetUp() override;
    void TearDown() override;

    GLFunctionTable& table()        { return native->getFunctionTable(); }
    GladGLContext& gl()             { return native->getFunctionTable().gl(); }
    GLint getInteger (GLenum name);
};

/** rgba, one byte per component. */
const PixelFormat& rgbaBytes();
/** The first pixel of level 0 of texture, read back as rgba bytes. */
std::vector<int> firstPixel (GLPixel2dBuffer& texture);

//==============================================================================
/**
    Records, while it lives, the calls a table makes to the entry points that change GPU objects
    (buffer data, vertex attributes, draws, texture images and parameters, mipmaps, draw buffers,
    frame-buffer, render-buffer and texture creations, blits, frame-buffer deletions), one text each such as "BufferSubData" or "Enable 2", forwarding them.
    One at a time.
*/
class ScopedGLCallRecorder
{
public:
    explicit ScopedGLCallRecorder (GLFunctionTable& table);
    ~ScopedGLCallRecorder();

    const std::vector<std::string>& getCalls() const;
    /** How many recorded calls start with prefix. */
    int count (const std::string& prefix) const;
    void clear();
    /** The calls joined by ", ". */
    std::string toString() const;

private:
    GladGLContext& gl;
    GladGLContext saved;
};

} // namespace graphics::test
