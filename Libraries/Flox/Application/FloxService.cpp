#include "Flox/Application/FloxService.h"

namespace flox
{

FloxService::FloxService (const juce::String& name)
    : Service (name)
{
    for (auto* variable : std::initializer_list<Object*> { &userObjects, &skinConfiguration, &mainWindow,
                                                           &popupWindows, &issues })
        variable->setParent (this);
}

FloxService::~FloxService() = default;

FloxServiceClass::FloxServiceClass()
    : CppClassOf ({ "Service", true, {},
                    { ZEK_VARIABLE (FloxService, userObjects, "NamedObjectMap", false),
                      ZEK_VARIABLE (FloxService, skinConfiguration, "SkinConfiguration", false),
                      ZEK_VARIABLE (FloxService, mainWindow, "OwnedPointer(MainWindow)", false),
                      ZEK_VARIABLE (FloxService, popupWindows, "OwnedVector(PopupWindow)", false),
                      ZEK_VARIABLE (FloxService, issues, "GroupIssue", false) } })
{
}

} // namespace flox
