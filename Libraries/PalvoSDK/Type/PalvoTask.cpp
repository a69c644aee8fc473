#include "PalvoSDK/Type/PalvoTask.h"

namespace palvo
{

PalvoTask::PalvoTask (const juce::String& taskName) : Task (taskName)
{
    image.setParent (this);
}

PalvoTaskClass* PalvoTask::getStaticClass() noexcept     { return PalvoTaskClass::getInstance(); }

PalvoTaskClass::PalvoTaskClass()
    : CppClassOf ({ "Task", true, {},
                    { ZEK_VARIABLE (PalvoTask, image, "OwnedColor2dBuffer", false, { { "internal", "true" } }) } })
{
}

} // namespace palvo
