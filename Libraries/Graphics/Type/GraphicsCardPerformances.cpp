/*
 * Builds the load record of a graphics card, makes it the parent of its four percentages and
 * describes them to the type system.
 */
#include "Graphics/Type/GraphicsCardPerformances.h"

namespace graphics
{

GraphicsCardPerformances::GraphicsCardPerformances()
    : Object (GraphicsCardPerformancesClass::getInstance())
{
    // The members are already constructed when this body runs, so taking their addresses and
    // setting their parent is valid here.
    for (auto* variable : std::initializer_list<zek::Object*> { &gpuLoad, &memoryControllerLoad,
                                                               &videoEngineLoad, &busInterfaceLoad })
        variable->setParent (this);
}

// Each entry pairs a C++ member with its type name, and the two have to agree.
GraphicsCardPerformancesClass::GraphicsCardPerformancesClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (GraphicsCardPerformances, gpuLoad, "Percentage", false),
                      ZEK_VARIABLE (GraphicsCardPerformances, memoryControllerLoad, "Percentage", false),
                      ZEK_VARIABLE (GraphicsCardPerformances, videoEngineLoad, "Percentage", false),
                      ZEK_VARIABLE (GraphicsCardPerformances, busInterfaceLoad, "Percentage", false) } })
{
}

} // namespace graphics
