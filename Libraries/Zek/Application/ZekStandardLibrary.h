#pragma once

#include "Zek/Core/Library.h"

namespace zek
{

//==============================================================================
/**
    The library "Standard": State objects, accessors, memory sizes, rationals, seeds, colours, pixel
    geometry, times, files, buffers, success statuses, issues, the standard enumerations, software
    versions, hierarchical selections, system information, execution contexts, messages, transactions,
    services, programs, dynamic variables, properties, attributed strings, presets and tasks, with the
    generators "HierarchicalSelection" and "DynamicVariable". It registers them in a fixed order and
    removes them in exactly the reverse order ("State" last); each class handle
    (XxxClass::getInstance()) is set while the library holds its class and null before and after.
    Built and destroyed by zek::ZekLibrary, on the thread that starts and stops the object model.
*/
class ZekStandardLibrary : public Library
{
public:
    ZekStandardLibrary();
    ~ZekStandardLibrary() override;

    juce::String getLibraryName() const override    { return "Standard"; }
};

} // namespace zek
