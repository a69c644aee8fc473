#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Type/PalvoTask.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    The task that writes the current picture of one element to an image file, made by class name by
    whoever asks for an export; the file it writes becomes its relatedFile. This build cannot export
    yet: the task refuses to start, saying so. Rendering thread.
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
    /** False, with "Element is not specified" when no element is set, and otherwise with the reason
        this build cannot export. */
    bool initialize (juce::String& errorText) override;
    /** Ends the task at once. */
    bool step (double& progression, juce::String& text) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ImageExportTask": base "PalvoTask", variables element (WeakPointer(Element)) and
    outputFile (NativeFile). */
class ImageExportTaskClass : public zek::CppClassOf<ImageExportTask, ImageExportTaskClass>
{
public:
    ImageExportTaskClass();
};

} // namespace palvo
