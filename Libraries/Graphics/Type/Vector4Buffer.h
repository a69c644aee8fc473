#pragma once

#include "Zek/Standard/VectorBuffer.h"

#include <glm/vec4.hpp>

namespace graphics
{

//==============================================================================
/** A memory buffer of single-precision 4D vectors (16 bytes each): vertex colours and homogeneous positions; layout
    4 float32 components. */
class Vector4Buffer : public zek::VectorBuffer<glm::vec4, 4, zek::BufferComponentType::float32>
{
public:
    Vector4Buffer();
};

/** The meta-class "Vector4Buffer": base "MemoryBuffer". */
class Vector4BufferClass : public zek::CppClassOf<Vector4Buffer, Vector4BufferClass>
{
public:
    Vector4BufferClass();
};

} // namespace graphics
