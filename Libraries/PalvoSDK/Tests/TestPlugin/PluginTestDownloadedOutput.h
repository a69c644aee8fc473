#pragma once

// A video output for the tests that has no card behind it: it reads its frames back from the
// graphics card in 8-bit RGBA and keeps copies of the last ones, into whose last rows it can write
// the frame metadata the engine gave it, as a sender of embedded metadata does; it can also write
// them as raw frame files, which the file-fed video input plays.

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Type/PixelColorSpace.h"
#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"

#include <cmath>
#include <cstring>

namespace palvotestplugin
{

/**
    Writes metadata into the last rows of buffer in the layout that VideoFrameMetadata reads back:
    35 words of 32 bits (frame number, camera number, projection and view matrices row by row, the
    check word), one bit per pixel, least significant bit first, in memory order; a lit pixel has
    every byte 255, a dark one 0. Only 8-bit formats without sub-sampling, planes or compression
    whose lines run forward in memory and that have the rows the metadata needs; false, with
    nothing written, for any other buffer.
*/
inline bool writeFrameMetadata (const palvo::VideoFrameMetadata& metadata, graphics::Color2dBuffer& buffer)
{
    const auto& format = buffer.getPixelFormat();
    const auto width = buffer.getWidth(), height = buffer.getHeight();
    const auto stride = buffer.getLineStride();
    const auto bytesPerPixel = buffer.getBytesPerPixel();

    if (format.isCompressed() || format.subSampling.getValue() != 0 || format.hasFlag (graphics::PixelFormat::planar)
        || format.componentType.getValue() != zek::BufferComponentType::uint8 || width <= 0 || bytesPerPixel <= 0
        || stride < width * bytesPerPixel)
        return false;

    const auto rows = (palvo::VideoFrameMetadata::numCells + width - 1) / width;

    if (rows > height)
        return false;

    juce::uint32 words[palvo::VideoFrameMetadata::numWords] = {};
    words[0] = (juce::uint32) metadata.frameNumber.getValue();
    words[1] = (juce::uint32) metadata.cameraId.getValue();

    // Matrix word k is element (k mod 4) × 4 + (k div 4) of the column-major array: rows first.
    const auto putMatrix = [&words] (const glm::mat4& matrix, int firstWord)
    {
        for (int k = 0; k < 16; ++k)
        {
            const auto value = matrix[k % 4][k / 4];
            std::memcpy (&words[firstWord + k], &value, sizeof (value));
        }
    };

    putMatrix (metadata.projectionMatrix.getMatrix(), 2);
    putMatrix (metadata.viewMatrix.getMatrix(), 18);
    words[palvo::VideoFrameMetadata::numWords - 1] = palvo::VideoFrameMetadata::checkWord;

    auto* bytes = buffer.lockForReadWrite();

    if (bytes == nullptr)
        return false;

    for (int n = 0; n < palvo::VideoFrameMetadata::numCells; ++n)
    {
        const auto lit = ((words[n / 32] >> (n % 32)) & 1u) != 0;
        auto* cell = bytes + (size_t) stride * (size_t) (height - rows + n / width) + (size_t) bytesPerPixel * (size_t) (n % width);
        std::memset (cell, lit ? 255 : 0, (size_t) bytesPerPixel);
    }

    buffer.unlockReadWrite (bytes);
    return true;
}

/**
    The "PluginTestDownloadedOutput" device: a downloaded video output in 8-bit RGBA (lines top
    down). Its variables, after the output's: `metadata` (VideoFrameMetadata, which the engine fills
    before each composition frame), `embedMetadata` (Boolean: write it into the last rows of each
    kept frame), `maxKeptFrames` (PositiveInteger, 4 by default, at most 64) and, read-only,
    `keptFrames` (the copies of the last frames delivered, oldest first), `numDeliveries` and
    `numEmptyDeliveries` (deliveries without any buffer, such as the first asynchronous one).

    `framesFolder` (String): when it names an existing folder by an absolute path, each kept frame
    is also written there as "frame-<number>.rgba", its rows top down without padding (as ImageMagick
    writes `rgba:`), numbered from 0 since the device was made, at most maxWrittenFrames of them;
    `numWrittenFrames` (read-only) counts them. The device chooses the names: nothing is written
    outside the folder. Rendering thread (the files are small and written there, as a card's driver
    would take its frames).
*/
class PluginTestDownloadedOutput : public palvo::DownloadedVideoOutputDevice
{
public:
    static constexpr int maxKeptFramesLimit = 64;
    static constexpr int maxWrittenFrames = 10000;

    PluginTestDownloadedOutput()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &metadata, &embedMetadata, &maxKeptFrames, &keptFrames,
                                                                    &numDeliveries, &numEmptyDeliveries, &framesFolder,
                                                                    &numWrittenFrames })
            variable->setParent (this);
    }

    palvo::VideoFrameMetadata metadata;
    zek::Boolean embedMetadata;
    zek::PositiveInteger maxKeptFrames { 4 };
    zek::OwnedVector<graphics::Color2dBuffer> keptFrames;
    zek::PositiveInteger numDeliveries, numEmptyDeliveries;
    zek::StringObject framesFolder;
    zek::PositiveInteger numWrittenFrames;

    void getOutputPixelFormat (graphics::PixelFormat& format) override
    {
        format.setValues (graphics::PixelFormat (graphics::PixelColorSpace::rgba, 0, 0, zek::BufferComponentType::uint8),
                          zek::Notify::no);
    }

    void deliverFrames (const std::vector<graphics::Color2dBuffer*>& buffers) override
    {
        numDeliveries.setValue (numDeliveries.getValue() + 1);

        if (buffers.empty())
            numEmptyDeliveries.setValue (numEmptyDeliveries.getValue() + 1);

        const auto limit = juce::jlimit (0, maxKeptFramesLimit, (int) maxKeptFrames.getValue());

        for (auto* buffer : buffers)
        {
            if (buffer == nullptr || limit == 0)
                continue;

            // The downloader reuses its buffers: keep a copy.
            auto copy = std::make_unique<graphics::OwnedColor2dBuffer> (buffer->getPixelFormat(), buffer->getWidth(), buffer->getHeight());
            buffer->copyPixelsTo (*copy, false);

            if (embedMetadata.getValue())
                writeFrameMetadata (metadata, *copy);

            writeFrameFile (*copy);

            while (keptFrames.getNumElements() >= limit)
                keptFrames.removeFirst (false);

            keptFrames.append (copy.release(), true);
        }
    }

private:
    void writeFrameFile (graphics::Color2dBuffer& frame)
    {
        const auto path = framesFolder.getValue();
        const auto written = (int) numWrittenFrames.getValue();

        if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || written >= maxWrittenFrames)
            return;

        const juce::File folder (path);

        if (! folder.isDirectory())
            return;

        const auto rowBytes = (size_t) frame.getWidth() * 4;
        const auto* bytes = frame.lockForReading();

        if (bytes == nullptr || frame.getBytesPerPixel() != 4 || frame.getLineStride() < (int) rowBytes)
        {
            if (bytes != nullptr)
                frame.unlockReading (bytes);

            return;
        }

        juce::MemoryBlock raw;

        for (int y = 0; y < frame.getHeight(); ++y)
            raw.append (bytes + (size_t) y * (size_t) frame.getLineStride(), rowBytes);

        frame.unlockReading (bytes);

        const auto name = "frame-" + juce::String (written).paddedLeft ('0', 5) + ".rgba";

        if (folder.getChildFile (name).replaceWithData (raw.getData(), raw.getSize()))
            numWrittenFrames.setValue (written + 1);
    }
};

class PluginTestDownloadedOutputClass : public zek::CppClassOf<PluginTestDownloadedOutput, PluginTestDownloadedOutputClass>
{
public:
    PluginTestDownloadedOutputClass()
        : CppClassOf ({ "DownloadedVideoOutputDevice", false, {},
                        { ZEK_VARIABLE (PluginTestDownloadedOutput, metadata, "VideoFrameMetadata", false),
                          ZEK_VARIABLE (PluginTestDownloadedOutput, embedMetadata, "Boolean", false),
                          ZEK_VARIABLE (PluginTestDownloadedOutput, maxKeptFrames, "PositiveInteger", false, { { "default", "4" } }),
                          ZEK_VARIABLE (PluginTestDownloadedOutput, keptFrames, "OwnedVector(Color2dBuffer)", true),
                          ZEK_VARIABLE (PluginTestDownloadedOutput, numDeliveries, "PositiveInteger", true),
                          ZEK_VARIABLE (PluginTestDownloadedOutput, numEmptyDeliveries, "PositiveInteger", true),
                          ZEK_VARIABLE (PluginTestDownloadedOutput, framesFolder, "String", false),
                          ZEK_VARIABLE (PluginTestDownloadedOutput, numWrittenFrames, "PositiveInteger", true) } })
    {
    }
};

} // namespace palvotestplugin
