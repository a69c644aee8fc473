#pragma once

#include "Zek/Standard/VectorBuffer.h"

#include <glm/mat4x4.hpp>

namespace graphics
{

//==============================================================================
/**
    A memory buffer of single-precision 4x4 matrices (64 bytes each, column-major): per-instance transforms. Its layout
    describes one column per entry (4 float32 components), so that a matrix attribute takes one
    attribute location per column; the element count is in whole matrices.
*/
class Matrix4dBuffer : public zek::VectorBuffer<glm::mat4, 16, zek::BufferComponentType::float32>
{
public:
    Matrix4dBuffer();
};

/** The meta-class "Matrix4dBuffer": base "MemoryBuffer". */
class Matrix4dBufferClass : public zek::CppClassOf<Matrix4dBuffer, Matrix4dBufferClass>
{
public:
    Matrix4dBufferClass();
};

} // namespace graphics
