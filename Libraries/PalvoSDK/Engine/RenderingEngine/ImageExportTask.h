#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Type/PalvoTask.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    The task that writes the current picture of one element to an image file, made by class name by
    whoever asks for an export; the file it writes becomes its relatedFile. The element must be a
    texture generator: its texture of the current frame is read back (with its alpha only for a
    compo whose output is not opaque) and written in the format the file's extension names, in one
    step. Rendering thread.
*/
class ImageExportTask : public PalvoTask
{
public:
    ImageExportTask();

    /** The element to export. */
    zek::WeakPointer<Element> element;
    /** The image file to write; its extension chooses the format. */
    zek::NativeFile outputFile;

    /** One second: an export is one short step. */
    double getExpectedDuration() const override     { return 1.0; }
    /** False, with "Element is not specified" or "Output file is not specified"; otherwise the output
        file becomes the related file. */
    bool initialize (juce::String& errorText) override;
    /** Exports, then ends the task: "Done", with the status in error and the reason when nothing
        was written. */
    bool step (double& progression, juce::String& text) override;

    static zek::Class* getStaticClass() noexcept;

private:
    bool exportElementImage (Element* source, const juce::File& file, juce::String& message);
};

/** The meta-class "ImageExportTask": base "PalvoTask", variables element (WeakPointer(Element)) and
    outputFile (NativeFile). */
class ImageExportTaskClass : public zek::CppClassOf<ImageExportTask, ImageExportTaskClass>
{
public:
    ImageExportTaskClass();
};

} // namespace palvo
