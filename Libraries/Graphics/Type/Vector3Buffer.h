#pragma once

#include "Zek/Standard/VectorBuffer.h"

#include <glm/vec3.hpp>

namespace graphics
{

//==============================================================================
/** A memory buffer of single-precision 3D vectors (12 bytes each): vertex positions and normals; layout
    3 float32 components. */
class Vector3Buffer : public zek::VectorBuffer<glm::vec3, 3, zek::BufferComponentType::float32>
{
public:
    Vector3Buffer();
};

/** The meta-class "Vector3Buffer": base "MemoryBuffer". */
class Vector3BufferClass : public zek::CppClassOf<Vector3Buffer, Vector3BufferClass>
{
public:
    Vector3BufferClass();
};

} // namespace graphics
