#pragma once

#include "Graphics/Buffer/Color2dBuffer.h"

namespace graphics
{

class GLFunctionTable;

//==============================================================================
/**
    A 2D colour buffer held in a GL pixel-buffer object of a graphics context, passed between a
    producer and a consumer context. Textures upload from it and read back into it through the pixel
    unpack and pack targets, at offset 0 of its buffer object, instead of through a lock.
*/
class GLColor2dBuffer : public Color2dBuffer
{
public:
    GLColor2dBuffer();
    ~GLColor2dBuffer() override;

    /** Binds the buffer object to the pixel-unpack target for an upload from offset 0. */
    virtual bool bindForTextureUpload (GLFunctionTable& table) = 0;
    virtual void unbindAfterTextureUpload (GLFunctionTable& table) = 0;
    /** Binds the buffer object to the pixel-pack target (write access) for a read-back at offset 0. */
    virtual bool bindForReadBack (GLFunctionTable& table) = 0;
    virtual void unbindAfterReadBack (GLFunctionTable& table) = 0;
};

/** The meta-class "GLColor2dBuffer": abstract, base "Color2dBuffer". */
class GLColor2dBufferClass : public zek::CppClassOf<GLColor2dBuffer, GLColor2dBufferClass>
{
public:
    GLColor2dBufferClass();
};

} // namespace graphics
