/*
 * Builds the CPU side of two GPU noise classes: the settings objects and the meta-classes that tie
 * them to their pglsl sources. The constructor of ProcessedNoiseFunction gives its variables their
 * parent, class and starting values, while its meta-class declares the same variables by name with
 * their textual defaults. The two descriptions have to agree, since nothing here derives one from
 * the other.
 */
#include "PalvoSDK/Tool/NoiseFunction.h"

#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/State.h"

#include "NoiseFunction.pglsl.h"
#include "ProcessedNoiseFunction.pglsl.h"

namespace palvo
{

//==============================================================================
NoiseFunction::NoiseFunction() = default;
NoiseFunction::~NoiseFunction() = default;

ProcessedNoiseFunction::ProcessedNoiseFunction()
    : anchor (zek::MetersClass::getInstance(), 0.5, 0.5, 0.5), fractalize (1.0), octaves (1), frequencyMultiplier (0.5)
{
    // These are the same eleven variables that the meta-class declares below; a new one belongs in
    // both lists. The parent is set before `function` is filled, so the created noise function
    // goes into a holder that already has its parent.
    for (auto* variable : std::initializer_list<zek::Object*> { &function, &scale, &anchor, &seed, &fractalize, &octaves,
                                                                &frequencyMultiplier, &absolute, &brightness, &contrast, &gamma })
        variable->setParent (this);

    // The C++ types Size3d and Vector3d do not settle the class of an instance, so it is set by
    // name, with the names the variable list below uses.
    scale.setClass (zek::findClass ("Size3d(PositiveReal)"));
    // No notification goes out, as the object is still under construction.
    scale.linked.setValue (true, zek::Notify::no);
    anchor.setClass (zek::findClass ("Anchor3d"));

    // The declared default names a class that only plug-ins bring: parsing it where none is
    // registered would report a missing class at every start, so the function is made here instead.
    if (auto* perlin = zek::findClass (pluginClassNames::perlinNoiseFunction))
        function.set (perlin->createObject(), false);
}

ProcessedNoiseFunction::~ProcessedNoiseFunction() = default;

PALVO_DEFINE_STATIC_CLASS (NoiseFunction)
PALVO_DEFINE_STATIC_CLASS (ProcessedNoiseFunction)

//==============================================================================
NoiseFunctionClass::NoiseFunctionClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (NoiseFunction), { "Element", true }, ShaderSourcePlace::afterOtherAttributes)
{
}

// Four of the defaults repeat constructor values: `linked` true, the anchor's three 0.5,
// `fractalize` 1.0 and `frequencyMultiplier` 0.5. Change both places together. `octaves` has no
// default here and gets its 1 from the constructor alone.
ProcessedNoiseFunctionClass::ProcessedNoiseFunctionClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ProcessedNoiseFunction), { "NoiseFunction", false, { { "creatableInteractively", "false" } },
                    { ZEK_VARIABLE (ProcessedNoiseFunction, function, "OwnedPointer(NoiseFunction)", false),
                      ZEK_VARIABLE (ProcessedNoiseFunction, scale, "Size3d(PositiveReal)", false, { { "default", "{linked=true}" } }),
                      ZEK_VARIABLE (ProcessedNoiseFunction, anchor, "Anchor3d", false, { { "default", "{x=0.5, y=0.5, z=0.5}" } }),
                      ZEK_VARIABLE (ProcessedNoiseFunction, seed, "Seed", false),
                      ZEK_VARIABLE (ProcessedNoiseFunction, fractalize, "Percentage", false, { { "default", "1.0" } }),
                      ZEK_VARIABLE (ProcessedNoiseFunction, octaves, "StrictlyPositiveInteger", false),
                      ZEK_VARIABLE (ProcessedNoiseFunction, frequencyMultiplier, "Percentage", false, { { "default", "0.5" } }),
                      ZEK_VARIABLE (ProcessedNoiseFunction, absolute, "Boolean", false),
                      ZEK_VARIABLE (ProcessedNoiseFunction, brightness, "SignedPercentage", false),
                      ZEK_VARIABLE (ProcessedNoiseFunction, contrast, "SignedPercentage", false),
                      ZEK_VARIABLE (ProcessedNoiseFunction, gamma, "SignedPercentage", false) } }, ShaderSourcePlace::afterOtherAttributes)
{
}

} // namespace palvo
