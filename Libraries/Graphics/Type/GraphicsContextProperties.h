#pragma once

#include "Graphics/Type/GraphicsCardProperties.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"

namespace graphics
{

//==============================================================================
/**
    The report of a graphics context: the graphics cards of the machine (one entry each, in the order
    the card watcher lists them), the card the context was asked for, the OpenGL strings of the
    driver, the video and shared memory in use with their bounds (shown in gigabytes), the vendor
    flags and the number of video-memory swaps the context counted.

    Everything starts empty, false or 0; the graphics context fills the strings and flags when it
    starts, the card watcher keeps the cards and the memory figures up to date. The report owns its
    cards. Used by one thread at a time, like every object: the watcher's thread hands its results
    over under its own lock.
*/
class GraphicsContextProperties : public zek::Object
{
public:
    GraphicsContextProperties();

    zek::OwnedVector<GraphicsCardProperties> graphicsCards;
    zek::StringObject cardName;
    zek::StringObject vendorName;
    zek::StringObject renderName;
    zek::StringObject renderVersion;
    zek::StringObject shadingLanguageVersion;
    zek::BoundedMemorySize videoRamUsage;
    zek::BoundedMemorySize sharedRamUsage;
    zek::Boolean isVendorAMD;
    zek::Boolean isVendorNvidia;
    zek::Boolean isVendorIntel;
    zek::PositiveInteger vramSwapCount;

    /** Four lines, each ended by a line feed:
        "Graphics Card name: <cardName>", "OpenGL vendor: <vendorName>",
        "OpenGL render: <renderName> version: <renderVersion>" and
        "OpenGL shading language version: <shadingLanguageVersion>". */
    juce::String toString() const override;
};

/** The meta-class "GraphicsContextProperties" (base "Object"), registered by the library "Context";
    both memory figures carry the attribute unit "Gb". */
class GraphicsContextPropertiesClass : public zek::CppClassOf<GraphicsContextProperties, GraphicsContextPropertiesClass>
{
public:
    GraphicsContextPropertiesClass();
};

} // namespace graphics
