/*
 * Keeps an engine's general settings together with the rules that go with them: which settings are
 * shown, how names from older configurations are read, and how going on air acts on profiling. The
 * constructor makes the section the parent of its members, and the section in turn looks upwards
 * for the enclosing configuration or engine at each call that needs one. Such an ancestor may be
 * absent, so a section standing alone falls back to a plain answer. The class description at the
 * end names the same variables as the constructor and repeats its defaults, so the two have to
 * change together.
 */
#include "PalvoSDK/Engine/Configuration/EngineGeneralConfiguration.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ClassRegistry.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (EngineGeneralConfiguration)

EngineGeneralConfiguration::EngineGeneralConfiguration()
    : Object (EngineGeneralConfigurationClass::getInstance()),
      requestedFrameRate (50, 1),
      enableAutomaticPreviews (true),
      disableEdidManagement (true)
{
    // A new variable needs an entry here as well as in the class description below; both lists
    // follow the declaration order of the members.
    for (auto* variable : std::initializer_list<zek::Object*> { &profile, &wasProfiling, &outputStatus, &onAir,
                                                               &disableAeroOnStartup, &graphicsContextConfiguration,
                                                               &requestedFrameRate, &enableAutomaticPreviews,
                                                               &automaticPreviewsWhenOnAir, &currentCanvasUnit,
                                                               &currentUniverseUnit, &disableEdidManagement,
                                                               &flushStrategy, &renderingClockAdvancedParameters,
                                                               &enableProcessLauncher, &customProcessAffinityMask })
        variable->setParent (this);
}

EngineGeneralConfiguration::~EngineGeneralConfiguration() = default;

// Both tests are needed. Windows 7 is in the family and below Windows8_0, so the answer is true;
// Windows 8 itself fails the strict comparison; Linux passes the comparison but fails the family
// test.
bool EngineGeneralConfiguration::isAeroSwitchOffered (juce::SystemStats::OperatingSystemType system)
{
    // Other systems' values lie below Windows 8's too: only the Windows family is asked.
    return (system & juce::SystemStats::Windows) != 0 && system < juce::SystemStats::Windows8_0;
}

// Variables are recognised by address, so only this object's own members match a rule. The first
// match decides, and whatever has no rule here goes to Object at the end.
bool EngineGeneralConfiguration::isVariableVisible (const zek::Object& variable,
                                                    zek::VariableDependenciesDeclarator& declarator) const
{
    // Answered before Object is asked, which is why the "visible" attribute of
    // disableEdidManagement does not hide it.
    if (&variable == &onAir || &variable == &disableEdidManagement)
        return true;

    if (&variable == &automaticPreviewsWhenOnAir)
    {
        // The dependency is declared before the switch is read, so the asker learns what the
        // answer rests on. The cast is needed because this method is const while the declarator
        // takes a mutable object.
        declarator.declareDependency (const_cast<zek::Boolean&> (enableAutomaticPreviews));
        return enableAutomaticPreviews.getValue();
    }

    if (&variable == &wasProfiling)
        return false;

    if (&variable == &disableAeroOnStartup)
        return isAeroSwitchOffered (juce::SystemStats::getOperatingSystemType());

    // The registry is asked at each call, so the setting appears only where a class of that name
    // is registered.
    if (&variable == &enableProcessLauncher)
        return zek::findClass (pluginClassNames::processLauncher) != nullptr;

    if (&variable == &flushStrategy)
    {
        // Needs the parent chain up to the engine; the graphics vendor is known only there.
        if (auto* engine = dynamic_cast<Engine*> (findAncestorOfClass (EngineClass::getInstance())))
            return ! engine->graphicsContextProperties.isVendorAMD.getValue();

        // Without an engine there is no vendor to exclude, so the setting stays visible.
        return true;
    }

    return Object::isVariableVisible (variable, declarator);
}

// Returning true marks a name as dealt with. The two dropped names therefore load without a
// report, although nothing is stored.
bool EngineGeneralConfiguration::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "visualizedFrameRefreshRate" || name == "nameInNetwork")
        return true;

    if (name == "runServer" || name == "disablePerServerLoading" || name == "networkAddress")
    {
        // Only "networkAddress" is renamed on the way; "disablePerServerLoading" passes unchanged
        // because the network section resolves that name itself. With no enclosing configuration
        // the name falls through to Object below, which reports it.
        if (auto* configuration = dynamic_cast<EngineConfiguration*> (findAncestorOfClass (EngineConfigurationClass::getInstance())))
            return configuration->network.loadVariable (importer, name == "networkAddress" ? juce::String ("address") : name);
    }

    return Object::loadVariable (importer, name);
}

// Handles two triggers: onAir, which moves the profiling state aside or back, and profile, which
// wasProfiling then copies.
void EngineGeneralConfiguration::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    juce::ignoreUnused (changedObject);

    if (&variable == &onAir)
    {
        // On any other service the change of onAir is accepted but profile and wasProfiling keep
        // their values.
        if (! isRunningInService (userInterfaceServiceName))
            return;

        // Without this, setting profile to false below would reach the last branch and overwrite
        // wasProfiling with false, and coming off air would resume nothing.
        const zek::ScopedLoadingState silent (*this);
        const zek::VolatileTransactionScope profileScope (profile);
        const zek::VolatileTransactionScope wasProfilingScope (wasProfiling);

        if (onAir.getValue())
        {
            // The copy must come before the reset. With profile true, wasProfiling becomes true
            // and profile false; coming off air later finds wasProfiling true and sets profile
            // back to true.
            wasProfiling.setValue (profile.getValue());
            profile.setValue (false);
        }
        else if (wasProfiling.getValue())
        {
            profile.setValue (true);
        }

        return;
    }

    // Skipped during silent updates, so loading, or the on-air switch above, can set the two
    // values independently.
    if (&variable == &profile && ! isInSilentUpdate())
    {
        const zek::VolatileTransactionScope scope (wasProfiling);
        wasProfiling.setValue (profile.getValue());
    }
}

// The defaults for the frame rate and for the two switches that start on must equal the
// constructor's values: a value equal to its declared default can be left out when saving, and a
// new object then has to start with it.
EngineGeneralConfigurationClass::EngineGeneralConfigurationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (EngineGeneralConfiguration, profile, "Boolean", false),
                      ZEK_VARIABLE (EngineGeneralConfiguration, wasProfiling, "Boolean", false),
                      ZEK_VARIABLE (EngineGeneralConfiguration, outputStatus, "EngineOutputStatus", false),
                      ZEK_VARIABLE (EngineGeneralConfiguration, onAir, "Boolean", false),
                      ZEK_VARIABLE (EngineGeneralConfiguration, disableAeroOnStartup, "Boolean", false),
                      ZEK_VARIABLE (EngineGeneralConfiguration, graphicsContextConfiguration, "GraphicsContextConfiguration", false),
                      ZEK_VARIABLE (EngineGeneralConfiguration, requestedFrameRate, "VideoTimeBase", false, { { "default", "{p=50,q=1}" } }),
                      ZEK_VARIABLE (EngineGeneralConfiguration, enableAutomaticPreviews, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (EngineGeneralConfiguration, automaticPreviewsWhenOnAir, "Boolean", false),
                      ZEK_VARIABLE (EngineGeneralConfiguration, currentCanvasUnit, "CanvasUnit", false),
                      ZEK_VARIABLE (EngineGeneralConfiguration, currentUniverseUnit, "UniverseUnit", false),
                      ZEK_VARIABLE (EngineGeneralConfiguration, disableEdidManagement, "Boolean", false,
                                    { { "default", "true" }, { "visible", "false" } }),
                      ZEK_VARIABLE (EngineGeneralConfiguration, flushStrategy, "FlushStrategy", false),
                      ZEK_VARIABLE (EngineGeneralConfiguration, renderingClockAdvancedParameters, "RenderingClockAdvancedParameters", false),
                      ZEK_VARIABLE (EngineGeneralConfiguration, enableProcessLauncher, "Boolean", false),
                      ZEK_VARIABLE (EngineGeneralConfiguration, customProcessAffinityMask, "Option(ProcessAffinityMask)", false) } })
{
}

} // namespace palvo
