#pragma once

#include "Zek/Atomic/Boolean.h"

namespace zek
{

//==============================================================================
/**
    The instruction-set extensions a processor offers, one Boolean each, in this order: hasMMX, has3DNow, hasSSE, hasSSE2, hasSSE3, hasSSE41, hasSSE42, hasAVX, hasAVX2, hasAVX512F, hasAVX512BW, hasAVX512CD, hasAVX512DQ, hasAVX512ER, hasAVX512IFMA, hasAVX512PF, hasAVX512VBMI, hasAVX512VL, hasAVX512VPOPCNTDQ.
*/
class ProcessorCapabilities : public Object
{
public:
    /** Every capability false. */
    ProcessorCapabilities();

    /** Sets every flag (with notification) from the running processor's tests. */
    void update();

    /** The names of the flags that are set, in the order 3DNow, MMX, SSE, ... AVX512VPOPCNTDQ, each
        followed by ", " except AVX512VPOPCNTDQ: the text ends in the separator whenever that last
        flag is clear and another one is set. */
    juce::String toString() const override;

    Boolean hasMMX;
    Boolean has3DNow;
    Boolean hasSSE;
    Boolean hasSSE2;
    Boolean hasSSE3;
    Boolean hasSSE41;
    Boolean hasSSE42;
    Boolean hasAVX;
    Boolean hasAVX2;
    Boolean hasAVX512F;
    Boolean hasAVX512BW;
    Boolean hasAVX512CD;
    Boolean hasAVX512DQ;
    Boolean hasAVX512ER;
    Boolean hasAVX512IFMA;
    Boolean hasAVX512PF;
    Boolean hasAVX512VBMI;
    Boolean hasAVX512VL;
    Boolean hasAVX512VPOPCNTDQ;
};

/** The meta-class "ProcessorCapabilities". */
class ProcessorCapabilitiesClass : public CppClassOf<ProcessorCapabilities, ProcessorCapabilitiesClass>
{
public:
    ProcessorCapabilitiesClass();
};

} // namespace zek
