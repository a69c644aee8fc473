#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace zek
{
class Buffer;
class Class;
class Float32Buffer;
class MemoryBlockDescription;
class Object;
}

namespace graphics
{

//==============================================================================
/*
    The classes the graphics context hands out or takes, declared here so that the context's
    interface can name them: they are defined by the buffer, output and OpenGL modules, which come
    after this one. A caller includes the header of the class it actually uses.
*/
class Color2dBuffer;
class Color3dBuffer;
class ColorGLPixel2dBuffer;
class ColorGLPixel3dBuffer;
class ColorGLPixelCubeMapBuffer;
class Float32GLPixel1dBuffer;
class FragmentShader;
class FrameBuffer;
class FrameBufferParameters;
class GeometryShader;
class GLBufferAdapter;
class GLColor2dBuffer;
class GLColor2dBufferWithFences;
class GLFunctionTable;
class GLGraphicsTime;
class GLGraphicsTimer;
class GLReferenceFrameBuffer;
class GraphicsWindow;
class NativeGraphicsContextManager;
class OwnedGLPixel2dBuffer;
class OwnedGLPixel2dBufferArray;
class OwnedGLPixel3dBuffer;
class Pixel1dBuffer;
class Pixel2dBuffer;
class Pixel3dBuffer;
class PixelCubeMapBuffer;
class PixelFormat;
class ReferenceGLPixel2dBuffer;
class ReferenceGLPixelRectangleBuffer;
class VertexShader;
struct ShaderInterfaceDescription;   // Graphics/Context/ShaderInterfaceDescription.h

//==============================================================================
/** A viewport or scissor box in pixels. */
struct GraphicsRectangle
{
    juce::int32 x = 0, y = 0, width = 0, height = 0;

    bool operator== (const GraphicsRectangle& other) const noexcept
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }

    bool operator!= (const GraphicsRectangle& other) const noexcept    { return ! operator== (other); }
};

/** A colour with straight (not premultiplied) alpha, each component 0 to 1. */
struct GraphicsColor
{
    float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 1.0f;
};

/** An opaque handle of a GPU sync object; null means no fence. */
using GraphicsFence = void*;

/** The frame number a renderer gives to beginFrame. */
using GraphicsFrameNumber = juce::int64;

/** A native handle (a rendering context, a device...) whose meaning belongs to the platform layer. */
using NativeHandle = void*;

/** The sources of a texture, held by the texture through weak pointers (not owned by the list). */
using Float32BufferSources = std::vector<zek::Float32Buffer*>;
using Color2dBufferSources = std::vector<Color2dBuffer*>;
using Color3dBufferSources = std::vector<Color3dBuffer*>;
/** The six faces of a cube map in the face order +X, -X, +Y, -Y, +Z, -Z. */
using CubeMapSources = std::array<Color2dBuffer*, 6>;

} // namespace graphics
