#pragma once

#include "Zek/Atomic/Percentage.h"

namespace graphics
{

//==============================================================================
/**
    The loads of one graphics card, each a fraction from 0 to 1: the GPU, the memory controller, the
    video engine and the bus interface. All start at 0; the card watcher updates them.
*/
class GraphicsCardPerformances : public zek::Object
{
public:
    GraphicsCardPerformances();

    zek::Percentage gpuLoad;
    zek::Percentage memoryControllerLoad;
    zek::Percentage videoEngineLoad;
    zek::Percentage busInterfaceLoad;
};

/** The meta-class "GraphicsCardPerformances" (base "Object"), registered by the library "Context". */
class GraphicsCardPerformancesClass : public zek::CppClassOf<GraphicsCardPerformances, GraphicsCardPerformancesClass>
{
public:
    GraphicsCardPerformancesClass();
};

} // namespace graphics
