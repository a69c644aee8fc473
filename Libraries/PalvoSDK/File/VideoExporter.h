#pragma once

#include "PalvoSDK/File/StreamExporter.h"
#include "PalvoSDK/Type/VideoTimeBase.h"
#include "Zek/Standard/PixelSize.h"

namespace graphics
{
class Pixel2dBuffer;
}

namespace palvo
{

//==============================================================================
/**
    The video stream of an export (class "VideoExporter", abstract): a codec that takes the frames of
    a texture at `timeBase` and `resolution` (both set by the export, not shown).

    The codec class states what it accepts in class attributes: `minimumWidth`, `minimumHeight`
    (default 1), `maximumWidth`, `maximumHeight` (default 65536), `widthAlignment`, `heightAlignment`
    (default 1). initialize refuses a resolution outside them; finish ends the export. Everything runs
    on the thread that renders the frames. Destroying an exporter that is still initialised finishes
    it: a codec class calls finishOnDestruction() in its own destructor; an AV file exporter finishes
    its streams as it goes.
*/
class VideoExporter : public StreamExporter
{
public:
    VideoExporter();

    VideoTimeBase timeBase;
    zek::PixelSize resolution;

    /** Hands the current image of source (none when the texture generator made none) to the codec as
        frame frameNumber, its colours encoded with gamma; false with error on failure. */
    virtual bool exportFrame (graphics::Pixel2dBuffer* source, int frameNumber, double gamma, juce::String& error) = 0;

    /**
        Whether the codec takes width x height, against the attributes of this object's class, tested
        in this order: above the maximum ("Cannot export resolution <w>x<h>: maximum codec resolution
        is <W>x<H>"), below the minimum ("...: minimum codec resolution is <w>x<h>"), not a multiple of
        the alignment ("...: the resolution must be a multple of <a>x<b>"). False with that message in
        error; true leaves error alone. An alignment below 1 counts as 1.
    */
    bool checkResolution (int width, int height, juce::String& error);

    static zek::Class* getStaticClass() noexcept;

protected:
    /** Checks `resolution` (checkResolution) before the codec starts. */
    bool canInitialize (juce::String& error) override;
};

/** The meta-class "VideoExporter": abstract, base "Object"; timeBase, resolution (both hidden). */
class VideoExporterClass : public zek::CppClassOf<VideoExporter, VideoExporterClass>
{ public: VideoExporterClass(); };

} // namespace palvo
