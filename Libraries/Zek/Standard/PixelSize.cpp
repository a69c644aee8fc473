#include "Zek/Standard/PixelSize.h"

namespace zek
{

PixelSize::PixelSize() : PixelSize (0, 0) {}

PixelSize::PixelSize (juce::int32 initialWidth, juce::int32 initialHeight)
    : width (initialWidth), height (initialHeight)
{
    width.setParent (this);
    height.setParent (this);
}

juce::String PixelSize::toString() const
{
    return width.toString() + "x" + height.toString();
}

bool PixelSize::loadVariable (ObjectImporter& importer, const juce::String& name)
{
    // Some writers wrapped the size in an entry of its own; the importer is already inside that
    // entry, so reading it is reading this object again.
    if (name == "size")
        return load (importer);

    return Object::loadVariable (importer, name);
}

PixelSizeClass::PixelSizeClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (PixelSize, width, "PositiveInteger", false),
                      ZEK_VARIABLE (PixelSize, height, "PositiveInteger", false) } })
{
}

} // namespace zek
