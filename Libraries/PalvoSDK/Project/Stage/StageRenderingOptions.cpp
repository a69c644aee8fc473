/*
 * Holds the settings of one stage drawing and decides which of them can be edited in the current
 * mode. The light limits and the displayed channels are editable in opposite modes, so the answer
 * for them depends on `renderingMode` and is declared as such.
 */
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

// The flag and number defaults appear again as text in the class declaration below, so a change to
// one belongs in both places.
StageRenderingOptions::StageRenderingOptions()
    : renderingMode (StageRenderingMode::simulation), videoProjectorLights (true), ledLights (true),
      maxIllumination (500.0), maxBrightness (5000.0), defaultGammaValue (2.2)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &renderingMode, &videoProjectorLights, &ledLights, &displayedChannels,
                                                               &maxIllumination, &maxBrightness, &defaultGammaValue })
        variable->setParent (this);
}

StageRenderingOptions::~StageRenderingOptions() = default;

bool StageRenderingOptions::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // These two names are accepted and their values ignored, so a document containing them still
    // loads.
    if (name == "additionalContent" || name == "simulationMode")
        return true;

    return Object::loadVariable (importer, name);
}

bool StageRenderingOptions::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    const auto editable = Object::isVariableEditable (variable, declarator);
    const bool lightLimit = &variable == &maxIllumination || &variable == &maxBrightness;

    // The other variables leave before any dependency is declared, so a mode change does not
    // concern them.
    if (! lightLimit && &variable != &displayedChannels)
        return editable;

    declarator.declareDependency (const_cast<StageRenderingMode&> (renderingMode));
    const bool inPreview = renderingMode.getValue() == StageRenderingMode::preview;
    // In simulation `maxIllumination` is editable and `displayedChannels` is not; in preview it is
    // the reverse. The base class can still refuse either one.
    return editable && (lightLimit ? ! inPreview : inPreview);
}

PALVO_DEFINE_STATIC_CLASS (StageRenderingOptions)

StageRenderingOptionsClass::StageRenderingOptionsClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (StageRenderingOptions, renderingMode, "StageRenderingMode", false),
                      ZEK_VARIABLE (StageRenderingOptions, videoProjectorLights, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (StageRenderingOptions, ledLights, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (StageRenderingOptions, displayedChannels, "Channel3dSelection", false),
                      ZEK_VARIABLE (StageRenderingOptions, maxIllumination, "Illuminance", false, { { "default", "500.0" } }),
                      ZEK_VARIABLE (StageRenderingOptions, maxBrightness, "Brightness", false, { { "default", "5000.0" } }),
                      ZEK_VARIABLE (StageRenderingOptions, defaultGammaValue, "GammaValue", false, { { "default", "2.2" } }) } })
{
}

} // namespace palvo
