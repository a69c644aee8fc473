#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace graphics
{

//==============================================================================
/**
    What the shaders of a graphics context share with its creator: the vertex attributes with the
    index each is bound to and its value when no buffer feeds it, the fragment outputs with their
    colour attachments, and the name of the source every shader starts with. A plain record, copied
    into the context when it is made.
*/
struct ShaderInterfaceDescription
{
    /** One named attribute or output; index -1 leaves it unbound. */
    struct Entry
    {
        juce::String name;
        juce::int32 index = -1;
        std::array<float, 4> defaultValue { 0.0f, 0.0f, 0.0f, 0.0f };
    };

    std::vector<Entry> vertexAttributes;
    std::vector<Entry> fragmentOutputs;
    juce::String commonSourceName;
};

} // namespace graphics
