#pragma once

#include "PalvoSDK/Element/Element.h"

namespace palvo
{

/**
    Brackets the drawing an element does: beginProfiling on entry, endProfiling when the scope ends,
    also when the drawing leaves early. Nested scopes on one element measure once (the element counts
    its depth). Rendering thread only; the element must outlive the scope.
*/
class ElementGpuTimerScope
{
public:
    explicit ElementGpuTimerScope (Element& elementToMeasure) : element (elementToMeasure)    { element.beginProfiling(); }
    ~ElementGpuTimerScope()                                                                     { element.endProfiling(); }

    ElementGpuTimerScope (const ElementGpuTimerScope&) = delete;
    ElementGpuTimerScope& operator= (const ElementGpuTimerScope&) = delete;

private:
    Element& element;
};

} // namespace palvo
