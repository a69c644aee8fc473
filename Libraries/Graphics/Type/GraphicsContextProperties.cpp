/*
 * Builds the report of a graphics context, describes its variables to the type system and renders
 * part of it as text. The report is the parent of its card list and of the driver strings, memory
 * figures and flags beside it. Card choices reach the list through their host and read it
 * directly, while toString uses the string members alone.
 */
#include "Graphics/Type/GraphicsContextProperties.h"

namespace graphics
{

GraphicsContextProperties::GraphicsContextProperties()
    : Object (GraphicsContextPropertiesClass::getInstance())
{
    // All twelve variables are listed, the card list included, so each has the report as its
    // parent.
    for (auto* variable : std::initializer_list<zek::Object*> { &graphicsCards, &cardName, &vendorName, &renderName,
                                                               &renderVersion, &shadingLanguageVersion, &videoRamUsage,
                                                               &sharedRamUsage, &isVendorAMD, &isVendorNvidia,
                                                               &isVendorIntel, &vramSwapCount })
        variable->setParent (this);
}

juce::String GraphicsContextProperties::toString() const
{
    juce::String text;
    // The labels are written even when the strings are empty, so a report not yet filled still
    // gives four lines. The render line joins two members: a name "R" and a version "4" give
    // "OpenGL render: R version: 4". Cards, memory figures, vendor flags and the swap count are
    // left out.
    text << "Graphics Card name: " << cardName.get() << "\n"
         << "OpenGL vendor: " << vendorName.get() << "\n"
         << "OpenGL render: " << renderName.get() << " version: " << renderVersion.get() << "\n"
         << "OpenGL shading language version: " << shadingLanguageVersion.get() << "\n";
    return text;
}

// The unit's inner quotes belong to the attribute value, marking it as a text; both memory figures
// carry the same unit.
GraphicsContextPropertiesClass::GraphicsContextPropertiesClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (GraphicsContextProperties, graphicsCards, "OwnedVector(GraphicsCardProperties)", false),
                      ZEK_VARIABLE (GraphicsContextProperties, cardName, "String", false),
                      ZEK_VARIABLE (GraphicsContextProperties, vendorName, "String", false),
                      ZEK_VARIABLE (GraphicsContextProperties, renderName, "String", false),
                      ZEK_VARIABLE (GraphicsContextProperties, renderVersion, "String", false),
                      ZEK_VARIABLE (GraphicsContextProperties, shadingLanguageVersion, "String", false),
                      ZEK_VARIABLE (GraphicsContextProperties, videoRamUsage, "BoundedMemorySize", false, { { "unit", "\"Gb\"" } }),
                      ZEK_VARIABLE (GraphicsContextProperties, sharedRamUsage, "BoundedMemorySize", false, { { "unit", "\"Gb\"" } }),
                      ZEK_VARIABLE (GraphicsContextProperties, isVendorAMD, "Boolean", false),
                      ZEK_VARIABLE (GraphicsContextProperties, isVendorNvidia, "Boolean", false),
                      ZEK_VARIABLE (GraphicsContextProperties, isVendorIntel, "Boolean", false),
                      ZEK_VARIABLE (GraphicsContextProperties, vramSwapCount, "PositiveInteger", false) } })
{
}

} // namespace graphics
