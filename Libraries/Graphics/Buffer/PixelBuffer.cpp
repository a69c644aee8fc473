/*
 * Gives each abstract pixel buffer meta-class its base by name: NameableObject for PixelBuffer,
 * and PixelBuffer for the dimensional kinds.
 */
#include "Graphics/Buffer/PixelBuffer.h"

namespace graphics
{

PixelBuffer::PixelBuffer() = default;
PixelBuffer::~PixelBuffer() = default;

PixelBufferClass::PixelBufferClass()                   : CppClassOf ({ "NameableObject", true }) {}
// In C++ this kind derives through MipmappedPixelBuffer, which has no meta-class to name, so the
// reflected base is PixelBuffer directly.
Pixel1dBufferClass::Pixel1dBufferClass()               : CppClassOf ({ "PixelBuffer", true }) {}
Pixel2dBufferClass::Pixel2dBufferClass()               : CppClassOf ({ "PixelBuffer", true }) {}
Pixel3dBufferClass::Pixel3dBufferClass()               : CppClassOf ({ "PixelBuffer", true }) {}
Pixel2dBufferArrayClass::Pixel2dBufferArrayClass()     : CppClassOf ({ "PixelBuffer", true }) {}
PixelCubeMapBufferClass::PixelCubeMapBufferClass()     : CppClassOf ({ "PixelBuffer", true }) {}
PixelRectangleBufferClass::PixelRectangleBufferClass() : CppClassOf ({ "PixelBuffer", true }) {}

} // namespace graphics
