#pragma once

#include "Zek/Standard/VectorBuffer.h"

#include <glm/vec2.hpp>

namespace graphics
{

//==============================================================================
/** A memory buffer of single-precision 2D vectors (8 bytes each): vertex positions and texture coordinates; layout
    2 float32 components. */
class Vector2Buffer : public zek::VectorBuffer<glm::vec2, 2, zek::BufferComponentType::float32>
{
public:
    Vector2Buffer();
};

/** The meta-class "Vector2Buffer": base "MemoryBuffer". */
class Vector2BufferClass : public zek::CppClassOf<Vector2Buffer, Vector2BufferClass>
{
public:
    Vector2BufferClass();
};

} // namespace graphics
