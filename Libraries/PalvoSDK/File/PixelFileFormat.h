#pragma once

#include "Graphics/Buffer/Color2dBuffer.h"
#include "PalvoSDK/File/FileFormat.h"

namespace palvo
{

//==============================================================================
/**
    A file format that decodes one image into a colour buffer (class "PixelFileFormat", base
    "FileFormat(Color2dBuffer)"). Concrete image formats only write loadPixels.
*/
class PixelFileFormat : public FileFormat
{
public:
    PixelFileFormat();
    ~PixelFileFormat() override;

    /**
        Opens the input's stream and decodes it with loadPixels. Errors, reported to the input's
        context: "Could not open file " + file name, or "Could not load pixels from " + file name,
        followed by " : " + the decoder's reason when it gives one. The buffer is renamed after the
        file name, followed by " " + the name the decoder gave it when it gave one.
    */
    std::unique_ptr<zek::Object> load (FileFormatInput& input) override;
    using FileFormat::load;

    /** Decodes one image from stream into a new buffer; null with a reason in error (which may stay
        empty) when it cannot. Runs on the loading thread; must not trust sizes read from the stream. */
    virtual std::unique_ptr<graphics::Color2dBuffer> loadPixels (juce::InputStream& stream, juce::String& error) = 0;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PixelFileFormat": abstract, base "FileFormat(Color2dBuffer)". */
class PixelFileFormatClass : public zek::CppClassOf<PixelFileFormat, PixelFileFormatClass>
{ public: PixelFileFormatClass(); };

} // namespace palvo
