#include "Zek/Application/ProcessorCapabilities.h"

namespace zek
{

ProcessorCapabilities::ProcessorCapabilities()
{
    for (auto* variable : std::initializer_list<Object*> { &hasMMX, &has3DNow, &hasSSE, &hasSSE2, &hasSSE3, &hasSSE41, &hasSSE42, &hasAVX, &hasAVX2, &hasAVX512F, &hasAVX512BW, &hasAVX512CD, &hasAVX512DQ, &hasAVX512ER, &hasAVX512IFMA, &hasAVX512PF, &hasAVX512VBMI, &hasAVX512VL, &hasAVX512VPOPCNTDQ })
        variable->setParent (this);
}

ProcessorCapabilitiesClass::ProcessorCapabilitiesClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (ProcessorCapabilities, hasMMX, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, has3DNow, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasSSE, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasSSE2, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasSSE3, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasSSE41, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasSSE42, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasAVX, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasAVX2, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasAVX512F, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasAVX512BW, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasAVX512CD, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasAVX512DQ, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasAVX512ER, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasAVX512IFMA, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasAVX512PF, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasAVX512VBMI, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasAVX512VL, "Boolean", false),
                      ZEK_VARIABLE (ProcessorCapabilities, hasAVX512VPOPCNTDQ, "Boolean", false) } })
{
}

} // namespace zek
