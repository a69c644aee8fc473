#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ProcessorCompo::ProcessorCompo() : opacity (1.0)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &opacity, &signalMonitor, &prepassRendering, &isRequiredLocally })
        variable->setParent (this);
}

ProcessorCompo::~ProcessorCompo() = default;

PALVO_DEFINE_STATIC_CLASS (ProcessorCompo)

ProcessorCompoClass::ProcessorCompoClass()
    : CppClassOf ({ "Compo", false, { { "mainValue", "\"opacity\"" }, { "secondValue", "\"signalMonitor\"" } },
                    { ZEK_VARIABLE (ProcessorCompo, opacity, "Percentage", false,
                                    { { "default", "1.0" }, { "advanced", "true" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (ProcessorCompo, signalMonitor, "VideoSignalMonitor", false),
                      ZEK_VARIABLE (ProcessorCompo, prepassRendering, "Boolean", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ProcessorCompo, isRequiredLocally, "Boolean", true, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
