#pragma once

#include "Zek/Atomic/Integer.h"

namespace zek
{

//==============================================================================
/** A size on screen in whole pixels. Shows itself as "1920x1080". */
class PixelSize : public Object
{
public:
    /** 0 x 0. */
    PixelSize();
    PixelSize (juce::int32 width, juce::int32 height);

    /** The extent, variables of this object in this order. */
    PositiveInteger width, height;

    /** The text of width, "x", the text of height. */
    juce::String toString() const override;
    /** An entry named "size" holds a whole pixel size and is read into this object, so that a State
        that wraps the size in such an entry still loads; other names load generically. */
    bool loadVariable (ObjectImporter& importer, const juce::String& name) override;
};

/** The meta-class "PixelSize". */
class PixelSizeClass : public CppClassOf<PixelSize, PixelSizeClass>
{
public:
    PixelSizeClass();
};

} // namespace zek
