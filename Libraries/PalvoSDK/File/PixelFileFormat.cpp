/*
 * Reports a failed open or a failed decode to the input's context as one error message, and gives
 * a decoded image the name of its file.
 */
#include "PalvoSDK/File/PixelFileFormat.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

PixelFileFormat::PixelFileFormat() = default;
PixelFileFormat::~PixelFileFormat() = default;

std::unique_ptr<zek::Object> PixelFileFormat::load (FileFormatInput& input)
{
    auto* stream = input.getStream();

    if (stream == nullptr)
    {
        input.getContext().error ("Could not open file " + input.fileName);
        return nullptr;
    }

    juce::String error;
    auto buffer = loadPixels (*stream, error);

    if (buffer == nullptr)
    {
        auto text = "Could not load pixels from " + input.fileName;

        if (error.isNotEmpty())
            text << " : " << error;

        input.getContext().error (text);
        return nullptr;
    }

    // Taken before setValue overwrites it. For the file "a.gif" a decoder name of "Frame 1" gives
    // "a.gif Frame 1", and an empty one gives plain "a.gif".
    const auto decoderName = buffer->name.getValue();
    buffer->name.setValue (decoderName.isNotEmpty() ? input.fileName + " " + decoderName : input.fileName);
    return buffer;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (PixelFileFormat)

PixelFileFormatClass::PixelFileFormatClass()
    : CppClassOf ({ "FileFormat(Color2dBuffer)", true })
{
}

} // namespace palvo
