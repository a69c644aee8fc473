/*
 * Writes an image to disk through whichever registered exporter class declares the file's
 * extension. exportImage takes the extension from the path, createForExtension finds and creates
 * the matching exporter, and writeFile opens the file and hands the stream to that exporter's
 * write. The extension is held as a class attribute, so a new format needs only its own class.
 * After a successful open, a failed export deletes the file.
 */
#include "PalvoSDK/File/ImageFileExporter.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Library.h"

namespace palvo
{

namespace
{
    /** The concrete image exporter classes, in registration order. */
    std::vector<zek::Class*> findImageFileExporterClasses()
    {
        auto* library = zek::TopLevelLibrary::getInstanceWithoutCreating();
        auto* base = ImageFileExporter::getStaticClass();
        std::vector<zek::Class*> classes;

        if (library != nullptr && base != nullptr)
            library->collectClasses (base, true, classes);

        return classes;
    }

    /** The text from the last "." after the last separator, with the dot; empty without one. */
    juce::String getImageFileExtension (const juce::String& path)
    {
        const auto lastSeparator = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
        const auto lastDot = path.lastIndexOfChar ('.');
        // The dot must follow the last separator: "out.v2/image" has its dot in the folder name
        // and gives an empty text, while "out.v2/image.png" gives ".png".
        return lastDot > lastSeparator ? path.substring (lastDot) : juce::String();
    }
}

ImageFileExporter::ImageFileExporter() = default;
ImageFileExporter::~ImageFileExporter() = default;

std::unique_ptr<ImageFileExporter> ImageFileExporter::createForExtension (const juce::String& extension)
{
    for (auto* cls : findImageFileExporterClasses())
    {
        // The match is exact, with the dot and the case: ".PNG" does not find a class that
        // declares ".png".
        if (cls->getStringAttribute ("fileExtension", {}) != extension)
            continue;

        std::unique_ptr<zek::Object> object (cls->createObject());

        if (auto* exporter = dynamic_cast<ImageFileExporter*> (object.get()))
        {
            // Ownership passes to the returned pointer. If the cast fails, object destroys what
            // was created and the search goes on.
            object.release();
            return std::unique_ptr<ImageFileExporter> (exporter);
        }
    }

    return nullptr;
}

juce::String ImageFileExporter::getSupportedFilePatterns (const juce::String& separator)
{
    juce::StringArray patterns;

    for (auto* cls : findImageFileExporterClasses())
        if (const auto extension = cls->getStringAttribute ("fileExtension", {}); extension.isNotEmpty())
            patterns.add ("*" + extension);

    return patterns.joinIntoString (separator);
}

bool ImageFileExporter::exportImage (graphics::Color2dBuffer& pixels, const juce::File& file, juce::String& error)
{
    const auto extension = getImageFileExtension (file.getFullPathName());
    auto exporter = createForExtension (extension);

    if (exporter == nullptr)
    {
        error = "No exporter for image file extension + \"" + extension + "\"";
        return false;
    }

    return exporter->writeFile (pixels, file, error);
}

bool ImageFileExporter::writeFile (graphics::Color2dBuffer& pixels, const juce::File& file, juce::String& error)
{
    const auto path = file.getFullPathName();
    bool encoded = false, written = false;
    juce::int64 length = 0;

    {
        // The inner scope closes the stream before the size is read and before the file is
        // deleted.
        juce::FileOutputStream stream (file, 16384);

        if (stream.failedToOpen())
        {
            error = "Could not open this file for writing: " + path + " ";
            return false;
        }

        // JUCE opens an existing file at its end, so it must be rewound and cut to nothing first,
        // or the new image would follow the old bytes.
        if (! stream.setPosition (0))
            error = "Could not seek to start if file: " + path + " ";
        else if (stream.truncate().failed())
            error = "Could not truncate file: " + path + " ";
        else if (write (pixels, stream, error))
        {
            // Stays false when write fails, so the error text set by the exporter is not replaced
            // below.
            encoded = true;
            stream.flush();
            written = stream.getStatus().wasOk();
            // The number of bytes the file should hold: if the position is 5000 and the closed
            // file has 4096, the export fails.
            length = stream.getPosition();
        }
    }

    // A write cut short (a full disk) shows in the size of the closed file, not in the stream's status.
    if (encoded && (! written || file.getSize() != length))
    {
        written = false;
        error = "Could not write file: " + path + " ";
    }

    if (! written)
        file.deleteFile();

    return written;
}

PALVO_DEFINE_STATIC_CLASS (ImageFileExporter)

ImageFileExporterClass::ImageFileExporterClass()
    : CppClassOf ({ "Object", true })
{
}

} // namespace palvo
