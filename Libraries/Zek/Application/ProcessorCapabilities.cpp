/*
 * Holds one Boolean per processor instruction-set extension, filled from juce::SystemStats and
 * printable as a list of names. The constructor makes the object the parent of its flags, update
 * copies the current answers into them, and toString reads only the stored flags, so it reflects
 * the last values set and does not query the processor. The meta-class lists the same flags by
 * name and type. A new flag has to be added to all four lists, since none is derived from another.
 */
#include "Zek/Application/ProcessorCapabilities.h"

namespace zek
{

ProcessorCapabilities::ProcessorCapabilities()
{
    // The element type is spelled out so that the addresses of the flags convert to Object
    // pointers, the form in which setParent is called here. A flag left out of this list would not
    // get its parent from this loop.
    for (auto* variable : std::initializer_list<Object*> { &hasMMX, &has3DNow, &hasSSE, &hasSSE2, &hasSSE3, &hasSSE41, &hasSSE42, &hasAVX, &hasAVX2, &hasAVX512F, &hasAVX512BW, &hasAVX512CD, &hasAVX512DQ, &hasAVX512ER, &hasAVX512IFMA, &hasAVX512PF, &hasAVX512VBMI, &hasAVX512VL, &hasAVX512VPOPCNTDQ })
        variable->setParent (this);
}

void ProcessorCapabilities::update()
{
    using S = juce::SystemStats;

    // Building the array asks for all the answers first; no flag changes until the loop below.
    const std::pair<Boolean*, bool> flags[] =
    {
        { &hasMMX, S::hasMMX() }, { &has3DNow, S::has3DNow() }, { &hasSSE, S::hasSSE() }, { &hasSSE2, S::hasSSE2() },
        { &hasSSE3, S::hasSSE3() }, { &hasSSE41, S::hasSSE41() }, { &hasSSE42, S::hasSSE42() }, { &hasAVX, S::hasAVX() },
        { &hasAVX2, S::hasAVX2() }, { &hasAVX512F, S::hasAVX512F() }, { &hasAVX512BW, S::hasAVX512BW() },
        { &hasAVX512CD, S::hasAVX512CD() }, { &hasAVX512DQ, S::hasAVX512DQ() }, { &hasAVX512ER, S::hasAVX512ER() },
        { &hasAVX512IFMA, S::hasAVX512IFMA() }, { &hasAVX512PF, S::hasAVX512PF() }, { &hasAVX512VBMI, S::hasAVX512VBMI() },
        { &hasAVX512VL, S::hasAVX512VL() }, { &hasAVX512VPOPCNTDQ, S::hasAVX512VPOPCNTDQ() }
    };

    // Flags are set one at a time with Notify::yes, so during the loop the later ones still hold
    // their previous values.
    for (auto& [flag, value] : flags)
        flag->setValue (value, Notify::yes);
}

juce::String ProcessorCapabilities::toString() const
{
    // The report's order, which differs from the declaration's (3DNow before MMX).
    const std::pair<const Boolean*, const char*> names[] =
    {
        { &has3DNow, "3DNow, " }, { &hasMMX, "MMX, " }, { &hasSSE, "SSE, " }, { &hasSSE2, "SSE2, " },
        { &hasSSE3, "SSE3, " }, { &hasSSE41, "SSE4.1, " }, { &hasSSE42, "SSE4.2, " }, { &hasAVX, "AVX, " },
        { &hasAVX2, "AVX2, " }, { &hasAVX512F, "AVX512F, " }, { &hasAVX512BW, "AVX512BW, " },
        { &hasAVX512CD, "AVX512CD, " }, { &hasAVX512DQ, "AVX512DQ, " }, { &hasAVX512ER, "AVX512ER, " },
        { &hasAVX512IFMA, "AVX512IFMA, " }, { &hasAVX512PF, "AVX512PF, " }, { &hasAVX512VBMI, "AVX512VBMI, " },
        { &hasAVX512VL, "AVX512VL, " }, { &hasAVX512VPOPCNTDQ, "AVX512VPOPCNTDQ" }
    };

    // Stays empty when no flag is set.
    juce::String text;

    // Each name but the last in the table carries its own separator: with only MMX and SSE set the
    // text is "MMX, SSE, ", comma and space included.
    for (auto& [flag, name] : names)
        if (flag->getValue())
            text << name;

    return text;
}

// Describes the flags to the meta-class in the order the constructor and update use, not the
// report order of toString. Each entry names the member itself, so renaming a flag means changing
// its entry too.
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
