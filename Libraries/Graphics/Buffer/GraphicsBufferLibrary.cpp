/*
 * Registers the meta-classes of the graphics buffers with the object model's library tree and
 * takes them out again. Two constant tables pair each meta-class with its name; a library's
 * constructor hands its table to addRegistrations and its destructor hands the same table to
 * removeRegistrations. The outer library also creates the nested one and adds it to itself, so
 * constructing the outer library brings in both tables.
 */
#include "Graphics/Buffer/GraphicsBufferLibrary.h"

#include "Graphics/Buffer/Color3dBuffer.h"
#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/JuceImageColor2dBuffer.h"
#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Buffer/SamplerPixelBuffer.h"

namespace graphics
{

namespace
{
    /** In registration order; removal walks them backwards. */
    const zek::LibraryRegistration bufferRegistrations[] =
    {
        zek::registerClass<ColorBufferClass> ("ColorBuffer"),
        zek::registerClass<Color2dBufferClass> ("Color2dBuffer"),
        zek::registerClass<OwnedColor2dBufferClass> ("OwnedColor2dBuffer"),
        zek::registerClass<Color3dBufferClass> ("Color3dBuffer"),
        zek::registerClass<OwnedColor3dBufferClass> ("OwnedColor3dBuffer"),
        zek::registerClass<PixelBufferClass> ("PixelBuffer"),
        zek::registerClass<Pixel1dBufferClass> ("Pixel1dBuffer"),
        zek::registerClass<Pixel2dBufferClass> ("Pixel2dBuffer"),
        zek::registerClass<Pixel3dBufferClass> ("Pixel3dBuffer"),
        zek::registerClass<Pixel2dBufferArrayClass> ("Pixel2dBufferArray"),
        zek::registerClass<PixelCubeMapBufferClass> ("PixelCubeMapBuffer"),
        zek::registerClass<PixelRectangleBufferClass> ("PixelRectangleBuffer"),
        zek::registerClass<SamplerPixelBufferClass> ("SamplerPixelBuffer"),
        zek::registerClass<Sampler1dClass> ("Sampler1d"),
        zek::registerClass<Sampler2dClass> ("Sampler2d"),
        zek::registerClass<SamplerRectangleClass> ("SamplerRectangle"),
        zek::registerClass<Sampler3dClass> ("Sampler3d"),
        zek::registerClass<SamplerCubeClass> ("SamplerCube"),
        zek::registerClass<Sampler2dArrayClass> ("Sampler2dArray"),
        zek::registerClass<FrameBufferClass> ("FrameBuffer"),
    };

    const zek::LibraryRegistration color2dBufferRegistrations[] =
    {
        zek::registerClass<JuceImageColor2dBufferClass> ("JuceImageColor2dBuffer"),
    };
}

GraphicsBufferLibrary::GraphicsBufferLibrary()
{
    // The table lists PixelBuffer before Pixel1dBuffer, SamplerPixelBuffer before Sampler1d, and
    // the pixel kinds before the samplers whose weak pointers name them. A new entry belongs after
    // the classes its meta-class names.
    addRegistrations (bufferRegistrations);
    // Added after the table, because the nested library's class names Color2dBuffer, registered
    // just above, as its base.
    addLibrary (std::make_unique<GraphicsBufferColor2dBufferLibrary>());
}

GraphicsBufferLibrary::~GraphicsBufferLibrary()
{
    // This is the nested library's getLibraryName() text, so the two strings must stay equal; the
    // class of the same name in the table is a separate thing.
    removeLibrary ("Color2dBuffer");
    removeRegistrations (bufferRegistrations);
}

GraphicsBufferColor2dBufferLibrary::GraphicsBufferColor2dBufferLibrary()
{
    addRegistrations (color2dBufferRegistrations);
}

GraphicsBufferColor2dBufferLibrary::~GraphicsBufferColor2dBufferLibrary()
{
    removeRegistrations (color2dBufferRegistrations);
}

} // namespace graphics
