/*
 * Answers each call at once with a fixed value, so code under test can run its paths without a GL
 * driver. Creation functions give null, handles are 0, and drawing, transform feedback and program
 * selection report false. Only the frame number and the colour mask are remembered between calls,
 * and both can be read back; the manager is set once at construction. The fields have no lock, so
 * one context belongs to one thread at a time.
 */
#pragma once

// A graphics context that draws nothing and creates nothing, for tests of code that receives one:
// it answers the native-context manager it is given. Defining every operation here also checks
// that the interface can be implemented whole.

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Context/ShaderInterfaceDescription.h"

namespace graphics::test
{

class InertGraphicsContext : public GraphicsContext
{
public:
    // The manager is kept as a plain pointer and is not owned: the test must keep it alive as long
    // as this context may be asked for it. Without an argument, getNativeContextManager answers
    // null, which is how code that runs without a native context can be tried.
    explicit InertGraphicsContext (NativeGraphicsContextManager* managerToAnswer = nullptr) : manager (managerToAnswer) {}

    void releaseNativeContextObjects() override {}
    void releaseContextObjects() override {}
    // The number is stored as given, with no check that it rises, so a test can jump to a chosen
    // frame: after beginFrame (7), getCurrentFrame gives 7.
    void beginFrame (GraphicsFrameNumber frameNumber) override          { frame = frameNumber; }
    GraphicsFrameNumber getCurrentFrame() const override                { return frame; }

    // The shared pointer is empty, so code under test must check it before use. The sources are
    // not looked at either, which lets a test pass an empty list.
    std::shared_ptr<Float32GLPixel1dBuffer> createPixel1dBuffer (const Float32BufferSources&, int) override   { return {}; }
    void updatePixel1dBuffer (Float32GLPixel1dBuffer&, const Float32BufferSources&) override {}
    // In OpenGL 0 is not the name of a texture object, so callers see a buffer without a texture.
    juce::uint32 getPixel1dBufferHandle (Pixel1dBuffer&) override       { return 0; }
    std::shared_ptr<ColorGLPixel2dBuffer> createPixel2dBuffer (const Color2dBufferSources&, int) override      { return {}; }
    void updatePixel2dBuffer (ColorGLPixel2dBuffer&, const Color2dBufferSources&) override {}
    // The raw-pointer creators answer null, so there is nothing for the caller to release
    // afterwards.
    OwnedGLPixel2dBuffer* createOwnedPixel2dBuffer (const juce::String&, const PixelFormat&, int, int, int) override { return nullptr; }
    juce::uint32 getPixel2dBufferHandle (Pixel2dBuffer&) override       { return 0; }
    ReferenceGLPixel2dBuffer* createReferencePixel2dBuffer (juce::uint32, const juce::String&, const PixelFormat&,
                                                            int, int, int) override                     { return nullptr; }
    ReferenceGLPixelRectangleBuffer* createReferencePixelRectangleBuffer (juce::uint32, const juce::String&,
                                                                          const PixelFormat&, int, int) override { return nullptr; }
    std::shared_ptr<ColorGLPixel3dBuffer> createPixel3dBuffer (const Color3dBufferSources&, int) override      { return {}; }
    void updatePixel3dBuffer (ColorGLPixel3dBuffer&, const Color3dBufferSources&) override {}
    OwnedGLPixel3dBuffer* createOwnedPixel3dBuffer (const juce::String&, const PixelFormat&, int, int, int, int) override { return nullptr; }
    juce::uint32 getPixel3dBufferHandle (Pixel3dBuffer&) override       { return 0; }
    OwnedGLPixel2dBufferArray* createOwnedPixel2dBufferArray (const juce::String&, const PixelFormat&,
                                                              int, int, int, int) override              { return nullptr; }
    void reservedPixelBufferOperation() override {}
    std::shared_ptr<ColorGLPixelCubeMapBuffer> createPixelCubeMapBuffer (const CubeMapSources&, int) override  { return {}; }
    juce::uint32 getPixelCubeMapBufferHandle (PixelCubeMapBuffer&) override { return 0; }

    GLColor2dBuffer* createColor2dBuffer (const PixelFormat&, int, int, int, bool, int) override             { return nullptr; }
    GLColor2dBufferWithFences* createColor2dBufferWithFences (const PixelFormat&, int, int, int, bool, int,
                                                              juce::int64) override                     { return nullptr; }

    FrameBuffer* createFrameBuffer (const FrameBufferParameters&, zek::Object*, const juce::String&) override { return nullptr; }
    GLReferenceFrameBuffer* createReferenceFrameBuffer (Pixel2dBuffer&, Pixel2dBuffer*, zek::Object*,
                                                        const juce::String&) override                   { return nullptr; }
    // The pointer comes by reference, but it is left as it is. As both frame buffer creators above
    // answer null, a pointer other than null must come from elsewhere, and the assertion stops
    // debug builds on it. ignoreUnused keeps release builds, where jassert checks nothing, free of
    // a warning about the parameter.
    void releaseFrameBuffer (FrameBuffer*& frameBuffer) override        { jassert (frameBuffer == nullptr); juce::ignoreUnused (frameBuffer); }   // it makes none
    void reservedFrameBufferOperation() override {}

    GLBufferAdapter* createBuffer (const juce::String&, juce::uint64, const void*, int, int, zek::Buffer*) override { return nullptr; }
    GLBufferAdapter* createBuffer (const juce::String&, juce::uint64, const void*, int, int) override      { return nullptr; }
    void releaseBuffer (const zek::Buffer&) override {}
    // False tells the caller that nothing was drawn. The arguments are not checked, so a test
    // learns nothing here about wrong counts or offsets.
    bool drawElements (zek::Object&, int, zek::Buffer&, int, int, int) override                             { return false; }
    bool drawArrays (zek::Object&, int, int, int) override                                                  { return false; }
    bool drawElementsInstanced (zek::Object&, int, zek::Buffer&, int, int, int, int) override               { return false; }
    bool drawArraysInstanced (zek::Object&, int, int, int, int) override                                    { return false; }
    void releaseBufferArray (zek::Object&) override {}

    bool beginTransformFeedback (zek::Object&, int, bool) override      { return false; }
    bool endTransformFeedback (zek::Object&) override                   { return false; }
    juce::uint32 getTransformFeedbackState (zek::Object&) override      { return 0; }
    // Both counts are written although the query fails, so a caller that reads them without
    // looking at the result finds 0 and not an uninitialised value.
    bool queryTransformFeedback (zek::Object&, juce::uint64& generated, juce::uint64& written) override
    {
        generated = written = 0;
        return false;
    }
    bool pauseTransformFeedback (zek::Object&) override                 { return false; }
    bool resumeTransformFeedback (zek::Object&) override                { return false; }
    bool drawTransformFeedback (zek::Object&, int) override             { return false; }
    bool drawTransformFeedbackInstanced (zek::Object&, int, int) override { return false; }

    // This hands out a reference to the member, so it is valid only while the context lives.
    // Nothing in this class changes the description after its default construction, so repeated
    // calls give the same object and content.
    const ShaderInterfaceDescription& getShaderInterface() const override   { return shaderInterface; }
    bool useProgram (VertexShader*, GeometryShader*, FragmentShader*, zek::Object*, zek::Object*) override { return false; }
    void updateShaderSourceCode (zek::Class&, const juce::String&) override {}

    GraphicsWindow* getWindow() override                                { return nullptr; }
    NativeGraphicsContextManager* getNativeContextManager() override    { return manager; }
    void collectMemoryUsage (zek::MemoryBlockDescription&) override {}
    GLGraphicsTimer* createTimer() override                             { return nullptr; }
    GLGraphicsTime* createTime() override                               { return nullptr; }

    // Unlike the other render state here, the mask is kept, so code that saves it, changes it and
    // puts it back can be checked. After setColorMask (true, false, false, true), getColorMask
    // gives the same four values in the order red, green, blue, alpha.
    void setColorMask (bool red, bool green, bool blue, bool alpha) override   { colorMask = { red, green, blue, alpha }; }
    std::array<bool, 4> getColorMask() override                                 { return colorMask; }
    // All channels start writable, which is also OpenGL's initial colour mask. The field is
    // public, so a test can set or read it directly.
    std::array<bool, 4> colorMask { true, true, true, true };
    void clearColor (const GraphicsColor&) override {}
    void clearDepth() override {}
    void clearColorAndDepth (const GraphicsColor&) override {}
    void setDepthState (bool, bool) override {}
    // The previous values are always false, whatever setDepthState or an earlier exchange was
    // given, so a save and restore of the depth state cannot be tested with this class.
    void exchangeDepthState (bool& previousTest, bool& previousWrite, bool, bool) override { previousTest = previousWrite = false; }
    void setCullingMode (int) override {}
    void setWindingOrder (int) override {}
    bool isWindingOrderClockwise() override                             { return false; }
    void setLineSmoothing (bool, bool) override {}
    void setPointSize (double) override {}
    GraphicsRectangle getViewport() override                            { return {}; }
    void setViewport (const GraphicsRectangle&) override {}
    GraphicsRectangle getScissorBox() override                          { return {}; }
    void setScissorBox (const GraphicsRectangle&) override {}
    void setScissorTest (bool) override {}
    void setBlending (int, int, int, int, int, int) override {}
    void disableBlending() override {}
    bool getSwapBytes (bool) override                                   { return false; }
    void setSwapBytes (bool, bool) override {}
    void resetRenderState() override {}
    void resetCache() override {}
    void disableRenderStates() override {}
    void flush() override {}
    void finish() override {}
    // This is the one operation with a bool result that answers true: no GL call is made, so there
    // are no errors to find.
    bool clearErrors (bool) override                                    { return true; }

    GraphicsFence createFence() override                                { return nullptr; }
    void waitFence (GraphicsFence) override {}
    // The wait returns without blocking, and timedOut may be null. Since the result is false each
    // time, a caller that loops until it gets true would not end with this context; one that also
    // gives up on a null fence would, as createFence answers null.
    bool clientWaitFence (GraphicsFence, juce::uint64, bool* timedOut) override
    {
        if (timedOut != nullptr)
            *timedOut = false;
        return false;
    }
    void deleteFence (GraphicsFence) override {}

private:
    NativeGraphicsContextManager* manager = nullptr;
    ShaderInterfaceDescription shaderInterface;
    GraphicsFrameNumber frame = 0;
};

} // namespace graphics::test
