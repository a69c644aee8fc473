#pragma once

#include "PalvoSDK/File/AudioExporter.h"
#include "PalvoSDK/File/VideoExporter.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/NativeFile.h"

namespace palvo
{

//==============================================================================
/**
    Writes one movie or one image sequence (class "AVFileExporter", abstract): an audio exporter and
    a video exporter, and the file they go to (`outputFile`, not shown). A codec class declares
    `fileExtension` (".mov", with the dot), `outputsMultipleFiles` (one file per frame, named
    "IMG_######" plus the extension in a folder) and `restrictToStream` (the one stream class it
    handles, AudioExporter or VideoExporter; the other exporter is then hidden).

    initialize and finish bracket an export; the codec does its part in initializeCodec and
    finishCodec, and the further arguments pass through to it. All calls on the thread that runs the
    export. Destroying an exporter finishes its streams that are still initialised (a codec class
    calls finishOnDestruction() in its own destructor for its own part).
*/
class AVFileExporter : public zek::Object
{
public:
    AVFileExporter();
    ~AVFileExporter() override;

    zek::NativeFile outputFile;
    zek::OwnedPointer<AudioExporter> audioExporter;
    zek::OwnedPointer<VideoExporter> videoExporter;

    virtual AudioExporter* getAudioExporter()               { return audioExporter.get(); }
    virtual const AudioExporter* getAudioExporter() const   { return const_cast<AVFileExporter*> (this)->audioExporter.get(); }

    /** The extension of the files written, with the dot. */
    virtual juce::String getFileExtension() = 0;

    /** "Already initialized" and false while an export is open; otherwise runs the codec's
        initializeCodec and remembers whether it succeeded, which it returns. */
    bool initialize (juce::String& error, const juce::var& arguments = {});
    /** When initialised: runs the codec's finishCodec, is no longer initialised and returns its result;
        otherwise true, calling nothing. */
    bool finish (const juce::var& arguments = {});

    bool isInitialized() const noexcept     { return initialized; }

    /** The class attribute `outputsMultipleFiles`. */
    bool outputsMultipleFiles();

    /**
        Where an export named fileName goes in outputDirectory: the name made legal (JUCE's
        createLegalFileName, then every space made "_"), followed by getFileExtension(); for an exporter
        that outputs multiple files, the folder of the legal name holding "IMG_######" followed by the
        extension (the codec writes the frame number in place of the six "#"). A legal name of only
        "." or ".." is made of "_" instead, so that the output never leaves outputDirectory.
    */
    juce::File getOutputFile (const juce::File& outputDirectory, const juce::String& fileName);

    /** Whether an export named fileName exists in outputDirectory: for multiple files, whether the
        folder holds a file "IMG_*" followed by the extension; otherwise whether getOutputFile exists. */
    bool outputExists (const juce::File& outputDirectory, const juce::String& fileName);

    /** fileName as getOutputFile names its file or folder, without the extension. */
    static juce::String makeOutputName (const juce::String& fileName);

    /** Hides a stream exporter that the class attribute `restrictToStream` leaves out. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;

protected:
    virtual bool initializeCodec (juce::String& error, const juce::var& arguments) = 0;
    virtual bool finishCodec (const juce::var& arguments) = 0;

    /** For a codec's destructor: finishes an export still open. */
    void finishOnDestruction();

private:
    bool initialized = false;
};

/** The class attribute `fileExtension` of exporter's class ("" when it has none). */
juce::String getDeclaredFileExtension (zek::Object& exporter);

/** The meta-class "AVFileExporter": abstract, base "Object"; outputFile (hidden), audioExporter,
    videoExporter. */
class AVFileExporterClass : public zek::CppClassOf<AVFileExporter, AVFileExporterClass>
{ public: AVFileExporterClass(); };

} // namespace palvo
