#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

// The engine's two enumerations. Values are stored in configurations by element name and shown as
// the name made into capitalised words ("After Frame Buffer Render"): never rename the elements.
// A new value holds element 0; getStaticClass() is null outside the engine library's lifetime.

class FlushStrategyClass;
class EngineOutputStatusClass;

/** The point of a frame at which the graphics context is flushed: "none", "beforeSwap",
    "afterSwap", "beforeGraphicsOutput", "afterGraphicsOutput", "beforePipelineRender",
    "afterPipelineRender", "beforeFrameBufferRender", "afterFrameBufferRender" (0 to 8). */
class FlushStrategy : public zek::Enumeration
{
public:
    enum : int { none = 0, beforeSwap, afterSwap, beforeGraphicsOutput, afterGraphicsOutput, beforePipelineRender,
                 afterPipelineRender, beforeFrameBufferRender, afterFrameBufferRender };

    explicit FlushStrategy (juce::int64 initialValue = none);
    static zek::Class* getStaticClass() noexcept;
};

/** The state of the engine's outputs: "disabled" 0, "standby" 1, "active" 2. */
class EngineOutputStatus : public zek::Enumeration
{
public:
    enum : int { disabled = 0, standby, active };

    explicit EngineOutputStatus (juce::int64 initialValue = disabled);
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FlushStrategy": its elements, in value order, with no labels. */
class FlushStrategyClass : public zek::EnumerationClassOf<FlushStrategy, FlushStrategyClass>
{ public: FlushStrategyClass(); };
/** The meta-class "EngineOutputStatus": its elements, in value order, with no labels. */
class EngineOutputStatusClass : public zek::EnumerationClassOf<EngineOutputStatus, EngineOutputStatusClass>
{ public: EngineOutputStatusClass(); };

} // namespace palvo
