/*
 * Brackets the export of one movie or image sequence and works out where its output goes. A
 * derived codec does the writing: initialize and finish guard its initializeCodec and finishCodec
 * with one flag, so each successful start is matched by at most one finish. The path methods all
 * build on makeOutputName, so the check for existing output looks where the export writes. Class
 * attributes decide between one file and a folder of frames, and which stream exporter is shown.
 */
#include "PalvoSDK/File/AVFileExporter.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

AVFileExporter::AVFileExporter()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &outputFile, &audioExporter, &videoExporter })
        variable->setParent (this);

    // The class declaration below gives these two variables the same setting, so a change to one
    // belongs in both.
    audioExporter.setFlag (zek::Object::propagateChildrenChanges);
    videoExporter.setFlag (zek::Object::propagateChildrenChanges);
}

AVFileExporter::~AVFileExporter()
{
    // The streams are whole until the members go: an export still open ends here, as it would by finish.
    juce::String dropped;

    // The text finish hands back is discarded, as a destructor has no caller to report to.
    if (auto* video = videoExporter.get())
        video->finish (dropped);

    if (auto* audio = audioExporter.get())
        audio->finish (dropped);

    // finishCodec cannot be called from here: the derived part that implements it is already
    // destroyed.
    jassert (! initialized);    // a codec class finishes its own part in its destructor
}

bool AVFileExporter::initialize (juce::String& error, const juce::var& arguments)
{
    if (initialized)
    {
        error = "Already initialized";
        return false;
    }

    // A failed start leaves the flag false, so finish then skips finishCodec and initialize may be
    // tried again.
    initialized = initializeCodec (error, arguments);
    return initialized;
}

bool AVFileExporter::finish (const juce::var& arguments)
{
    if (! initialized)
        return true;

    // Cleared before the codec runs, so a finishCodec that fails is not run a second time by a
    // later finish or by the destructor.
    initialized = false;
    return finishCodec (arguments);
}

void AVFileExporter::finishOnDestruction()
{
    // Does nothing after an explicit finish, so a codec's destructor can call it unconditionally.
    finish();
}

bool AVFileExporter::outputsMultipleFiles()
{
    auto* cls = getClass();
    return cls != nullptr && cls->getBooleanAttribute ("outputsMultipleFiles", false);
}

juce::String AVFileExporter::makeOutputName (const juce::String& fileName)
{
    // "my clip" becomes "my_clip"; below, ".." becomes "__".
    auto name = juce::File::createLegalFileName (fileName).replaceCharacter (' ', '_');

    // "." and ".." pass JUCE's rule but name the folder itself or its parent.
    if (name == "." || name == "..")
        name = juce::String::repeatedString ("_", name.length());

    return name;
}

juce::File AVFileExporter::getOutputFile (const juce::File& outputDirectory, const juce::String& fileName)
{
    const auto name = makeOutputName (fileName);

    // With the name "my clip", ".png" gives "my_clip/IMG_######.png" for multiple files and
    // "my_clip.png" otherwise.
    if (outputsMultipleFiles())
        return outputDirectory.getChildFile (name).getChildFile ("IMG_######" + getFileExtension());

    return outputDirectory.getChildFile (name + getFileExtension());
}

bool AVFileExporter::outputExists (const juce::File& outputDirectory, const juce::String& fileName)
{
    if (! outputsMultipleFiles())
        return getOutputFile (outputDirectory, fileName).existsAsFile();

    const auto folder = outputDirectory.getChildFile (makeOutputName (fileName));
    // The wildcard stands where the frame number goes, so a single frame left from any earlier
    // export counts as existing output.
    const auto pattern = "IMG_*" + getFileExtension();

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, pattern, juce::File::findFiles))
        if (entry.getFile().existsAsFile())
            return true;

    return false;
}

bool AVFileExporter::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // The base class can only hide more: what it hides stays hidden whatever the restriction says.
    if (! Object::isVariableVisible (variable, declarator))
        return false;

    zek::Class* streamClass = nullptr;

    if (&variable == &audioExporter)
        streamClass = AudioExporter::getStaticClass();
    else if (&variable == &videoExporter)
        streamClass = VideoExporter::getStaticClass();
    else
        return true;

    auto* cls = const_cast<AVFileExporter*> (this)->getClass();
    auto* restriction = cls != nullptr ? cls->getClassAttribute ("restrictToStream", nullptr) : nullptr;
    // Without the attribute both exporters show; with VideoExporter as the restriction,
    // audioExporter is hidden.
    return restriction == nullptr || restriction == streamClass;
}

juce::String getDeclaredFileExtension (zek::Object& exporter)
{
    auto* cls = exporter.getClass();
    return cls != nullptr ? cls->getStringAttribute ("fileExtension", {}) : juce::String();
}

PALVO_DEFINE_STATIC_CLASS (AVFileExporter)

AVFileExporterClass::AVFileExporterClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (AVFileExporter, outputFile, "NativeFile", false, { { "visible", "false" } }),
                      ZEK_VARIABLE (AVFileExporter, audioExporter, "OwnedPointer(AudioExporter)", false, { { "propagateChildrenChanges", "true" } }),
                      ZEK_VARIABLE (AVFileExporter, videoExporter, "OwnedPointer(VideoExporter)", false, { { "propagateChildrenChanges", "true" } }) } })
{
}

} // namespace palvo
