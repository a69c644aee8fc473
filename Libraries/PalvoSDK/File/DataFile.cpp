/*
 * Loads and lists single data files by letting a file format turn the native file into an object.
 * load picks the format through convertToContent, converts into a local pointer and hands the
 * result to contentSpace, whose root marks the file as loaded until unload. findDataFileClasses
 * works from the other end, from a path to the classes whose declared content some format
 * produces. updateContent refreshes the size and may queue the file for a preview, which
 * addFileToPreviewTask can still decline.
 */
#include "PalvoSDK/File/DataFile.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/RenderingEngine/ComputeFilePreviewsTask.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/FileFormat.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/ObjectConverter.h"

#include <unordered_set>

namespace palvo
{

namespace
{
    juce::Font dataFileLabelFont()      { return juce::Font (12.0f, juce::Font::bold); }
    juce::Font dataFileValueFont()      { return juce::Font (12.0f, juce::Font::plain); }

    /** Every converter that accepts object, whatever its target, in the converters' order. */
    std::vector<zek::ObjectConverter*> getConvertersOf (zek::Object& object)
    {
        std::vector<zek::ObjectConverter*> converters;

        // With no registry the list stays empty, which callers treat like a file that nothing
        // converts.
        if (auto* registry = zek::ObjectConverters::getInstanceWithoutCreating())
            registry->getConvertersFrom (object, converters);

        return converters;
    }
}

//==============================================================================
DataFile::DataFile()
{
    // Links the members to this file, so that a walk up the parents from either of them reaches
    // it.
    size.setParent (this);
    contentSpace.setParent (this);
}

DataFile::DataFile (const juce::File& path) : File (path)
{
    size.setParent (this);
    contentSpace.setParent (this);
}

//==============================================================================
void DataFile::updateContent (zek::ExecutionContext&)
{
    const auto native = nativeFile.getFile();
    // A negative size would wrap to a huge number in the unsigned cast, so it is raised to 0
    // first.
    size.setValue ((juce::uint64) juce::jmax ((juce::int64) 0, native.getSize()));

    auto* root = getDataRootDirectory (this);

    // The size is already refreshed here; this switch and the checks after it only hold back the
    // preview.
    if (root != nullptr && root->configuration.mediaDirectoriesConfiguration.disableAutomaticCacheComputing.getValue())
        return;

    if (getPreviewFile (false) != juce::File())
        return;

    auto* cls = getClass();
    // The composition is looked up first, which needs a root; the converters are asked only when
    // no composition bears the class name.
    const auto wantsPreview = (root != nullptr && cls != nullptr && root->getVisualizerComposition (cls->getClassExpressionText()) != nullptr)
                               || isConvertibleToClass (zek::getTemplateClass (zek::ObjectOwnedPointer::templateName,
                                                                               TextureGenerator::getStaticClass()));

    if (! wantsPreview || root == nullptr)
        return;

    if (auto* engine = findEngine (*root))
        if (auto* task = findComputeFilePreviewsTask (engine->tasks))
            addFileToPreviewTask (*task, *this);
}

void DataFile::declareCachedVariables (zek::VariableDependenciesDeclarator& declarator)
{
    File::declareCachedVariables (declarator);
    declarator.declareDependency (size);
}

juce::AttributedString DataFile::getInformation()
{
    auto text = File::getInformation();
    text.append ("Size: ", dataFileLabelFont());
    text.append (size.toString() + " Kb", dataFileValueFont());
    text.append ("\n", juce::Font());
    return text;
}

bool DataFile::moveNativeFile (const juce::File& target, CompositeFile*, zek::ExecutionContext& context)
{
    if (nativeFile.getFile().moveFileTo (target))
        return true;

    context.error ("Could not move document " + getName());
    return false;
}

bool DataFile::copyNativeFile (zek::ExecutionContext& context, const juce::File& target, juce::uint64, CompositeFile*)
{
    if (nativeFile.getFile().copyFileTo (target))
        return true;

    context.error ("Could not clone file " + getName());
    return false;
}

//==============================================================================
bool DataFile::load (zek::SuccessStatus& status)
{
    if (isLoaded())
        return true;

    const auto native = nativeFile.getFile();

    // An exact comparison: the derived kinds pass, and only a plain DataFile stops here.
    if (getClass() == DataFile::getStaticClass())
    {
        status.setError (native.getFileName() + " is an unknown file type.");
        return false;
    }

    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Opening " + native.getFullPathName());

    zek::ObjectOwnedPointer content;
    juce::String errorText;
    // This only chooses the format and gives the pointer its class; nothing is read until
    // format->convert runs.
    auto* format = convertToContent (errorText, &content);

    if (format == nullptr)
    {
        status.setError (errorText);
        return false;
    }

    // A format may report success and still leave the pointer empty, so both are required.
    if (format->convert (context, *this, content) && content.get() != nullptr)
    {
        // Releasing empties the local pointer, so the content does not die with it at the end of
        // this block.
        contentSpace.setRootObject (content.release(), true);

        juce::String message;

        // The content is in place by now, so the status only qualifies it and load returns true
        // even with the "is empty" error. The size is the one from the last updateContent, not a
        // fresh reading. checkSupport is asked only when the format check passes, so message comes
        // from the first check that objects.
        if (size.getValue() == 0)
            status.setError (native.getFileName() + " is empty");
        else if (checkFormatSupport (message) && checkSupport (message))
            status.setSuccess ({});
        else
            status.setWarning (message);

        return true;
    }

    // An error set by the format itself is kept; this general text is used only when the status
    // still reads as success.
    if (status.isSuccess())
        status.setError ("Could not open " + getName() + " with " + format->getClass()->getName());

    return false;
}

void DataFile::unload()
{
    contentSpace.clearLocalSpace();
}

bool DataFile::checkSupport (juce::String&)
{
    return true;
}

//==============================================================================
FileFormat* DataFile::convertToContent (juce::String& errorText, zek::ObjectOwnedPointer* target)
{
    auto* contentClass = getFileContentClass();

    if (contentClass == nullptr)
    {
        errorText = "Missing File Content Class";
        return nullptr;
    }

    // Callers that only want the format pass no target. The local pointer then supplies the owned
    // pointer class, which is what findFileFormat searches by.
    zek::ObjectOwnedPointer local;
    auto& pointer = target != nullptr ? *target : local;
    pointer.setTargetClass (contentClass);

    if (auto* format = findFileFormat (*this, pointer.getClass()))
        return format;

    errorText = "Could not open " + getName() + " FileFormat is missing for " + contentClass->getClassExpressionText();
    return nullptr;
}

bool DataFile::checkFormatSupport (juce::String& message)
{
    juce::String errorText;
    auto* format = convertToContent (errorText);

    if (format == nullptr)
    {
        message = errorText;
        return false;
    }

    const auto fileName = nativeFile.getFile().getFileName();
    // "Wall.PNG" gives "png". For a name without a dot JUCE returns the whole name, which is why
    // the next test asks for a dot first.
    const auto extension = fileName.fromLastOccurrenceOf (".", false, false).toLowerCase();

    // The second argument asks about experimental extensions, so a "no" means there is nothing to
    // warn about.
    if (! fileName.containsChar ('.') || ! format->supportsExtension (extension, true))
        return true;

    auto* contentClass = getFileContentClass();
    auto* named = contentClass != nullptr ? contentClass : getClass();
    message = (named != nullptr ? named->getName() : juce::String()) + " " + extension + " support is experimental.";

    if (auto* formatClass = format->getClass())
        if (const auto official = formatClass->getStringAttribute ("fileExtensions", {}); official.isNotEmpty())
            message << " extensions officially supported by Palvo are: " << official;

    return false;
}

//==============================================================================
std::vector<FileFormat*> DataFile::findFileFormats (const juce::File& path)
{
    // The probe is a plain DataFile, so the answer depends on the path alone and no entry of the
    // data tree is needed.
    DataFile probe (path);
    std::vector<FileFormat*> formats;

    for (auto* converter : getConvertersOf (probe))
        if (auto* format = dynamic_cast<FileFormat*> (converter))
            formats.push_back (format);

    return formats;
}

std::vector<zek::Class*> DataFile::findDataFileClasses (const juce::File& path)
{
    auto* library = zek::TopLevelLibrary::getInstanceWithoutCreating();
    auto* dataFileClass = DataFile::getStaticClass();

    if (library == nullptr || dataFileClass == nullptr)
        return {};

    std::vector<zek::Class*> kinds;
    library->collectClasses (dataFileClass, true, kinds);

    // Ordered as the classes were registered (SDK kinds before plug-in kinds, a base before its
    // derived kinds): the file factory makes the first, which must not depend on where the
    // meta-classes happen to lie in memory.
    std::vector<zek::Class*> result;
    // Several formats can make the same content class; the insertion succeeds only once for each
    // kind, so none is listed twice.
    std::unordered_set<zek::Class*> taken;

    for (auto* format : findFileFormats (path))
    {
        auto* contentClass = format->getContentClass();

        for (auto* kind : kinds)
            if (kind != dataFileClass && kind->getClassAttribute ("fileContent", nullptr) == contentClass
                 && taken.insert (kind).second)
                result.push_back (kind);
    }

    // Up to here the order is that of the formats. With kinds A, B, C and a result of C, A, the
    // sort gives A, C.
    std::stable_sort (result.begin(), result.end(), [&kinds] (zek::Class* a, zek::Class* b)
    {
        return std::find (kinds.begin(), kinds.end(), a) < std::find (kinds.begin(), kinds.end(), b);
    });

    return result;
}

//==============================================================================
FileFormat* findLayerFileFormat (zek::Object& object)
{
    auto* layerClass = Layer::getStaticClass();
    auto* target = layerClass != nullptr ? zek::getTemplateClass (zek::ObjectOwnedPointer::templateName, layerClass) : nullptr;

    if (target == nullptr)
        return nullptr;

    for (auto* converter : getConvertersOf (object))
        if (auto* format = dynamic_cast<FileFormat*> (converter))
            if (auto* formatTarget = format->getTargetClass(); formatTarget != nullptr && zek::ObjectConverters::isCompatibleClass (formatTarget, target))
                if (auto* content = format->getContentClass(); content != nullptr && content->inheritsFrom (layerClass))
                    return format;

    return nullptr;
}

ComputeFilePreviewsTask* findComputeFilePreviewsTask (zek::GroupTask& tasks)
{
    for (int i = 0; i < (int) tasks.tasks.size(); ++i)
        if (auto* task = dynamic_cast<ComputeFilePreviewsTask*> (tasks.tasks.getElement (i)))
            return task;

    return nullptr;
}

void addFileToPreviewTask (ComputeFilePreviewsTask& task, File& file)
{
    // Files that are not data files have no format to check and go straight to the queue.
    if (auto* dataFile = dynamic_cast<DataFile*> (&file))
    {
        juce::String message;

        if (! dataFile->checkFormatSupport (message))
            return;
    }

    // updateContent can run many times for one file before its preview exists, so a file already
    // waiting is not added again.
    if (! task.filesToPreview.contains (&file))
        task.filesToPreview.add (&file, true);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (DataFile)

DataFileClass::DataFileClass()
    : CppClassOf ({ "File", false, {}, { ZEK_VARIABLE (DataFile, size, "MemorySize", true, { { "unit", "\"Kb\"" } }) } })
{
}

} // namespace palvo
