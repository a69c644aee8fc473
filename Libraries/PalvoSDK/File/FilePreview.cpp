// The preview of a file and the places of previews and folder caches: beside the media in a folder
// ".palvo", or in the per-user "cache" folder under names made from MD5 digests of the paths.

#include "PalvoSDK/File/File.h"

#include "Graphics/Buffer/JuceImageColor2dBuffer.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/PreviewImageDecoder.h"
#include "PalvoSDK/File/SaveImageToFile.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/FileFunctions.h"

#include <juce_cryptography/juce_cryptography.h>

namespace palvo
{

namespace
{
    /** The folder that holds path's preview or cache beside it. */
    constexpr const char* previewBesideFolderName = ".palvo";

    /** The bytes of a preview file, or none when it cannot be read or is larger than the limit. */
    bool readPreviewBytes (const juce::File& path, juce::MemoryBlock& bytes)
    {
        juce::FileInputStream stream (path);

        if (! stream.openedOk())
            return false;

        // The size the file system states is not trusted: at most one byte beyond the limit is read.
        const auto read = stream.readIntoMemoryBlock (bytes, (juce::pointer_sized_int) File::maxPreviewFileSize + 1);
        return read > 0 && (juce::int64) read <= File::maxPreviewFileSize && stream.isExhausted();
    }
}

//==============================================================================
juce::String File::hashPathForCache (const juce::String& text)
{
    return juce::MD5 (text.toUTF8()).toHexString();
}

juce::File File::getCentralCacheFolder()
{
    auto* program = zek::Program::getInstance();
    return program != nullptr ? program->getDataDirectory ("cache") : juce::File();
}

bool File::mayHoldPreviewFiles (const juce::File& folder)
{
    if (folder.getChildFile (previewBesideFolderName).isDirectory())
        return true;

    const auto cache = getCentralCacheFolder();
    return cache != juce::File() && cache.getChildFile (hashPathForCache (folder.getFullPathName())).isDirectory();
}

juce::File File::getCacheFile (const juce::File& folder, bool central)
{
    if (! central)
        return folder.getChildFile (previewBesideFolderName).getChildFile ("cache.dat");

    const auto cache = getCentralCacheFolder();
    return cache != juce::File() ? cache.getChildFile (hashPathForCache (folder.getFullPathName()) + ".dat") : juce::File();
}

juce::File File::getBesidePreviewFile() const
{
    const auto path = nativeFile.getFile();
    return path.getParentDirectory().getChildFile (previewBesideFolderName)
               .getChildFile (path.getFileName().replaceCharacter ('.', '_') + ".jpg");
}

juce::File File::getCentralPreviewFile() const
{
    const auto cache = getCentralCacheFolder();

    if (cache == juce::File())
        return {};

    const auto path = nativeFile.getFile();
    return cache.getChildFile (hashPathForCache (path.getParentDirectory().getFullPathName()))
                .getChildFile (hashPathForCache (path.getFileName()) + ".jpg");
}

bool File::isDecentralized() const
{
    auto* root = getDataRootDirectory (this);
    return root != nullptr && root->configuration.mediaDirectoriesConfiguration.allowDecentralizedCache.getValue();
}

juce::File File::getPreviewFile (bool forWriting) const
{
    if (nativeFile.getFile() == juce::File())
        return {};

    const auto decentralized = isDecentralized();

    if (forWriting)
    {
        const auto target = decentralized ? getBesidePreviewFile() : getCentralPreviewFile();
        const auto folder = target.getParentDirectory();

        if (target == juce::File())
            return {};

        if (! folder.isDirectory() && ! zek::isInProgramFilesDirectory (folder))
            zek::createDirectoryWithParents (folder);

        return folder.isDirectory() ? target : juce::File();
    }

    auto candidate = getBesidePreviewFile();

    if (! decentralized)
        if (const auto central = getCentralPreviewFile(); central.existsAsFile())
            candidate = central;

    return candidate.existsAsFile() ? candidate : juce::File();
}

//==============================================================================
void File::setPreview (const graphics::Color2dBuffer* image)
{
    if (image != nullptr)
        preview.assignFrom (*image);
    else
        preview.clear (zek::Notify::yes);
}

void File::setPreviewPixels (const juce::uint8* pixels, int width, int height)
{
    // The format of a preview made from a JUCE image: what the engine's preview computation gives too.
    const graphics::PixelFormat bgra (graphics::PixelColorSpace::bgra, graphics::PixelFormat::premultipliedAlpha,
                                     graphics::PixelSubSampling::none, zek::BufferComponentType::int8,
                                     graphics::PixelCompression::none);

    {
        const zek::VolatileTransactionScope scope (preview);

        if (! preview.pixelFormat.equals (bgra) || preview.getWidth() != width || preview.getHeight() != height
             || ! preview.isConsistent())
            preview.setFormatAndSize (bgra, width, height);

        if (auto* target = preview.lockForWriting())
        {
            std::memcpy (target, pixels, (size_t) width * (size_t) height * 4);
            preview.unlockWriting (target);
        }
    }

    preview.changed();
}

void File::loadPreview (zek::ExecutionContext& context)
{
    if (auto* root = getDataRootDirectory (this); root != nullptr && ! root->configuration.mediaDirectoriesConfiguration.loadPreviews.getValue())
        return;

    const auto path = getPreviewFile (false);

    if (path == juce::File() || (preview.getFlags() & loadingMark) == loadingMark)
        return;

    const zek::ScopedExecutionSection section (context, "Load Preview " + path.getFullPathName());
    preview.setFlag (loadingMark);

    // The pixels are decoded apart first (a picture that fails leaves the preview as it was), into
    // memory each thread keeps for the next preview while it is small.
    thread_local std::vector<juce::uint8> decodedPixels;
    juce::MemoryBlock bytes;
    int width = 0, height = 0;

    if (readPreviewBytes (path, bytes) && PreviewImageDecoder::readPixels (bytes.getData(), bytes.getSize(), maxPreviewSide, decodedPixels, width, height))
        setPreviewPixels (decodedPixels.data(), width, height);
    else
        context.information ("Unable to open preview");

    if (decodedPixels.capacity() > maxKeptPreviewBytes)
        std::vector<juce::uint8>().swap (decodedPixels);

    preview.setFlag (loadingMark, false);
}

bool File::savePreview (zek::ExecutionContext& context)
{
    if (opening || preview.isEmpty())
        return false;

    const auto target = getPreviewFile (true);

    if (target == juce::File())
        return false;

    const zek::ScopedExecutionSection section (context, "Save Preview " + target.getFullPathName());
    const auto image = preview.toJuceImage (juce::Image::ARGB);
    juce::String error;
    return image.isValid() && saveImageToFile (image, target, error, previewQuality);
}

void File::deletePreview()
{
    // Where the preview would be written now; a folder that is not there holds no preview, and is not
    // made for this.
    const auto path = nativeFile.getFile() == juce::File() ? juce::File()
                                                           : (isDecentralized() ? getBesidePreviewFile() : getCentralPreviewFile());

    if (path.existsAsFile())
    {
        auto& context = zek::getCurrentExecutionContext();
        const zek::ScopedExecutionSection section (context, "Delete Preview " + path.getFullPathName());
        path.deleteFile();
    }

    if (! preview.isEmpty())
        setPreview (nullptr);
}

} // namespace palvo
