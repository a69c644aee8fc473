#include "PalvoSDK/Engine/RenderingService.h"

#include "PalvoSDK/File/File.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

RenderingService::RenderingService (const juce::String& name, Options serviceOptions)
    : zek::Service (name), options (std::move (serviceOptions)), startTime (juce::Time::currentTimeMillis())
{
    for (auto* variable : std::initializer_list<zek::Object*> { &dataSpace, &documentsWithUnsavedChanges, &engineSpace,
                                                               &graphicsContext, &standardResources })
        variable->setParent (this);
}

RenderingService::RenderingService() : RenderingService ({}, Options())
{
}

RenderingService::~RenderingService()
{
    // The trees go before the spaces that index them.
    engineSpace.clear();
    dataSpace.clear();
}

PALVO_DEFINE_STATIC_CLASS (RenderingService)

RenderingServiceClass::RenderingServiceClass()
    : CppClassOf ({ "Service", false, {},
                    { ZEK_VARIABLE (RenderingService, dataSpace, "ObjectSpace", false),
                      ZEK_VARIABLE (RenderingService, documentsWithUnsavedChanges, "Selection(Document)", false),
                      ZEK_VARIABLE (RenderingService, engineSpace, "ObjectSpace", false),
                      ZEK_VARIABLE (RenderingService, graphicsContext, "OwnedPointer(GraphicsContext)", false),
                      ZEK_VARIABLE (RenderingService, standardResources, "OwnedPointer(GraphicsStandardResources)", false) } })
{
}

} // namespace palvo
