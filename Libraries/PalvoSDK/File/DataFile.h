#pragma once

#include "PalvoSDK/Element/LocalElementObjectSpace.h"
#include "PalvoSDK/File/File.h"

namespace palvo
{

class ComputeFilePreviewsTask;
class FileFormat;

//==============================================================================
/**
    A file of the data tree whose content is an object made from its native file by a file format.
    While the file is loaded, that content is the root (uid 1) of `contentSpace`, a private space of
    its own (parented to the file); the kinds of data files differ by the class of content they make
    (their class attribute "fileContent"). A plain DataFile is the file of a type nothing reads: it is
    only listed, and loading it fails.

    Its declared variable `size` (read-only, unit "Kb") is the native file's size in bytes, refreshed
    by every updateContent. Everything here runs on the data tree's thread (the rendering service).
*/
class DataFile : public File
{
public:
    DataFile();
    explicit DataFile (const juce::File& path);

    zek::MemorySize size;
    LocalElementObjectSpace contentSpace;

    //==============================================================================
    /** Refreshes size; then, unless the data root disables automatic cache computing or the
        preview file exists, queues the file in the engine's preview task when a visualizer
        composition exists for its class or it converts into a texture generator. */
    void updateContent (zek::ExecutionContext& context) override;
    /** The file base's, then size. */
    void declareCachedVariables (zek::VariableDependenciesDeclarator& declarator) override;
    /** True while contentSpace holds a content. */
    bool isLoaded() const override                  { return contentSpace.getRoot() != nullptr; }
    /** The file base's text, then "Size: " and the size in kilobytes followed by " Kb". */
    juce::AttributedString getInformation() override;
    /** Moves the native file to target, replacing a file there: "Could not move document " + name. */
    bool moveNativeFile (const juce::File& target, CompositeFile* destination, zek::ExecutionContext& context) override;
    /** Copies the native file to target, replacing a file there: "Could not clone file " + name. */
    bool copyNativeFile (zek::ExecutionContext& context, const juce::File& target, juce::uint64 uidKey,
                         CompositeFile* destination) override;
    /**
        Converts the native file into the content (section "Opening " + path). False, with an error
        in status, for a plain DataFile ("<name> is an unknown file type."), a kind without content
        class ("Missing File Content Class"), no format ("Could not open <name> FileFormat is missing
        for <class>") or a format that fails (its message, else "Could not open <name> with
        <format>"). A content made from an empty file loads with the error "<name> is empty"; one
        whose extension is only experimental, or that checkSupport advises against, loads with a
        warning. True when already loaded.
    */
    bool load (zek::SuccessStatus& status) override;
    using File::load;
    /** Empties contentSpace (the content is deleted). */
    void unload() override;
    /** Kind-specific advice: false, with a message, when the file is usable but not recommended.
        True here. */
    virtual bool checkSupport (juce::String& message);

    //==============================================================================
    /** The content, or null when the file is not loaded. */
    zek::Object* getContent() const noexcept        { return contentSpace.getRoot(); }

    /** The file format that makes this file's content, with target (when given) set to the owned
        pointer class of the content class; null with errorText set when the kind has no content
        class or no format accepts the file. */
    FileFormat* convertToContent (juce::String& errorText, zek::ObjectOwnedPointer* target = nullptr);
    /** False, with message, when the file's lower-case extension is only experimental for its
        format (or no format is found: message is then convertToContent's error). */
    bool checkFormatSupport (juce::String& message);

    /** The file formats able to convert a plain data file of path, in the converters' order. */
    static std::vector<FileFormat*> findFileFormats (const juce::File& path);
    /** The concrete kinds of data files whose content a file format makes from path, ordered by
        class identity (the file factory makes the first). */
    static std::vector<zek::Class*> findDataFileClasses (const juce::File& path);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DataFile". */
class DataFileClass : public zek::CppClassOf<DataFile, DataFileClass>
{ public: DataFileClass(); };

/** The first file format, in the converters' order, that converts object into an owned pointer of
    a layer and whose content class inherits from Layer; null when none does. */
FileFormat* findLayerFileFormat (zek::Object& object);

/** The first task of an engine's task group that computes file previews, or null. */
ComputeFilePreviewsTask* findComputeFilePreviewsTask (zek::GroupTask& tasks);
/** Queues file in the preview task (notifying) unless it is there already, or it is a data file whose
    extension its format supports only experimentally. */
void addFileToPreviewTask (ComputeFilePreviewsTask& task, File& file);

} // namespace palvo
