#pragma once

#include "Flox/Utilities/SkinBitmap.h"

namespace flox
{

//==============================================================================
/**
    A frame drawn from a strip of eight equal cells of the skin (such as "groupborder8.png"), in this
    order: 0 top-left corner, 1 top edge, 2 top-right corner, 3 left edge, 4 right edge,
    5 bottom-left corner, 6 bottom edge, 7 bottom-right corner. The edges repeat whole cells; the
    inside is left unpainted.

    Its one variable, skin, is the strip; a border is stored exactly as its skin bitmap is (the bare
    path). Message thread only.
*/
class SkinnedBorder : public zek::Object
{
public:
    SkinnedBorder();
    explicit SkinnedBorder (const juce::String& path);

    SkinBitmap skin;

    /** Sets skin's path, with the change signalled (which loads the new strip). */
    void setSkinPath (const juce::String& path);

    /** Draws the border in whole cells, unscaled, from (x, y): as many cells as fit the width and
        the height, the remainder left empty. Nothing when fewer than two cells fit either way, or
        without an image. */
    void paint (juce::Graphics& g, int x, int y, int width, int height);
    void paint (juce::Graphics& g, juce::Rectangle<int> area);

    /** Stored as the skin bitmap alone. */
    void exportTo (zek::ObjectExporter& exporter) const override    { skin.exportTo (exporter); }
    bool load (zek::ObjectImporter& importer) override              { return skin.load (importer); }
};

/** The meta-class "SkinnedBorder": one variable, skin (SkinBitmap). */
class SkinnedBorderClass : public zek::CppClassOf<SkinnedBorder, SkinnedBorderClass>
{
public:
    SkinnedBorderClass();
};

} // namespace flox
