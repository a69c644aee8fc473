#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Type/Size3d.h"
#include "Graphics/Type/Vector3d.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/Seed.h"

namespace palvo
{

//==============================================================================
/**
    A noise function evaluated on the GPU: its class carries the pglsl interface NoiseFunction
    (class attribute "shaderSourceCode"), which the shader engine binds to objects of its class and
    of the classes deriving from it; the source includes the graphics module's noise building blocks
    ("NoiseCommon.pglsl", carried by GraphicsStandardResources) and the struct of the settings it
    takes ("NoiseFunctionParameters.pglsl", the source of the class NoiseFunctionParameters). No behaviour of its own on the CPU.
    Abstract: implementations come from plug-in libraries.
*/
class NoiseFunction : public Element
{
public:
    NoiseFunction();
    ~NoiseFunction() override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    An inner noise function summed over octaves about an anchor and at a scale, then corrected in
    brightness, contrast and gamma: the pglsl struct ProcessedNoiseFunction, whose fields are bound to
    the variables of the same names.

    `function` holds the plug-ins' PerlinNoiseFunction from construction when a library registers
    that class, and stays empty otherwise (a chain through an empty function cannot be drawn). New
    objects made by the class copy its default instance: one made before the plug-in was loaded
    keeps them empty until the class's default instance is reset.
*/
class ProcessedNoiseFunction : public NoiseFunction
{
public:
    ProcessedNoiseFunction();
    ~ProcessedNoiseFunction() override;

    zek::ObjectOwnedPointer function;
    Size3d scale;
    /** Of the class Anchor3d. */
    graphics::Vector3d anchor;
    zek::Seed seed;
    zek::Percentage fractalize;
    zek::StrictlyPositiveInteger octaves;
    zek::Percentage frequencyMultiplier;
    zek::Boolean absolute;
    zek::SignedPercentage brightness;
    zek::SignedPercentage contrast;
    zek::SignedPercentage gamma;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "NoiseFunction" (base "Element", abstract), carrying its snippet after its other
    attributes. */
class NoiseFunctionClass : public ShaderClassOf<NoiseFunction, NoiseFunctionClass>
{
public:
    NoiseFunctionClass();
};

/** The meta-class "ProcessedNoiseFunction" (base "NoiseFunction", not creatable interactively),
    carrying its snippet after its other attributes. */
class ProcessedNoiseFunctionClass : public ShaderClassOf<ProcessedNoiseFunction, ProcessedNoiseFunctionClass>
{
public:
    ProcessedNoiseFunctionClass();
};

} // namespace palvo
