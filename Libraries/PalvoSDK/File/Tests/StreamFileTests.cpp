// Stream files: the records of their streams kept in the folder cache, what a file without a decoder
// does when opened, the media properties and information text built from the records, the advice a
// video file gives on its codecs, chunks, resolution and audio, and the bound on records read from a
// State.

#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/FileFormat.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/File/VideoFile.h"
#include "Zek/Core/StateTextParser.h"

namespace palvo
{
namespace
{

/** The content the engine's media decoding would give a video or an audio file. */
class StreamFileTestFactory : public zek::Object {};

/**
    The decoder of the tests, for "sfvid" (video files) and "sfaud" (audio files): each line of the
    file fills one record, "video codec|width|height|chunks|frames|p|q" or
    "audio codec|channels|samples|p|q", as the engine's decoders report what they find.
*/
class StreamFileTestDecoder : public FileFormat
{
public:
    bool canLoad (FileFormatInput&) override        { return true; }

    std::unique_ptr<zek::Object> load (FileFormatInput& input) override
    {
        // The cast yields null both for a missing file and for one that is not a StreamFile, and
        // in either case load gives up before it touches a record.
        auto* file = dynamic_cast<StreamFile*> (input.file);

        if (file == nullptr)
            return nullptr;

        // The lists are emptied first, so opening the same file a second time replaces its records
        // instead of adding to them.
        file->videoStreams.clear (true);
        file->audioStreams.clear (true);

        // A line that starts with neither "video " nor "audio " adds no record, so blank lines are
        // skipped without an error.
        for (const auto& line : juce::StringArray::fromLines (input.nativeFile.loadFileAsString()))
        {
            // Only the text up to the first space is cut off, which keeps a codec such as "Hap
            // Alpha" whole. "video HapQ|1920|1080|8|250|25|1" leaves "HapQ" in field 0, 1920 in
            // field 1 and the rate 25/1 in fields 5 and 6. A missing field reads as an empty
            // string, hence as 0.
            const auto fields = juce::StringArray::fromTokens (line.fromFirstOccurrenceOf (" ", false, false), "|", {});

            if (line.startsWith ("video "))
            {
                auto* stream = new VideoStreamInformations();
                stream->codec.set (fields[0]);
                stream->resolution.width.setValue (fields[1].getIntValue());
                stream->resolution.height.setValue (fields[2].getIntValue());
                stream->chunkCount.setValue (fields[3].getIntValue());
                stream->numFrames.setValue (fields[4].getIntValue());
                stream->timeBase.p.setValue (fields[5].getIntValue());
                stream->timeBase.q.setValue (fields[6].getIntValue());
                file->videoStreams.append (stream, true);
            }
            else if (line.startsWith ("audio "))
            {
                // Audio lines have five fields, so the rate sits at 3 and 4 here, not at 5 and 6.
                // "audio PCM|2|480000|48000|1" gives 2 channels and 480000 samples at 48000/1,
                // which is ten seconds.
                auto* stream = new AudioStreamInformations();
                stream->codec.set (fields[0]);
                stream->numChannels.setValue (fields[1].getIntValue());
                stream->numSamples.setValue (fields[2].getIntValue());
                stream->timeBase.p.setValue (fields[3].getIntValue());
                stream->timeBase.q.setValue (fields[4].getIntValue());
                file->audioStreams.append (stream, true);
            }
        }

        // The content is an empty object: what was read lives in the file's records. It is
        // returned even when no line matched, so success here does not depend on a video record
        // being present.
        return std::make_unique<StreamFileTestFactory>();
    }
};

class StreamFileTestFactoryClass : public zek::CppClassOf<StreamFileTestFactory, StreamFileTestFactoryClass>
{ public: StreamFileTestFactoryClass() : CppClassOf ({ "Object", false, {}, {} }) {} };

/** The decoder of video files: its content class is the one VideoFile names. */
class StreamFileTestVideoDecoder : public StreamFileTestDecoder {};
// The base name carries the content class in parentheses. The extension is itself written as
// quoted text inside the attribute, which is why the quotes are escaped.
class StreamFileTestVideoDecoderClass : public zek::CppClassOf<StreamFileTestVideoDecoder, StreamFileTestVideoDecoderClass>
{ public: StreamFileTestVideoDecoderClass() : CppClassOf ({ "FileFormat(VideoStreamFactory)", false, { { "fileExtensions", "\"sfvid\"" } }, {} }) {} };

/** The decoder of audio files. */
class StreamFileTestAudioDecoder : public StreamFileTestDecoder {};
// Only the content class and the extension differ from the video decoder; the parsing is
// inherited, so an ".sfaud" file can hold video lines too.
class StreamFileTestAudioDecoderClass : public zek::CppClassOf<StreamFileTestAudioDecoder, StreamFileTestAudioDecoderClass>
{ public: StreamFileTestAudioDecoderClass() : CppClassOf ({ "FileFormat(AudioStreamFactory)", false, { { "fileExtensions", "\"sfaud\"" } }, {} }) {} };

/** The two content classes stand in for the engine's media decoding ("VideoStreamFactory" and
    "AudioStreamFactory" are names no library of the SDK registers), then their decoders. */
std::vector<zek::LibraryRegistration> makeStreamFileTestRows()
{
    // One meta-class is registered under two names, because the tests only need both content
    // classes to exist and to create an object. The names must match those in parentheses in the
    // decoders' base names.
    return { zek::registerClass<StreamFileTestFactoryClass> ("VideoStreamFactory"),
             zek::registerClass<StreamFileTestFactoryClass> ("AudioStreamFactory"),
             zek::registerClass<StreamFileTestVideoDecoderClass> ("StreamFileTestVideoDecoder"),
             zek::registerClass<StreamFileTestAudioDecoderClass> ("StreamFileTestAudioDecoder") };
}

/** Makes VideoFile count the given number of processors for as long as it lives. */
class StreamFileScopedProcessorCount
{
public:
    explicit StreamFileScopedProcessorCount (int count)
    {
        // The count is stored before the function is swapped in, so a call through
        // VideoFile::processorCount cannot read an older number.
        value() = count;
        previous = VideoFile::processorCount;
        VideoFile::processorCount = &read;
    }

    // Puts back the function found at construction, so a count set for one case does not reach the
    // tests that run later.
    ~StreamFileScopedProcessorCount()   { VideoFile::processorCount = previous; }

    // A copy would restore the earlier function when it dies, ending the replacement while the
    // first object is still alive.
    StreamFileScopedProcessorCount (const StreamFileScopedProcessorCount&) = delete;
    StreamFileScopedProcessorCount& operator= (const StreamFileScopedProcessorCount&) = delete;

private:
    // VideoFile::processorCount is a plain function pointer and cannot carry an object with it, so
    // the number has to live in a static that read() can reach.
    static int& value()                 { static int count = 0; return count; }
    static int read()                   { return value(); }
    int (*previous)() = nullptr;
};

/** A video record of codec, size, chunks and frames at p/q fps. */
VideoStreamInformations* makeStreamFileTestVideo (const juce::String& codec, int width, int height, int chunks,
                                                  int frames = 0, int p = 50, int q = 1)
{
    // The caller holds the new record until it appends it to a file's list. The default rate of
    // 50/1 equals the record's own default, so a test that names no rate leaves the time base
    // unchanged.
    auto* stream = new VideoStreamInformations();
    stream->codec.set (codec);
    stream->resolution.width.setValue (width);
    stream->resolution.height.setValue (height);
    stream->chunkCount.setValue (chunks);
    stream->numFrames.setValue (frames);
    stream->timeBase.p.setValue (p);
    stream->timeBase.q.setValue (q);
    return stream;
}

/** An audio record of codec, channels and samples at p/q Hz. */
AudioStreamInformations* makeStreamFileTestAudio (const juce::String& codec, int channels, int samples,
                                                  int p = 44100, int q = 1)
{
    // The default rate of 44100/1 is the record's own default, as for video. With it, 441000
    // samples last ten seconds.
    auto* stream = new AudioStreamInformations();
    stream->codec.set (codec);
    stream->numChannels.setValue (channels);
    stream->numSamples.setValue (samples);
    stream->timeBase.p.setValue (p);
    stream->timeBase.q.setValue (q);
    return stream;
}

// Compared character by character, so spelling and the final line break must follow the text
// VideoFile produces. The number 16 is part of the string, which limits it to cases run with 16
// cores.
const juce::String streamFileChunkAdvice16 =
    "For best HAP performances we recommand to use number of chunks equal to half (or more) number cores (You have actually 16 cores).\n";
// Ends in a line break like the chunk advice, because both can be given for one stream; the
// expected message is then the two strings joined, chunks first.
const juce::String streamFileResolutionAdvice = "For best HAP performances the resolution must be a multiple of 4.\n";
// This advice and the audio one end without a line break, unlike the two above, and the exact
// comparison depends on that.
const juce::String streamFileCodecsAdvice =
    "The only codecs that are supported officially by palvo are: HAP, HAP Alpha, Hap Q and ProRes.";
const juce::String streamFileAudioAdvice = "The support of video files with audio streams is experimental.";

/** The names of the variables a file declares to its folder cache, in order. */
class StreamFileCachedNames : public zek::VariableDependenciesDeclarator
{
public:
    // Keeps a reference only, so the file must outlive this collector.
    explicit StreamFileCachedNames (zek::Object& owner) : file (owner) {}

    void declareDependency (zek::Object& variable) override
    {
        // The declarator receives just the variable object, so its name is found by comparing
        // addresses with the file's own variables. An object that is not a variable of this file
        // adds no name, and the joined list then comes out shorter than expected.
        for (int i = 0; i < file.getNumVariables(); ++i)
            if (file.getVariable (i) == &variable)
                names.add (file.getVariableDeclarationAt (i)->getName());
    }

    zek::Object& file;
    juce::StringArray names;
};

//==============================================================================
/** The data tree of the tests, with no decoder of audio or video: the SDK's own libraries only. */
using SdkStreamFileTest = filetest::FileTreeTest;

/** The data tree with the tests' decoders of ".sfvid" and ".sfaud" files, on a machine of 16 cores. */
class SdkDecodedStreamFileTest : public filetest::FileTreeTest
{
protected:
    // A destructor's body runs before the members are destroyed, so the files go while `classes`
    // still keeps their decoders and content classes registered. Clearing in the base class would
    // come too late.
    ~SdkDecodedStreamFileTest() override    { rendering.dataSpace.clear(); }     // before the test classes go

    /** The file object the tree makes for a new file of the media folder holding text. */
    template <class Kind>
    Kind& addStreamKind (const juce::String& name, const juce::String& text)
    {
        // A wrong kind is reported by an exception because this helper returns a reference: there
        // is nothing valid to return, and the fatal assertions of GoogleTest work only in
        // functions returning void.
        auto* file = dynamic_cast<Kind*> (&addMediaFile (name, text));

        if (file == nullptr)
            throw std::runtime_error ("not the expected kind: " + name.toStdString());

        file->updateContent (rendering.getExecutionContext());     // its size, as a change on the disk brings it
        return *file;
    }

    const enginetest::ScopedTestClasses classes { "StreamFileTests", makeStreamFileTestRows() };
    // A fixed count makes the results the same on any machine: with 16 cores the limit is 8
    // chunks, so 8 pass and 7 bring the advice.
    const StreamFileScopedProcessorCount cores { 16 };
};

//==============================================================================
TEST_F (SdkStreamFileTest, StreamFilesCacheTheirRecordsAndWithoutADecoderCannotOpenButStillShowThem)
{
    // The class can be found by name, yet it makes no object; only the concrete kinds such as
    // VideoFile and AudioFile can be created.
    EXPECT_EQ (zek::findClass ("StreamFile")->createObject(), nullptr) << "abstract";

    // As the formats would have filled them: one HAP video of 25 fps and one audio stream at the
    // default rate, next to a record left at its defaults.
    auto* video = new VideoFile();
    // The test only gives the path and never writes clip.mov, since the records come from the
    // lines below and not from a decoder.
    video->nativeFile.setFile (mediaFolder.getChildFile ("clip.mov"), zek::Notify::no);
    video->videoStreams.append (makeStreamFileTestVideo ("HapQ", 1920, 1080, 8, 250, 25, 1), true);
    // A record with nothing but defaults checks that the cache keeps an element even when it has
    // no value to write for it; the restored list must still count two.
    video->videoStreams.append (new VideoStreamInformations(), true);
    video->audioStreams.append (makeStreamFileTestAudio ("PCM", 2, 441000), true);
    media().files.append (video, true);

    auto* audio = new AudioFile();
    audio->nativeFile.setFile (mediaFolder.getChildFile ("song.wav"), zek::Notify::no);
    audio->audioStreams.append (makeStreamFileTestAudio ("MP3", 1, 48000, 48000, 1), true);
    media().files.append (audio, true);

    for (auto* file : std::initializer_list<StreamFile*> { video, audio })
    {
        SCOPED_TRACE (file->getName());
        StreamFileCachedNames declared (*file);
        // Both kinds must declare both lists, so an audio file caches its video records as well.
        // The six names before them come first, and the joined string checks their order too.
        file->declareCachedVariables (declared);
        EXPECT_EQ (declared.names.joinIntoString (","),
                   "editable,autoReload,colorLabel,loadProgressionStatistics,openingStatus,size,videoStreams,audioStreams");
        EXPECT_TRUE (file->findVariable ("videoStreams")->getDeclaration()->isReadOnly());
        EXPECT_TRUE (file->findVariable ("audioStreams")->getDeclaration()->isReadOnly());
    }

    // Adding a stream is a change of the folder's cache.
    media().cache.lastChangeTime = 0;
    // The time was set to zero just before, so any new stamp proves that the append reached the
    // cache of the folder holding the file.
    audio->audioStreams.append (makeStreamFileTestAudio ("MP3", 1, 0), true);
    EXPECT_NE (media().cache.lastChangeTime, 0u);
    // Takes the extra record off again, since the cache written next is expected to hold a single
    // audio record for song.wav.
    audio->audioStreams.removeLast (true);

    // The cache keeps what differs from the defaults only, and gives it all back.
    const auto written = media().cache.createCacheState();
    ASSERT_NE (written, nullptr);
    const auto text = written->toText();
    EXPECT_TRUE (text.contains ("HapQ")) << text;
    // Only the second video record has the rate 50/1. The others use 25, 44100 and 48000, so
    // "p=50" could come from nothing but a default written out.
    EXPECT_FALSE (text.contains ("p=50")) << "a default time base is not written: " << text;

    // A second Directory on the same folder, outside the data tree, receives the state, so its
    // files can be compared with the originals that are still alive.
    Directory again (mediaFolder);
    ASSERT_TRUE (again.cache.restoreFromState (rendering.getExecutionContext(), *written)) << lines.joinIntoString ("\n");
    // The casts also check the kinds: each restored entry must be a VideoFile or an AudioFile
    // again, not merely a file with the right name.
    auto* restoredVideo = dynamic_cast<VideoFile*> (again.files.findByName ("clip.mov"));
    auto* restoredAudio = dynamic_cast<AudioFile*> (again.files.findByName ("song.wav"));
    ASSERT_NE (restoredVideo, nullptr);
    ASSERT_NE (restoredAudio, nullptr);
    EXPECT_TRUE (restoredVideo->videoStreams.equals (video->videoStreams));
    EXPECT_TRUE (restoredVideo->audioStreams.equals (video->audioStreams));
    EXPECT_TRUE (restoredAudio->audioStreams.equals (audio->audioStreams));

    auto* restoredFirst = restoredVideo->videoStreams.getTypedElement (0);
    ASSERT_NE (restoredFirst, nullptr);
    EXPECT_EQ (restoredFirst->timeBase.toString(), "25/1");
    EXPECT_EQ (restoredFirst->resolution.toString(), "1920x1080");
    ASSERT_EQ (restoredVideo->videoStreams.getNumElements(), 2);
    EXPECT_EQ (restoredVideo->videoStreams.getTypedElement (1)->timeBase.toString(), "50/1") << "the default, not written";
    ASSERT_EQ (restoredAudio->audioStreams.getNumElements(), 1);
    EXPECT_EQ (restoredAudio->audioStreams.getTypedElement (0)->timeBase.toString(), "48000/1");

    // No library registers the decoders' content classes: the files do not open, and keep their records.
    for (auto* file : std::initializer_list<StreamFile*> { restoredVideo, restoredAudio })
    {
        SCOPED_TRACE (file->getName());
        // The file's own openingStatus is passed in, so the result of the attempt stays with the
        // file and can be read from it afterwards.
        EXPECT_FALSE (file->load (file->openingStatus));
        EXPECT_FALSE (file->isLoaded());
        EXPECT_EQ (file->openingStatus.state.getValue(), zek::SuccessState::error);
        EXPECT_EQ (file->openingStatus.message.get(), "Missing File Content Class");
    }

    // A failed opening must not empty the lists. The information text is built from the records
    // alone, so it still describes the streams of a file that has no content.
    EXPECT_EQ (restoredVideo->videoStreams.getNumElements(), 2);
    EXPECT_TRUE (restoredVideo->getInformation().getText().contains ("Video Stream 1\n-> Codec: HapQ\n"));
    EXPECT_TRUE (restoredAudio->getInformation().getText().contains ("Audio Stream 1\n-> Codec: MP3\n"));
}

TEST_F (SdkStreamFileTest, RecordsStartAtTheirDeclaredDefaults)
{
    for (auto* name : { "VideoStreamInformations", "AudioStreamInformations" })
    {
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr) << name;
        // createObject hands over a raw pointer that the caller must delete, hence the unique_ptr.
        std::unique_ptr<zek::Object> made (cls->createObject());
        ASSERT_NE (made, nullptr) << name;
        // Compares a new record with the default object of its class; the two must agree, because
        // the cache leaves out values equal to the defaults and relies on a new record to supply
        // them.
        EXPECT_TRUE (made->equals (*cls->getDefaultObject())) << name;
    }

    const VideoStreamInformations video;
    EXPECT_EQ (video.timeBase.toString(), "50/1");
    EXPECT_TRUE (video.pixelFormat.equals (graphics::PixelFormat (0, 0, 0, 0, 0)));
    EXPECT_EQ (video.resolution.toString(), "0x0");
    EXPECT_EQ (video.codec.get(), "");
    EXPECT_EQ (video.chunkCount.getValue(), 0);

    const AudioStreamInformations audio;
    EXPECT_EQ (audio.timeBase.toString(), "44100/1");
    EXPECT_EQ (audio.numSamplesPerFrame.getValue(), 0);
}

//==============================================================================
TEST_F (SdkStreamFileTest, AVideoFileAdvisesOnCodecsChunksResolutionAndAudio)
{
    struct Video { const char* codec; int width, height, chunks; };
    const struct Case
    {
        const char* name;
        // The chunk limit is half the cores in integer division: 16 gives 8, 15 gives 7 and 1
        // gives 0, so on one core even a stream of 0 chunks passes.
        int cores;
        // Sizes are chosen around multiples of 4: 1920 and 1080 divide evenly, while 1918 and 1082
        // each leave 2. Width and height are tested in separate cases, so a check of only one of
        // them would be noticed.
        std::vector<Video> videos;
        // Audio is advised on only when the video streams gave no advice: in the case with HapQ on
        // 1 chunk, H264 and one audio stream, the chunk text is the whole message.
        int numAudio;
        bool passes;
        juce::String message;
    } cases[] =
    {
        { "HapQ 1920x1080, 8 chunks on 16 cores",   16, { { "HapQ", 1920, 1080, 8 } }, 0, true, "" },
        { "HapQ 7 chunks on 16 cores",              16, { { "HapQ", 1920, 1080, 7 } }, 0, false, streamFileChunkAdvice16 },
        { "Hap 1918 wide",                          16, { { "Hap", 1918, 1080, 8 } }, 0, false, streamFileResolutionAdvice },
        { "Hap 1918 wide and too few chunks",       16, { { "Hap", 1918, 1080, 2 } }, 0, false, streamFileChunkAdvice16 + streamFileResolutionAdvice },
        { "Hap Alpha 1082 high",                    16, { { "Hap Alpha", 1920, 1082, 64 } }, 0, false, streamFileResolutionAdvice },
        { "odd cores: half rounds down",            15, { { "Hap", 1920, 1080, 7 } }, 0, true, "" },
        { "one core",                                1, { { "Hap", 4, 4, 0 } }, 0, true, "" },
        { "lower-case hap",                         16, { { "hap", 1920, 1080, 8 } }, 0, false, streamFileCodecsAdvice },
        { "H264",                                   16, { { "H264", 1920, 1080, 8 } }, 0, false, streamFileCodecsAdvice },
        { "no codec",                               16, { { "", 1920, 1080, 8 } }, 0, false, streamFileCodecsAdvice },
        { "Prores is never given HAP advice",       16, { { "Prores", 1918, 1081, 0 } }, 0, true, "" },
        { "Prores with audio",                      16, { { "Prores", 1920, 1080, 0 } }, 1, false, streamFileAudioAdvice },
        { "audio alone",                            16, {}, 2, false, streamFileAudioAdvice },
        { "nothing",                                16, {}, 0, true, "" },
        { "the first stream advised against stops", 16, { { "HapQ", 1920, 1080, 1 }, { "H264", 1920, 1080, 0 } }, 1, false, streamFileChunkAdvice16 },
        { "every stream is checked",                16, { { "Prores", 1920, 1080, 0 }, { "H264", 1920, 1080, 0 } }, 0, false, streamFileCodecsAdvice },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Lives for one pass of the loop, so every case sets its own count and the earlier
        // function is back before the next begins.
        const StreamFileScopedProcessorCount cores (c.cores);
        VideoFile file;

        for (const auto& v : c.videos)
            file.videoStreams.append (makeStreamFileTestVideo (v.codec, v.width, v.height, v.chunks), false);

        for (int i = 0; i < c.numAudio; ++i)
            file.audioStreams.append (makeStreamFileTestAudio ("PCM", 2, 0), false);

        // Starts empty, so a case that passes also shows that checkSupport wrote nothing into it.
        juce::String message;
        EXPECT_EQ (file.checkSupport (message), c.passes);
        EXPECT_EQ (message, c.message);
    }

    // An audio file runs none of it: its base has no advice.
    AudioFile audio;
    // In a VideoFile this H264 record and the audio stream below would each bring advice, so
    // passing here shows that the checks belong to VideoFile alone.
    audio.videoStreams.append (makeStreamFileTestVideo ("H264", 1, 1, 0), false);
    audio.audioStreams.append (makeStreamFileTestAudio ("PCM", 2, 0), false);
    juce::String message;
    EXPECT_TRUE (audio.checkSupport (message));
    EXPECT_EQ (message, "");
}

TEST_F (SdkDecodedStreamFileTest, AVideoFileOpensWithItsAdviceAsAWarningAndFailsWithoutAResolution)
{
    const struct
    {
        const char* name;
        const char* text;
        // Separate from the state, because a warning still opens the file. A first stream with one
        // side at 0, as in 1920x0, fails. A second stream of 0x0 does not, nor does a file without
        // video streams. The empty file returns true although its status is an error.
        bool loads;
        juce::int64 state;
        juce::String message;
    } cases[] =
    {
        { "good.sfvid",    "video HapQ|1920|1080|8|250|25|1",                         true,  zek::SuccessState::success, "" },
        { "chunks.sfvid",  "video HapQ|1920|1080|7|250|25|1",                         true,  zek::SuccessState::warning, streamFileChunkAdvice16 },
        { "sound.sfvid",   "video Prores|1920|1080|0|250|25|1\naudio PCM|2|480000|48000|1", true, zek::SuccessState::warning, streamFileAudioAdvice },
        { "h264.sfvid",    "video H264|1920|1080|0|250|25|1",                         true,  zek::SuccessState::warning, streamFileCodecsAdvice },
        { "flat.sfvid",    "video Prores|1920|0|0|250|25|1",                          false, zek::SuccessState::error,
          "The resolution is empty, palvo probably can't read the file." },
        { "second.sfvid",  "video Prores|1920|1080|0|250|25|1\nvideo Prores|0|0|0|0|25|1", true, zek::SuccessState::success, "" },
        { "silent.sfvid",  "audio PCM|2|480000|48000|1",                              true,  zek::SuccessState::warning, streamFileAudioAdvice },
        { "empty.sfvid",   "",                                                        true,  zek::SuccessState::error, "empty.sfvid is empty" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The cases share one data tree, so each needs a file name of its own.
        auto& file = addStreamKind<VideoFile> (c.name, c.text);
        EXPECT_EQ (file.load (file.openingStatus), c.loads);
        EXPECT_EQ (file.isLoaded(), c.loads) << "a file that fails does not count as opened";
        EXPECT_EQ (file.openingStatus.state.getValue(), c.state);
        EXPECT_EQ (file.openingStatus.message.get(), c.message);
    }

    // An audio file with a video record the video checks would refuse opens as it is.
    auto& audio = addStreamKind<AudioFile> ("song.sfaud", "video H264|1|1|0|1|25|1\naudio MP3|2|44100|44100|1");
    EXPECT_TRUE (audio.load (audio.openingStatus));
    // Not even a warning may remain, although the file holds an H264 record and an audio stream.
    EXPECT_TRUE (audio.openingStatus.isSuccess()) << audio.openingStatus.message.get();
    EXPECT_EQ (audio.audioStreams.getNumElements(), 1);
    // The type of the content shows that it came from the tests' decoder, through the class
    // registered as "AudioStreamFactory".
    EXPECT_NE (dynamic_cast<StreamFileTestFactory*> (audio.getContent()), nullptr);
}

//==============================================================================
TEST_F (SdkStreamFileTest, MediaPropertiesComeFromTheFirstVideoStreamElseTheFirstAudioStream)
{
    // The chunk count is given when the codec begins with "Hap", case included: "Happy" qualifies
    // and "hap" does not. For other codecs the value is -1, even though the record holds 8.
    const struct { const char* codec; juce::int32 chunks; } chunkCases[] =
    {
        { "Hap", 8 }, { "HapQ", 8 }, { "Hap Alpha", 8 }, { "Happy", 8 }, { "Prores", -1 }, { "hap", -1 }, { "H264", -1 },
    };

    for (const auto& c : chunkCases)
    {
        SCOPED_TRACE (c.codec);
        VideoFile file;
        file.videoStreams.append (makeStreamFileTestVideo (c.codec, 1920, 1080, 8, 250, 25, 1), false);
        // This stream has 3 chunks and another size, so reading the wrong record would show up as
        // 3 instead of 8 or -1.
        file.videoStreams.append (makeStreamFileTestVideo ("Hap", 640, 480, 3, 10, 1, 1), false);
        file.audioStreams.append (makeStreamFileTestAudio ("PCM", 2, 441000), false);

        MediaProperties record;
        file.bindMediaProperties (record);
        auto* first = file.videoStreams.getTypedElement (0);
        // The properties point at the fields of the file's first record and do not copy them, so
        // addresses are compared, and the links are good only as long as that record lives. The
        // chunk count and the length are plain values.
        EXPECT_EQ (record.codec, &first->codec);
        EXPECT_EQ (record.width, &first->resolution.width);
        EXPECT_EQ (record.height, &first->resolution.height);
        EXPECT_EQ (record.timeBase, &first->timeBase);
        EXPECT_EQ (record.pixelFormat, &first->pixelFormat);
        EXPECT_EQ (record.depth, nullptr);
        EXPECT_EQ (record.author, nullptr);
        EXPECT_EQ (record.numChunks, c.chunks);
        // 250 frames at 25/1 per second last 10 seconds.
        EXPECT_DOUBLE_EQ (record.lengthInSeconds, 10.0);
    }

    // Audio alone: the chunk count is left as the caller had it, and nothing names a height.
    AudioFile audio;
    audio.audioStreams.append (makeStreamFileTestAudio ("MP3", 2, 120000, 48000, 1), false);
    audio.audioStreams.append (makeStreamFileTestAudio ("PCM", 6, 1, 1, 1), false);
    MediaProperties audioRecord;
    // An arbitrary value set beforehand, which shows that binding an audio stream does not write
    // the chunk count.
    audioRecord.numChunks = 99;
    audio.bindMediaProperties (audioRecord);
    auto* firstAudio = audio.audioStreams.getTypedElement (0);
    EXPECT_EQ (audioRecord.codec, &firstAudio->codec);
    // For audio the width slot carries the number of channels.
    EXPECT_EQ (audioRecord.width, &firstAudio->numChannels);
    EXPECT_EQ (audioRecord.height, nullptr);
    EXPECT_EQ (audioRecord.timeBase, &firstAudio->timeBase);
    EXPECT_EQ (audioRecord.pixelFormat, nullptr);
    EXPECT_EQ (audioRecord.numChunks, 99);
    // 120000 samples at 48000/1 Hz last 2.5 seconds; the second stream, with 1 sample at 1/1,
    // would give 1.
    EXPECT_DOUBLE_EQ (audioRecord.lengthInSeconds, 2.5);

    // No stream: nothing linked.
    VideoFile none;
    MediaProperties noneRecord;
    // Both values are set to something other than a default, so that a reset by
    // bindMediaProperties could not pass unnoticed.
    noneRecord.numChunks = 7;
    noneRecord.lengthInSeconds = 3.0;
    none.bindMediaProperties (noneRecord);
    EXPECT_EQ (noneRecord.codec, nullptr);
    EXPECT_EQ (noneRecord.timeBase, nullptr);
    EXPECT_EQ (noneRecord.numChunks, 7);
    EXPECT_EQ (noneRecord.lengthInSeconds, 3.0);

    // A time base of rate 0 (q or p 0) gives no length rather than an infinite one.
    for (const auto& rate : { std::pair<int, int> { 25, 0 }, std::pair<int, int> { 0, 1 } })
    {
        VideoFile unknown;
        // The frame count is 250, not 0, so a length of 0 can only come from the rate; the audio
        // record below has 1000 samples for the same reason.
        unknown.videoStreams.append (makeStreamFileTestVideo ("Prores", 4, 4, 0, 250, rate.first, rate.second), false);
        MediaProperties record;
        unknown.bindMediaProperties (record);
        EXPECT_EQ (record.lengthInSeconds, 0.0) << rate.first << "/" << rate.second;

        AudioFile unknownAudio;
        unknownAudio.audioStreams.append (makeStreamFileTestAudio ("PCM", 2, 1000, rate.first, rate.second), false);
        MediaProperties audioRecordOfRate;
        unknownAudio.bindMediaProperties (audioRecordOfRate);
        EXPECT_EQ (audioRecordOfRate.lengthInSeconds, 0.0) << rate.first << "/" << rate.second;
    }
}

TEST_F (SdkStreamFileTest, TheInformationTextDescribesEachStream)
{
    VideoFile file;
    // 30000/1001 is a fractional rate, 29.97 when rounded; 1000 frames then last 1000 * 1001 /
    // 30000 = 33.3667 seconds, shown as 33.37.
    file.videoStreams.append (makeStreamFileTestVideo ("HapQ", 1920, 1080, 8, 1000, 30000, 1001), false);
    // A q of 0 has no usable rate and must print as 0 fps with a length of 0.00.
    file.videoStreams.append (makeStreamFileTestVideo ("Prores", 0, 0, 0, 0, 25, 0), false);
    file.audioStreams.append (makeStreamFileTestAudio ("PCM", 2, 441000), false);

    // The text of a plain DataFile is the common beginning. Cutting it off leaves just what the
    // stream file adds, so the expected text need not repeat the base's wording.
    const auto base = DataFile().getInformation().getText();
    const auto information = file.getInformation();
    const auto text = information.getText();
    ASSERT_TRUE (text.startsWith (base)) << text;
    EXPECT_EQ (text.substring (base.length()),
               "Video Stream 1\n"
               "-> Codec: HapQ\n"
               "-> Resolution: 1920x1080\n"
               "-> Length: 33.37 (1000 frames)\n"
               "-> Time Base: 29.97 fps\n"
               "-> Chunk Count: 8\n"
               "Video Stream 2\n"
               "-> Codec: Prores\n"
               "-> Resolution: 0x0\n"
               "-> Length: 0.00 (0 frames)\n"
               "-> Time Base: 0 fps\n"
               "-> Chunk Count: 0\n"
               "\n"
               "Audio Stream 1\n"
               "-> Codec: PCM\n"
               "-> Channels: 2\n"
               "-> Length: 10.00 (441000 samples)\n"
               "-> Sample Rate: 44100 Hz\n");

    // Titles bold 13, labels bold 12, values plain 12: the attributes from the first title on.
    int first = -1;

    // Adds up the lengths of the text runs until the sum equals the length of the base text; the
    // run that starts there is the first title. If none starts exactly there, `first` stays -1 and
    // the assertion below stops the test before it is used as an index.
    for (int i = 0, start = 0; i < information.getNumAttributes(); ++i)
    {
        if (start == base.length())
            first = i;

        start += information.getAttribute (i).range.getLength();
    }

    ASSERT_GE (first, 0);
    const auto& title = information.getAttribute (first).font;
    // The runs follow the order of the text: "Video Stream 1" first, then the label "-> Codec: ",
    // then its value "HapQ".
    const auto& label = information.getAttribute (first + 1).font;
    const auto& value = information.getAttribute (first + 2).font;
    EXPECT_TRUE (title.isBold());
    EXPECT_EQ (title.getHeight(), 13.0f);
    EXPECT_TRUE (label.isBold());
    EXPECT_EQ (label.getHeight(), 12.0f);
    EXPECT_FALSE (value.isBold());
    EXPECT_EQ (value.getHeight(), 12.0f);

    // Without streams the text only adds its blank line.
    EXPECT_EQ (AudioFile().getInformation().getText(), base + "\n");
}

//==============================================================================
TEST_F (SdkStreamFileTest, AStoredListOfMoreRecordsThanAFileKeepsIsRefusedBeforeAnyIsMade)
{
    const auto stored = [] (int count)
    {
        // Drops the comma after the last element. A count of 2 gives {videoStreams={=>
        // {codec="Hap"},=> {codec="Hap"}}}.
        return "{videoStreams={" + juce::String::repeatedString ("=> {codec=\"Hap\"},", count).dropLastCharacters (1) + "}}";
    };

    for (const auto count : { maxStreamInformations, maxStreamInformations + 1 })
    {
        SCOPED_TRACE (count);
        VideoFile file;
        // One record is present beforehand. An accepted list must replace it, giving exactly
        // `count` elements, while a refused one must leave it alone.
        file.videoStreams.append (makeStreamFileTestVideo ("Prores", 4, 4, 0), false);
        juce::String reports;
        // The context writes its messages into `reports`, which is declared first so that it
        // outlives it.
        zek::ToStringExecutionContext context (reports);
        const auto state = zek::StateTextParser (context, stored (count), "test").parseDocument();
        ASSERT_TRUE (state);

        const auto accepted = count <= maxStreamInformations;
        EXPECT_EQ (zek::loadObjectFromState (file, context, state, false), accepted) << reports;

        if (accepted)
        {
            ASSERT_EQ (file.videoStreams.getNumElements(), count) << reports;
            // Reads the last element, to show that the list was filled to its end when it holds
            // exactly the maximum.
            EXPECT_EQ (file.videoStreams.getTypedElement (count - 1)->codec.get(), "Hap");
        }
        else
        {
            EXPECT_EQ (file.videoStreams.getNumElements(), 1) << "left as it was";
            // The message spells out both numbers, so a change of maxStreamInformations needs a
            // change here as well.
            EXPECT_TRUE (reports.contains ("257 streams are more than the 256 a stream file keeps")) << reports;
        }
    }
}

} // namespace
} // namespace palvo
