#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"

#include <memory>

namespace graphics
{
class Color2dBuffer;
}

namespace palvo
{

//==============================================================================
/**
    Writes one image to a stream in one file format (class "ImageFileExporter", abstract). A codec
    class declares the extension it writes in the class attribute `fileExtension` (".png", with the
    dot); the exporter for a file is chosen by that extension, compared exactly (letter case counts).

    Any thread; one write at a time per exporter. The static functions block on the disk: not for the
    message thread.
*/
class ImageFileExporter : public zek::Object
{
public:
    ImageFileExporter();
    ~ImageFileExporter() override;

    /** Encodes pixels into stream; false with error when it cannot. */
    virtual bool write (graphics::Color2dBuffer& pixels, juce::OutputStream& stream, juce::String& error) = 0;

    /** A new exporter of the first concrete registered class (in registration order) whose
        `fileExtension` is extension; null when none declares it. */
    static std::unique_ptr<ImageFileExporter> createForExtension (const juce::String& extension);

    /** "*" followed by each non-empty `fileExtension` of those classes, in the same order, joined by
        separator ("*.png;*.ppm"). */
    static juce::String getSupportedFilePatterns (const juce::String& separator);

    /** Writes pixels to file with the exporter its extension (from the last "." after the last
        separator) names; false with "No exporter for image file extension + \"<extension>\"" when
        none does, else writeFile's result. */
    static bool exportImage (graphics::Color2dBuffer& pixels, const juce::File& file, juce::String& error);

    /**
        Writes pixels to file, replacing what it held: false with "Could not open this file for
        writing: <path> ", "Could not seek to start if file: <path> ", "Could not truncate file:
        <path> ", the codec's error, or "Could not write file: <path> " when the data did not all reach
        the file. A failed write deletes the file, so that no partial image stays behind.
    */
    bool writeFile (graphics::Color2dBuffer& pixels, const juce::File& file, juce::String& error);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ImageFileExporter": abstract, base "Object", nothing declared. */
class ImageFileExporterClass : public zek::CppClassOf<ImageFileExporter, ImageFileExporterClass>
{ public: ImageFileExporterClass(); };

} // namespace palvo
