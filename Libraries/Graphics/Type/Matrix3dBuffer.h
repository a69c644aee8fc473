#pragma once

#include "Zek/Standard/VectorBuffer.h"

#include <glm/mat3x3.hpp>

namespace graphics
{

//==============================================================================
/**
    A memory buffer of single-precision 3x3 matrices (36 bytes each, column-major). Its layout
    describes one column per entry (3 float32 components), so that a matrix attribute takes one
    attribute location per column; the element count is in whole matrices.
*/
class Matrix3dBuffer : public zek::VectorBuffer<glm::mat3, 9, zek::BufferComponentType::float32>
{
public:
    Matrix3dBuffer();
};

/** The meta-class "Matrix3dBuffer": base "MemoryBuffer". */
class Matrix3dBufferClass : public zek::CppClassOf<Matrix3dBuffer, Matrix3dBufferClass>
{
public:
    Matrix3dBufferClass();
};

} // namespace graphics
