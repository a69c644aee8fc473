/*
 * Draws a rectangular frame from whole cells of a bitmap strip. Each paint makes sure the strip is
 * loaded, takes the cell size from its frames and counts the cells that fit, then places the
 * corners and fills the edges between them.
 */
#include "Flox/Utilities/SkinnedBorder.h"

namespace flox
{

namespace
{
    // The cells of the strip, in its order.
    enum class BorderCell { topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight };
}

SkinnedBorder::SkinnedBorder()
{
    skin.setParent (this);
}

SkinnedBorder::SkinnedBorder (const juce::String& path)
    : SkinnedBorder()
{
    // No change is signalled here; ensureLoaded in paint loads the strip if none is held by then.
    skin.bitmapPath.setValue (path, zek::Notify::no);
}

void SkinnedBorder::setSkinPath (const juce::String& path)
{
    skin.bitmapPath.setValue (path, zek::Notify::yes);
}

void SkinnedBorder::paint (juce::Graphics& g, juce::Rectangle<int> area)
{
    paint (g, area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

void SkinnedBorder::paint (juce::Graphics& g, int x, int y, int width, int height)
{
    skin.ensureLoaded();

    const auto cw = skin.getFrameWidth();
    const auto ch = skin.getFrameHeight();

    if (cw <= 0 || ch <= 0)
        return;

    // The division drops the remainder: a width of 100 with cells of 16 gives 6 columns, so the
    // right column starts at x + 80 and 4 pixels stay empty.
    const auto columns = width / cw;
    const auto rows = height / ch;

    if (columns < 2 || rows < 2)
        return;

    const auto rightX = x + cw * (columns - 1);
    const auto bottomY = y + ch * (rows - 1);

    // The enum value is the frame index, so the order of BorderCell must match the strip.
    auto cell = [&] (BorderCell which, int cellX, int cellY) { skin.drawFrame (g, (int) which, cellX, cellY, 1.0f); };

    cell (BorderCell::topLeft, x, y);
    cell (BorderCell::bottomLeft, x, bottomY);
    cell (BorderCell::topRight, rightX, y);
    cell (BorderCell::bottomRight, rightX, bottomY);

    // Columns 0 and columns - 1 belong to the corners; with exactly 2 columns nothing is drawn
    // here.
    for (int k = 1; k < columns - 1; ++k)
    {
        cell (BorderCell::top, x + k * cw, y);
        cell (BorderCell::bottom, x + k * cw, bottomY);
    }

    for (int k = 1; k < rows - 1; ++k)
    {
        cell (BorderCell::left, x, y + k * ch);
        cell (BorderCell::right, rightX, y + k * ch);
    }
}

SkinnedBorderClass::SkinnedBorderClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (SkinnedBorder, skin, "SkinBitmap", false) } })
{
}

} // namespace flox
