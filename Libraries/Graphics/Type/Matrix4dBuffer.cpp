#include "Graphics/Type/Matrix4dBuffer.h"

namespace graphics
{

// Made by code or through the meta-class, the buffer knows its class at once.
Matrix4dBuffer::Matrix4dBuffer()
{
    // One column per layout entry; the element itself is the whole matrix.
    layout.set (4, zek::BufferComponentType::float32, 0, 0, zek::Notify::no);
    setClass (Matrix4dBufferClass::getInstance());
}

Matrix4dBufferClass::Matrix4dBufferClass()
    : CppClassOf ({ "MemoryBuffer" })
{
}

} // namespace graphics
