#include "Graphics/Type/Vector2Buffer.h"

namespace graphics
{

// Made by code or through the meta-class, the buffer knows its class at once.
Vector2Buffer::Vector2Buffer()
{
    setClass (Vector2BufferClass::getInstance());
}

Vector2BufferClass::Vector2BufferClass()
    : CppClassOf ({ "MemoryBuffer" })
{
}

} // namespace graphics
