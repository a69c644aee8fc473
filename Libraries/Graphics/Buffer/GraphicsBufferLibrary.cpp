#include "Graphics/Buffer/GraphicsBufferLibrary.h"

#include "Graphics/Buffer/JuceImageColor2dBuffer.h"
#include "Graphics/Buffer/OwnedColor2dBuffer.h"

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
    };

    const zek::LibraryRegistration color2dBufferRegistrations[] =
    {
        zek::registerClass<JuceImageColor2dBufferClass> ("JuceImageColor2dBuffer"),
    };
}

GraphicsBufferLibrary::GraphicsBufferLibrary()
{
    addRegistrations (bufferRegistrations);
    addLibrary (std::make_unique<GraphicsBufferColor2dBufferLibrary>());
}

GraphicsBufferLibrary::~GraphicsBufferLibrary()
{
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
