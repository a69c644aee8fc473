#include "PalvoSDK/Engine/RenderingService.h"

#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/File.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Context/NativeGraphicsContext.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

RenderingService::RenderingService (const juce::String& name, Options serviceOptions)
    : zek::Service (name), options (std::move (serviceOptions)), startTime (juce::Time::currentTimeMillis()),
      lastAutoSaveTime (startTime), lastFilesPollTime (startTime)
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

bool RenderingService::start()
{
    if (isCallerDriven())
        return initialize();

    return zek::Service::start();
}

void RenderingService::stop (int timeOutMs)
{
    if (isCallerDriven())
        shutdown();
    else
        zek::Service::stop (timeOutMs);
}

bool RenderingService::initialize()
{
    return zek::Service::initialize();
}

void RenderingService::shutdown()
{
    zek::Service::shutdown();
}

void RenderingService::messagesProcessed (const std::vector<zek::Message*>&)
{
}

DataRootDirectory* RenderingService::getDataRootDirectory() const
{
    return dynamic_cast<DataRootDirectory*> (dataSpace.getRoot());
}

RenderingEngine* RenderingService::getEngine() const
{
    return dynamic_cast<RenderingEngine*> (engineSpace.getRoot());
}

graphics::GraphicsContext* RenderingService::getGraphicsContext() const
{
    return dynamic_cast<graphics::GraphicsContext*> (graphicsContext.get());
}

void RenderingService::saveDataConfiguration()
{
}

void RenderingService::saveSessionConfiguration()
{
}

void RenderingService::addDocumentWithUnsavedChanges (Document&)
{
}

void RenderingService::queueFileUpdate (File&)
{
}

void RenderingService::resultReceived (juce::uint64, zek::Object* result)
{
    delete result;
}

void RenderingService::loadMediaDirectories()
{
}

void RenderingService::validateSession()
{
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
