#pragma once

// A video input for the tests that needs no capture card: a capture thread of its own reads raw
// frames from the files of a folder and hands them to the device as a card's driver would.

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "PalvoSDK/Engine/Device/FrameAccuracyStatistics.h"
#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDevice.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace palvotestplugin
{

/**
    The "File Video Input" device: plays the raw frames of a folder as a live signal. Declared
    variables, after those of Pixel2dBufferVideoInputDevice:
    - `framesFolder` (String): the folder of the frames, read when the device opens;
    - `frameLayout` (String): "rgba" (8-bit RGBA, 4 bytes a pixel) or "uyvy422" (8-bit 4:2:2 stored
      U Y V Y, 2 bytes a pixel), as ImageMagick writes them with `rgba:` and `uyvy:`;
    - `frameWidth`, `frameHeight` (PositiveInteger, at most 8192 each): the frame size;
    - `interlaced` (Boolean): each frame is two files, the odd field then the even field, each of
      frameHeight / 2 rows, given as two buffers (the format's I flag is set);
    - `readMetadata` (Boolean): the frame metadata is read from the first buffer of each new frame;
    - `frameMetadata` (VideoFrameMetadata, read-only) and `frameAccuracy` (FrameAccuracyStatistics,
      read-only): the metadata of the last frame taken and the accuracy of their frame numbers.

    Feeding it: the files of the folder (names ending ".rgba" or ".uyvy"; others are ignored) are
    frames in name order, each exactly width × height × bytes per pixel bytes (a field: half the
    rows); a file of another size is refused. To feed it buffers made elsewhere (a downloaded
    output's), write their bytes into such files and open the device. The capture thread reads the
    files once, in order, keeping at most 4 frames waiting (it waits while that many wait), and calls
    notifyFrameReceived for each; its pending status says "Delivered <n> frames, refused <m>" and,
    once the folder is done, ends with ", done".

    getFrameBuffers (the request is not used) takes the oldest waiting frame, which becomes the
    current one; with none waiting it gives the current one again; none before the first. The frame
    size is published into `size` by the frame step. Nothing is read outside the folder given.
*/
class FileVideoInputDevice : public palvo::Pixel2dBufferVideoInputDevice
{
public:
    static constexpr int maxFrameSide = 8192;
    static constexpr size_t maxWaitingFrames = 4;

    FileVideoInputDevice()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &framesFolder, &frameLayout, &frameWidth, &frameHeight,
                                                                    &interlaced, &readMetadata, &frameMetadata, &frameAccuracy })
            variable->setParent (this);
    }

    ~FileVideoInputDevice() override    { stopReading(); }

    zek::StringObject framesFolder;
    zek::StringObject frameLayout { "rgba" };
    zek::PositiveInteger frameWidth, frameHeight;
    zek::Boolean interlaced;
    zek::Boolean readMetadata;
    palvo::VideoFrameMetadata frameMetadata;
    palvo::FrameAccuracyStatistics frameAccuracy;

    //==============================================================================
    bool open() override
    {
        const auto width = frameWidth.getValue(), height = frameHeight.getValue();
        const auto layout = frameLayout.getValue();

        if (width <= 0 || height <= 0 || width > maxFrameSide || height > maxFrameSide
            || (interlaced.getValue() && height % 2 != 0) || (layout != "rgba" && layout != "uyvy422"))
        {
            setStatus (zek::SuccessStatus (false, "Unsupported frame: " + juce::String (width) + "x" + juce::String (height) + " " + layout));
            return false;
        }

        // A relative path names no folder (and would make JUCE assert).
        const auto folder = juce::File::isAbsolutePath (framesFolder.getValue()) ? juce::File (framesFolder.getValue()) : juce::File();

        if (folder == juce::File() || ! folder.isDirectory())
        {
            setStatus (zek::SuccessStatus (false, "No frames folder " + framesFolder.getValue().quoted()));
            return false;
        }

        {
            const std::lock_guard<std::mutex> lock (framesLock);
            settings = { width, height, layout == "uyvy422", interlaced.getValue() };
            waiting.clear();
            current.clear();
            stopping = false;
        }

        if (! Pixel2dBufferVideoInputDevice::open())
            return false;

        frameAccuracy.resetFrameStatistics();
        reader = std::make_unique<Reader> (*this, folder);
        reader->startThread();
        return true;
    }

    void close() override
    {
        stopReading();
        Pixel2dBufferVideoInputDevice::close();
    }

    void update (palvo::FrameInformation& frame) override
    {
        // The size comes from the settings the capture thread reads with, published here on the
        // rendering thread (no reflected variable is written from the capture thread).
        if (isOpen())
        {
            size.width.setValue (settings.width);
            size.height.setValue (settings.height);
        }

        Pixel2dBufferVideoInputDevice::update (frame);
    }

    void getPixelFormat (graphics::PixelFormat& format) override
    {
        format.setValues (*makeFormat (settings), zek::Notify::no);
    }

    void getFrameBuffers (FrameBuffers& buffers, juce::uint64) override
    {
        bool taken = false;

        {
            const std::lock_guard<std::mutex> lock (framesLock);

            if (! waiting.empty())
            {
                current = std::move (waiting.front());
                waiting.pop_front();
                taken = true;
            }

            buffers = current;
        }

        spaceLeft.notify_all();

        if (taken && readMetadata.getValue() && ! buffers.empty())
        {
            juce::String error;

            if (frameMetadata.decodeFromColorBuffer (*buffers.front(), 0.5f, error))
                frameAccuracy.addFrameNumber (frameMetadata.frameNumber.getValue());
            else
                setPendingStatus (zek::SuccessStatus (zek::SuccessState::warning, error));
        }
    }

private:
    struct Settings
    {
        int width = 0, height = 0;
        bool uyvy = false, interlaced = false;
    };

    static std::unique_ptr<graphics::PixelFormat> makeFormat (const Settings& s)
    {
        return s.uyvy ? std::make_unique<graphics::PixelFormat> (graphics::PixelColorSpace::yuvItu709, s.interlaced ? graphics::PixelFormat::flagI : 0,
                                                                  graphics::PixelSubSampling::uyvy422, zek::BufferComponentType::uint8)
                      : std::make_unique<graphics::PixelFormat> (graphics::PixelColorSpace::rgba, s.interlaced ? graphics::PixelFormat::flagI : 0,
                                                                  graphics::PixelSubSampling::none, zek::BufferComponentType::uint8);
    }

    /** Reads the folder's frame files in name order on its own thread. */
    class Reader : public juce::Thread
    {
    public:
        Reader (FileVideoInputDevice& d, const juce::File& f) : juce::Thread ("File Video Input"), device (d), folder (f) {}

        void run() override
        {
            const auto settings = device.settings;
            const auto format = makeFormat (settings);
            const auto rows = settings.interlaced ? settings.height / 2 : settings.height;
            const auto expectedSize = (juce::int64) format->getDataSize ((juce::uint64) settings.width, (juce::uint64) rows,
                                                                         (juce::int32) (settings.width * (int) format->getBytesPerPixel()));
            const auto buffersPerFrame = settings.interlaced ? 2 : 1;

            auto files = folder.findChildFiles (juce::File::findFiles, false, "*.rgba;*.uyvy");
            files.sort();

            int delivered = 0, refused = 0;
            FrameBuffers frame;

            for (auto& file : files)
            {
                if (threadShouldExit())
                    return;

                // The size is checked before anything is allocated or read.
                if (file.getSize() != expectedSize)
                {
                    ++refused;
                    frame.clear();      // a field without its partner is dropped with it
                    report (delivered, refused, false);
                    continue;
                }

                auto buffer = std::make_shared<graphics::OwnedColor2dBuffer> (*format, settings.width, rows);
                auto* bytes = buffer->lockForWriting();
                juce::FileInputStream stream (file);
                const auto read = bytes != nullptr && stream.openedOk() ? stream.read (bytes, (int) expectedSize) : -1;

                if (bytes != nullptr)
                    buffer->unlockWriting (bytes);

                if (read != expectedSize)
                {
                    ++refused;
                    frame.clear();
                    report (delivered, refused, false);
                    continue;
                }

                frame.push_back (std::move (buffer));

                if ((int) frame.size() < buffersPerFrame)
                    continue;

                if (! device.deliver (std::move (frame)))
                    return;

                frame.clear();
                report (++delivered, refused, false);
            }

            report (delivered, refused, true);
        }

    private:
        void report (int delivered, int refused, bool done)
        {
            device.setPendingStatus (zek::SuccessStatus (true, "Delivered " + juce::String (delivered) + " frames, refused "
                                                               + juce::String (refused) + (done ? ", done" : "")));
        }

        FileVideoInputDevice& device;
        const juce::File folder;
    };

    /** Queues a frame for the rendering thread, waiting while maxWaitingFrames wait; false when the
        device stops meanwhile. Capture thread. */
    bool deliver (FrameBuffers frame)
    {
        {
            std::unique_lock<std::mutex> lock (framesLock);
            spaceLeft.wait (lock, [this] { return stopping || waiting.size() < maxWaitingFrames; });

            if (stopping)
                return false;

            waiting.push_back (std::move (frame));
        }

        notifyFrameReceived();
        return true;
    }

    void stopReading()
    {
        {
            const std::lock_guard<std::mutex> lock (framesLock);
            stopping = true;
        }

        spaceLeft.notify_all();

        if (reader != nullptr)
        {
            reader->stopThread (5000);
            reader.reset();
        }

        const std::lock_guard<std::mutex> lock (framesLock);
        waiting.clear();
        current.clear();
    }

    std::mutex framesLock;                  // guards waiting, current and stopping
    std::condition_variable spaceLeft;
    std::deque<FrameBuffers> waiting;
    FrameBuffers current;
    bool stopping = false;
    Settings settings;                      // written by open before the reader starts, then only read
    std::unique_ptr<Reader> reader;
};

class FileVideoInputDeviceClass : public zek::CppClassOf<FileVideoInputDevice, FileVideoInputDeviceClass>
{
public:
    FileVideoInputDeviceClass()
        : CppClassOf ({ "Pixel2dBufferVideoInputDevice", false, {},
                        { ZEK_VARIABLE (FileVideoInputDevice, framesFolder, "String", false),
                          ZEK_VARIABLE (FileVideoInputDevice, frameLayout, "String", false, { { "default", "rgba" } }),
                          ZEK_VARIABLE (FileVideoInputDevice, frameWidth, "PositiveInteger", false, { { "maximum", "8192" } }),
                          ZEK_VARIABLE (FileVideoInputDevice, frameHeight, "PositiveInteger", false, { { "maximum", "8192" } }),
                          ZEK_VARIABLE (FileVideoInputDevice, interlaced, "Boolean", false),
                          ZEK_VARIABLE (FileVideoInputDevice, readMetadata, "Boolean", false),
                          ZEK_VARIABLE (FileVideoInputDevice, frameMetadata, "VideoFrameMetadata", true),
                          ZEK_VARIABLE (FileVideoInputDevice, frameAccuracy, "FrameAccuracyStatistics", true) } })
    {
    }
};

} // namespace palvotestplugin
