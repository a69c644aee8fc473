#pragma once

#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Type/SamplingParameters.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace graphics
{

//==============================================================================
/**
    A texture as a shader samples it: how it is sampled, and (in the concrete kinds) which pixel
    buffer, observed through a weak pointer that reads null once the texture is gone.
*/
class SamplerPixelBuffer : public zek::Object
{
public:
    SamplerPixelBuffer();
    ~SamplerPixelBuffer() override;

    SamplingParameters samplingParameters;

    /** The pointer to the sampled pixel buffer. */
    virtual zek::ObjectWeakPointer& getPixelBufferPointer() = 0;
};

/** A sampler of one kind of pixel buffer: its variable pixelBuffer points at a PixelKind. */
template <class PixelKind>
class Sampler : public SamplerPixelBuffer
{
public:
    Sampler()                                               { pixelBuffer.setParent (this); }

    zek::WeakPointer<PixelKind> pixelBuffer;

    /** The sampled pixel buffer; null when there is none or it is gone. */
    PixelKind* getPixelBuffer()                             { return pixelBuffer.get(); }
    zek::ObjectWeakPointer& getPixelBufferPointer() override { return pixelBuffer; }
};

class Sampler1d : public Sampler<Pixel1dBuffer> {};
class Sampler2d : public Sampler<Pixel2dBuffer> {};
class SamplerRectangle : public Sampler<PixelRectangleBuffer> {};
class Sampler3d : public Sampler<Pixel3dBuffer> {};
class SamplerCube : public Sampler<PixelCubeMapBuffer> {};
class Sampler2dArray : public Sampler<Pixel2dBufferArray> {};

//==============================================================================
/** The meta-class "SamplerPixelBuffer": abstract, base "Object", variable samplingParameters. */
class SamplerPixelBufferClass : public zek::CppClassOf<SamplerPixelBuffer, SamplerPixelBufferClass>
{
public:
    SamplerPixelBufferClass();
};

/** The meta-classes of the six samplers: base "SamplerPixelBuffer", variable pixelBuffer (internal). */
class Sampler1dClass : public zek::CppClassOf<Sampler1d, Sampler1dClass>
{
public:
    Sampler1dClass();
};

class Sampler2dClass : public zek::CppClassOf<Sampler2d, Sampler2dClass>
{
public:
    Sampler2dClass();
};

class SamplerRectangleClass : public zek::CppClassOf<SamplerRectangle, SamplerRectangleClass>
{
public:
    SamplerRectangleClass();
};

class Sampler3dClass : public zek::CppClassOf<Sampler3d, Sampler3dClass>
{
public:
    Sampler3dClass();
};

class SamplerCubeClass : public zek::CppClassOf<SamplerCube, SamplerCubeClass>
{
public:
    SamplerCubeClass();
};

class Sampler2dArrayClass : public zek::CppClassOf<Sampler2dArray, Sampler2dArrayClass>
{
public:
    Sampler2dArrayClass();
};

} // namespace graphics
