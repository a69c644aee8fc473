/*
 * Sets up and takes down the GL environment of the tests, reads pixels back and records GL calls.
 * The recorder keeps a copy of a function table and puts wrappers in place of some of its entry
 * points; a wrapper adds a text to a list and then calls the kept original, and the destructor
 * restores the table. GL functions carry no user data, so the list and the originals are shared by
 * the whole file and not held per recorder.
 */
#include "Graphics/OpenGL/Tests/GLBufferLayerTestSupport.h"

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/OpenGL/GLPixelBuffers.h"

#include <gtest/gtest.h>

namespace graphics::test
{

// A failed ASSERT leaves SetUp early with the later members still null. The test body is then
// skipped but TearDown still runs, and resetting null pointers does nothing.
void GLBufferLayerTest::SetUp()
{
    device = std::make_unique<LinuxGraphicsDevice> (configuration.customOffscreenContextPoolSize, false, "Test Board");
    // A plain pointer that TearDown does not delete: it comes from the device's manager, so it
    // must not be used once the device is gone.
    native = device->getNativeContextManager().createOffscreenContext();
    ASSERT_NE (native, nullptr);
    scope = std::make_unique<NativeGraphicsContextScope> (device->getNativeContextManager(), native);
    ASSERT_TRUE (scope->hasSucceeded());
    // 8 shifted left by 30 is 8,589,934,592, which would not fit a 32-bit int, hence the ull
    // suffix.
    properties.videoRamUsage.setBound (8ull << 30);
    properties.videoRamUsage.setValue (0);
    // Comes last, when the native context is already current.
    context = std::make_unique<GLGraphicsContext> (*device, configuration, properties, shaderInterface);
}

// The reverse of the order of construction: the graphics context deletes its GL objects while the
// native context is still current, and the device goes last. A test may have reset the context
// itself, in which case the first line does nothing.
void GLBufferLayerTest::TearDown()
{
    context.reset();
    scope.reset();
    device.reset();
}

GLint GLBufferLayerTest::getInteger (GLenum name)
{
    GLint value = 0;
    gl().GetIntegerv (name, &value);
    return value;
}

// A static local, made at the first call, so the returned reference stays valid after it.
const PixelFormat& rgbaBytes()
{
    static const PixelFormat format (PixelColorSpace::rgba, 0, PixelSubSampling::none, zek::BufferComponentType::uint8);
    return format;
}

// Reads the whole of level 0 into an image of the same size and copies four bytes out before
// unlocking. A failed read is reported but does not stop the function, so the values returned then
// mean nothing.
std::vector<int> firstPixel (GLPixel2dBuffer& texture)
{
    OwnedColor2dBuffer image (rgbaBytes(), (int) texture.getWidth(), (int) texture.getHeight());
    EXPECT_TRUE (texture.readLevel (image, 0));
    const auto* pixel = image.lockForReading();
    std::vector<int> result { pixel[0], pixel[1], pixel[2], pixel[3] };
    image.unlockReading (pixel);
    return result;
}

//==============================================================================
namespace
{
    // Its pointers are null until a recorder copies a table into it. The wrappers call through it,
    // so they may be installed only after that copy.
    GladGLContext recordedOriginal {};
    std::vector<std::string> recordedCalls;

    void record (std::string call)      { recordedCalls.push_back (std::move (call)); }

    // The text is written before the call is forwarded and holds the size but neither target nor
    // data, so tests can tell uploads apart by their length.
    void GLAD_API_PTR recBufferData (GLenum t, GLsizeiptr s, const void* d, GLenum u)
    { record ("BufferData " + std::to_string (s)); recordedOriginal.BufferData (t, s, d, u); }
    void GLAD_API_PTR recBufferSubData (GLenum t, GLintptr o, GLsizeiptr s, const void* d)
    { record ("BufferSubData " + std::to_string (s)); recordedOriginal.BufferSubData (t, o, s, d); }
    void* GLAD_API_PTR recMapBuffer (GLenum t, GLenum a)
    { record ("MapBuffer"); return recordedOriginal.MapBuffer (t, a); }
    void GLAD_API_PTR recCopyBufferSubData (GLenum r, GLenum w, GLintptr ro, GLintptr wo, GLsizeiptr s)
    { record ("CopyBufferSubData " + std::to_string (s)); recordedOriginal.CopyBufferSubData (r, w, ro, wo, s); }
    void GLAD_API_PTR recEnable (GLuint i)
    { record ("Enable " + std::to_string (i)); recordedOriginal.EnableVertexAttribArray (i); }
    void GLAD_API_PTR recDisable (GLuint i)
    { record ("Disable " + std::to_string (i)); recordedOriginal.DisableVertexAttribArray (i); }
    void GLAD_API_PTR recPointer (GLuint i, GLint n, GLenum t, GLboolean z, GLsizei s, const void* p)
    { record ("Pointer " + std::to_string (i)); recordedOriginal.VertexAttribPointer (i, n, t, z, s, p); }
    void GLAD_API_PTR recIPointer (GLuint i, GLint n, GLenum t, GLsizei s, const void* p)
    { record ("IPointer " + std::to_string (i)); recordedOriginal.VertexAttribIPointer (i, n, t, s, p); }
    void GLAD_API_PTR recDrawArrays (GLenum m, GLint f, GLsizei c)
    { record ("DrawArrays"); recordedOriginal.DrawArrays (m, f, c); }
    void GLAD_API_PTR recDrawElements (GLenum m, GLsizei c, GLenum t, const void* o)
    { record ("DrawElements"); recordedOriginal.DrawElements (m, c, t, o); }
    void GLAD_API_PTR recDrawElementsBaseVertex (GLenum m, GLsizei c, GLenum t, const void* o, GLint b)
    { record ("DrawElementsBaseVertex"); recordedOriginal.DrawElementsBaseVertex (m, c, t, o, b); }
    void GLAD_API_PTR recTexParameteri (GLenum t, GLenum p, GLint v)
    {
        // Only the base level is recorded with its value; other parameters leave the same bare
        // text.
        record (p == GL_TEXTURE_BASE_LEVEL ? "BaseLevel " + std::to_string (v) : std::string ("TexParameteri"));
        recordedOriginal.TexParameteri (t, p, v);
    }
    void GLAD_API_PTR recGenerateMipmap (GLenum t)
    { record ("GenerateMipmap"); recordedOriginal.GenerateMipmap (t); }
    void GLAD_API_PTR recTexImage2D (GLenum t, GLint l, GLint f, GLsizei w, GLsizei h, GLint b, GLenum fo, GLenum ty, const void* d)
    { record ("TexImage2D " + std::to_string (l)); recordedOriginal.TexImage2D (t, l, f, w, h, b, fo, ty, d); }
    void GLAD_API_PTR recTexSubImage2D (GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum fo, GLenum ty, const void* d)
    { record ("TexSubImage2D " + std::to_string (l)); recordedOriginal.TexSubImage2D (t, l, x, y, w, h, fo, ty, d); }
    void GLAD_API_PTR recDrawBuffers (GLsizei n, const GLenum* b)
    {
        std::string text = "DrawBuffers";
        // Attachments are written as numbers counted from GL_COLOR_ATTACHMENT0, so attachments 0
        // and 2 give "DrawBuffers 0 2".
        for (GLsizei i = 0; i < n; ++i)
            text += " " + std::to_string (b[i] - GL_COLOR_ATTACHMENT0);
        record (text);
        recordedOriginal.DrawBuffers (n, b);
    }
    // GL_NONE gets a word of its own, because subtracting the first attachment from it would wrap
    // round to a huge number.
    void GLAD_API_PTR recDrawBuffer (GLenum b)
    { record (b == GL_NONE ? std::string ("DrawBuffer none") : "DrawBuffer " + std::to_string (b - GL_COLOR_ATTACHMENT0)); recordedOriginal.DrawBuffer (b); }
    void GLAD_API_PTR recDeleteFramebuffers (GLsizei n, const GLuint* f)
    { record ("DeleteFramebuffers"); recordedOriginal.DeleteFramebuffers (n, f); }
    void GLAD_API_PTR recGenFramebuffers (GLsizei n, GLuint* f)
    { record ("GenFramebuffers"); recordedOriginal.GenFramebuffers (n, f); }
    void GLAD_API_PTR recGenRenderbuffers (GLsizei n, GLuint* r)
    { record ("GenRenderbuffers"); recordedOriginal.GenRenderbuffers (n, r); }
    void GLAD_API_PTR recGenTextures (GLsizei n, GLuint* t)
    { record ("GenTextures"); recordedOriginal.GenTextures (n, t); }
    void GLAD_API_PTR recBlitFramebuffer (GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h,
                                          GLbitfield m, GLenum filter)
    {
        // Colour comes before depth whatever the mask, so a blit of both gives "Blit colour depth
        // nearest". A stencil bit leaves no trace in the text.
        std::string text = "Blit";
        if ((m & GL_COLOR_BUFFER_BIT) != 0) text += " colour";
        if ((m & GL_DEPTH_BUFFER_BIT) != 0) text += " depth";
        record (text + (filter == GL_NEAREST ? " nearest" : " linear"));
        recordedOriginal.BlitFramebuffer (a, b, c, d, e, f, g, h, m, filter);
    }
}

ScopedGLCallRecorder::ScopedGLCallRecorder (GLFunctionTable& table) : gl (table.gl()), saved (table.gl())
{
    // Taken before any pointer is replaced. A second recorder on the same table would copy the
    // wrappers as originals, and each of them would then call itself without end.
    recordedOriginal = saved;
    recordedCalls.clear();
    gl.BufferData = recBufferData;
    gl.BufferSubData = recBufferSubData;
    gl.MapBuffer = recMapBuffer;
    gl.CopyBufferSubData = recCopyBufferSubData;
    gl.EnableVertexAttribArray = recEnable;
    gl.DisableVertexAttribArray = recDisable;
    gl.VertexAttribPointer = recPointer;
    gl.VertexAttribIPointer = recIPointer;
    gl.DrawArrays = recDrawArrays;
    gl.DrawElements = recDrawElements;
    gl.DrawElementsBaseVertex = recDrawElementsBaseVertex;
    gl.TexParameteri = recTexParameteri;
    gl.GenerateMipmap = recGenerateMipmap;
    gl.TexImage2D = recTexImage2D;
    gl.TexSubImage2D = recTexSubImage2D;
    gl.DrawBuffers = recDrawBuffers;
    gl.DrawBuffer = recDrawBuffer;
    gl.DeleteFramebuffers = recDeleteFramebuffers;
    gl.GenFramebuffers = recGenFramebuffers;
    gl.GenRenderbuffers = recGenRenderbuffers;
    gl.GenTextures = recGenTextures;
    gl.BlitFramebuffer = recBlitFramebuffer;
}

ScopedGLCallRecorder::~ScopedGLCallRecorder()
{
    // Restores the whole table and not just the wrapped entries, so other changes made to it in
    // the meantime are undone as well.
    gl = saved;
}

// A reference to the live list: later GL calls and clear() change what the caller sees.
const std::vector<std::string>& ScopedGLCallRecorder::getCalls() const   { return recordedCalls; }
void ScopedGLCallRecorder::clear()                                       { recordedCalls.clear(); }

int ScopedGLCallRecorder::count (const std::string& prefix) const
{
    int n = 0;
    // Searching backwards from position 0 can match only at the start. "Buffer" therefore counts
    // "BufferData 16" but not "CopyBufferSubData 12".
    for (auto& call : recordedCalls)
        if (call.rfind (prefix, 0) == 0)
            ++n;
    return n;
}

std::string ScopedGLCallRecorder::toString() const
{
    std::string text;
    for (auto& call : recordedCalls)
        text += (text.empty() ? "" : ", ") + call;
    return text;
}

} // namespace graphics::test
