#pragma once

#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/File/VideoExporter.h"
#include "PalvoSDK/Type/FrameDownloader.h"

#include <vector>

namespace palvo
{

//==============================================================================
/**
    A video exporter that renders each frame on the GPU, reads it back and hands it to its codec one
    frame late (class "RasterizedVideoExporter", abstract, base "VideoExporter").

    The read-back keeps two buffers and alternates between them: exportFrame reads the source into
    one while the frames of the previous call, in the other, go to writeFrames under that call's
    number (the later number minus one); finish writes the last frames under the last number. The
    codec names the pixel format it takes (getPixelFormat) and writes (writeFrames).

    Runs on the rendering service's thread, whose graphics context reads the frames back; the
    exporter must belong to an engine (findEngine).
*/
class RasterizedVideoExporter : public VideoExporter
{
public:
    RasterizedVideoExporter();
    ~RasterizedVideoExporter() override;

    /** Reads source back into the buffer not in use and writes the frames of the previous call. The
        first call after initialize only reads back and answers true; later ones answer writeFrames.
        A null source (a generator that made no texture) reads nothing back: the next call then
        passes no frames. False with "Not initialized" outside an export, and with "No graphics
        context" on a thread other than the rendering service's that initialised it. */
    bool exportFrame (graphics::Pixel2dBuffer* source, int frameNumber, double gamma, juce::String& error) override;

    /** Writes frames (the buffers of one frame, valid during the call) as frame number frameNumber;
        false with error when it could not. */
    virtual bool writeFrames (const std::vector<graphics::Color2dBuffer*>& frames, int frameNumber, juce::String& error) = 0;
    /** Sets format to the pixel format the codec takes. */
    virtual void getPixelFormat (graphics::PixelFormat& format) = 0;

    /** The number given to the last exportFrame (0 after initialize). */
    int getLastFrameNumber() const noexcept     { return lastFrameNumber; }
    /** The read-back: bound to the exporter and the rendering service's graphics context while an
        export runs, its encoders released when it ends. */
    const FrameDownloader& getFrameDownloader() const noexcept  { return downloader; }

    static zek::Class* getStaticClass() noexcept;

protected:
    /** Needs the exporter's engine and the graphics context of the rendering service running this
        thread ("No graphics context" otherwise); prepares the read-back in the codec's pixel format,
        `resolution` and a gamma of 2.2 (the exporter owning its encoders), and waits for the first
        frame. */
    bool initializeCodec (juce::String& error) override;
    /** Writes the frames still held under the last frame number, or fails with "Disabled Texture
        Generator cannot exported" when there are none (the source never gave a picture); releases the
        read-back buffers either way. */
    bool finishCodec (juce::String& error) override;

private:
    FrameDownloader downloader;
    std::vector<graphics::Color2dBuffer*> pendingFrames;    // owned by the downloader's other slot
    int lastFrameNumber = 0;
    bool firstFramePending = false;

    void releaseReadBack();
};

/** The meta-class "RasterizedVideoExporter": abstract, base "VideoExporter", nothing declared. */
class RasterizedVideoExporterClass : public zek::CppClassOf<RasterizedVideoExporter, RasterizedVideoExporterClass>
{ public: RasterizedVideoExporterClass(); };

} // namespace palvo
