#include "PalvoSDK/Engine/RenderingEngine/ImageExportTask.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ImageExportTask::ImageExportTask()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &element, &outputFile })
        variable->setParent (this);
}

bool ImageExportTask::initialize (juce::String& errorText)
{
    // Never let an export that wrote nothing end as a success.
    errorText = element.get() == nullptr ? "Element is not specified"
                                         : "Image export is not available in this build";
    return false;
}

bool ImageExportTask::step (double&, juce::String&)
{
    return false;
}

PALVO_DEFINE_STATIC_CLASS (ImageExportTask)

ImageExportTaskClass::ImageExportTaskClass()
    : CppClassOf ({ "PalvoTask", false, {},
                    { ZEK_VARIABLE (ImageExportTask, element, "WeakPointer(Element)", false),
                      ZEK_VARIABLE (ImageExportTask, outputFile, "NativeFile", false) } })
{
}

} // namespace palvo
