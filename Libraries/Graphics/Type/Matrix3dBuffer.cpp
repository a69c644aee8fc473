#include "Graphics/Type/Matrix3dBuffer.h"

namespace graphics
{

// Made by code or through the meta-class, the buffer knows its class at once.
Matrix3dBuffer::Matrix3dBuffer()
{
    // One column per layout entry; the element itself is the whole matrix.
    layout.set (3, zek::BufferComponentType::float32, 0, 0, zek::Notify::no);
    setClass (Matrix3dBufferClass::getInstance());
}

Matrix3dBufferClass::Matrix3dBufferClass()
    : CppClassOf ({ "MemoryBuffer" })
{
}

} // namespace graphics
