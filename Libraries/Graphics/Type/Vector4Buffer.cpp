#include "Graphics/Type/Vector4Buffer.h"

namespace graphics
{

// Made by code or through the meta-class, the buffer knows its class at once.
Vector4Buffer::Vector4Buffer()
{
    setClass (Vector4BufferClass::getInstance());
}

Vector4BufferClass::Vector4BufferClass()
    : CppClassOf ({ "MemoryBuffer" })
{
}

} // namespace graphics
