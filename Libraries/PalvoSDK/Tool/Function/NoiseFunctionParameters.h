#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "PalvoSDK/Type/Size2d.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Standard/Seed.h"

#include <memory>

namespace palvo
{

class StandalonePlayableCueTransport;

//==============================================================================
/**
    The settings every noise function shares: a seed, the scale and offset of the noise plane, a
    transport of its own that moves the noise in time, the fractal sum (fractalize, octaves, the
    frequency multiplier between octaves) and whether the absolute value is taken. All are variables
    and children of the element. On the graphics card the noise sources include the struct
    NoiseFunctionParameters ("NoiseFunctionParameters.pglsl"), whose fields are bound by name to these
    variables.

    A new object holds the declared defaults: scale 0.1 × 0.1 linked, offset (0.5, 0.5), an unbounded
    transport, fractalize 1, one octave, frequency multiplier 0.5, absolute off. Used by one thread at
    a time, like every element.
*/
class NoiseFunctionParameters : public Element
{
public:
    NoiseFunctionParameters();
    ~NoiseFunctionParameters() override;

    zek::Seed seed;
    /** Of the class Size2d(PositiveReal). */
    Size2d scale;
    Canvas2dPosition offset;
    /** The noise's own transport (the animation module's class), owned; never null. */
    const std::unique_ptr<StandalonePlayableCueTransport> transport;
    zek::Percentage fractalize;
    zek::StrictlyPositiveInteger octaves;
    zek::Percentage frequencyMultiplier;
    zek::Boolean absolute;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "NoiseFunctionParameters" (base "Element", concrete): its eight variables in the
    order above with their defaults, and the shader source "NoiseFunctionParameters.pglsl" with its
    origin. */
class NoiseFunctionParametersClass : public zek::CppClassOf<NoiseFunctionParameters, NoiseFunctionParametersClass>
{
public:
    NoiseFunctionParametersClass();
    void declareAttributes (zek::ExecutionContext& context) override;
};

} // namespace palvo
