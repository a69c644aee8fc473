#include "Graphics/Type/Vector3Buffer.h"

namespace graphics
{

// Made by code or through the meta-class, the buffer knows its class at once.
Vector3Buffer::Vector3Buffer()
{
    setClass (Vector3BufferClass::getInstance());
}

Vector3BufferClass::Vector3BufferClass()
    : CppClassOf ({ "MemoryBuffer" })
{
}

} // namespace graphics
