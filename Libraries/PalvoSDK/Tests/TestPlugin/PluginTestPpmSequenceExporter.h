#pragma once

// The test plug-in's image-sequence exporter: each frame read back from the GPU becomes one PPM
// file "IMG_" + six-digit frame number + ".ppm" in the export's folder. Header-only, as the plug-in's
// other codecs.

#include "PalvoSDK/File/AVFileExporter.h"
#include "PalvoSDK/File/RasterizedVideoExporter.h"
#include "PalvoSDK/Tests/TestPlugin/PluginTestPpmImageExporter.h"

namespace palvotestplugin
{

/** The sequence's video stream: frames in 8-bit rgb, top-down, written through the PPM encoder into
    the file that its AV file exporter's `outputFile` names, "######" replaced by the frame number. */
class PluginTestPpmSequenceVideoExporter : public palvo::RasterizedVideoExporter
{
public:
    ~PluginTestPpmSequenceVideoExporter() override     { finishOnDestruction(); }

    void getPixelFormat (graphics::PixelFormat& format) override
    {
        const graphics::PixelFormat rgb (graphics::PixelColorSpace::rgb, 0, graphics::PixelSubSampling::none,
                                         zek::BufferComponentType::uint8);
        format.setValues (rgb, zek::Notify::no);
    }

    bool writeFrames (const std::vector<graphics::Color2dBuffer*>& frames, int frameNumber, juce::String& error) override
    {
        palvo::AVFileExporter* owner = nullptr;

        for (auto* parent = getParent(); parent != nullptr && owner == nullptr; parent = parent->getParent())
            owner = dynamic_cast<palvo::AVFileExporter*> (parent);

        const auto pattern = owner != nullptr ? owner->outputFile.getFile() : juce::File();

        if (pattern == juce::File() || ! pattern.getFileName().contains ("######"))
        {
            error = "PPM sequence has no output file";
            return false;
        }

        if (frames.size() != 1 || frames.front() == nullptr || frameNumber < 0)
        {
            error = "PPM sequence has no picture for frame " + juce::String (frameNumber);
            return false;
        }

        const auto file = pattern.getSiblingFile (pattern.getFileName().replace ("######", juce::String (frameNumber).paddedLeft ('0', 6)));

        if (const auto made = file.getParentDirectory().createDirectory(); made.failed())
        {
            error = made.getErrorMessage();
            return false;
        }

        return PluginTestPpmImageExporter().writeFile (*frames.front(), file, error);
    }
};

class PluginTestPpmSequenceVideoExporterClass
    : public zek::CppClassOf<PluginTestPpmSequenceVideoExporter, PluginTestPpmSequenceVideoExporterClass>
{
public:
    PluginTestPpmSequenceVideoExporterClass() : CppClassOf ({ "RasterizedVideoExporter", false, {}, {} }) {}
};

/** The image sequence: a video stream only, one ".ppm" file per frame. The error of the last finish
    is kept in lastFinishError. */
class PluginTestPpmSequenceExporter : public palvo::AVFileExporter
{
public:
    PluginTestPpmSequenceExporter()
    {
        videoExporter.set (new PluginTestPpmSequenceVideoExporter(), true);
    }

    ~PluginTestPpmSequenceExporter() override           { finishOnDestruction(); }

    juce::String getFileExtension() override            { return palvo::getDeclaredFileExtension (*this); }

    juce::String lastFinishError;

protected:
    bool initializeCodec (juce::String& error, const juce::var&) override
    {
        auto* video = videoExporter.get();

        if (video == nullptr)
        {
            error = "PPM sequence has no video exporter";
            return false;
        }

        return video->initialize (error);
    }

    bool finishCodec (const juce::var&) override
    {
        lastFinishError.clear();
        auto* video = videoExporter.get();
        return video != nullptr && video->finish (lastFinishError);
    }
};

class PluginTestPpmSequenceExporterClass : public zek::CppClassOf<PluginTestPpmSequenceExporter, PluginTestPpmSequenceExporterClass>
{
public:
    PluginTestPpmSequenceExporterClass()
        : CppClassOf ({ "AVFileExporter", false,
                        { { "fileExtension", "\".ppm\"" }, { "outputsMultipleFiles", "true" }, { "restrictToStream", "VideoExporter" } },
                        {} })
    {
    }
};

/** How many classes addPluginTestExporterClasses adds. */
constexpr int numPluginTestExporterClasses = 3;

/** Adds the PPM image exporter and the PPM sequence's classes to the plug-in's library. */
inline void addPluginTestExporterClasses (zek::Library& library)
{
    library.addClass<PluginTestPpmImageExporterClass> ("PluginTestPpmImageExporter");
    library.addClass<PluginTestPpmSequenceVideoExporterClass> ("PluginTestPpmSequenceVideoExporter");
    library.addClass<PluginTestPpmSequenceExporterClass> ("PluginTestPpmSequenceExporter");
}

} // namespace palvotestplugin
