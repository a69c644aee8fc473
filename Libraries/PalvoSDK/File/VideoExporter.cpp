/*
 * Refuses an export size the codec class does not accept before the codec starts. canInitialize
 * passes the current resolution to checkResolution, which reads its limits from the attributes of
 * the object's own class, so a codec sets them by declaration and needs no override. The
 * constructor parents the two variables that the meta-class table declares as hidden.
 */
#include "PalvoSDK/File/VideoExporter.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

VideoExporter::VideoExporter()
{
    timeBase.setParent (this);
    resolution.setParent (this);
}

bool VideoExporter::canInitialize (juce::String& error)
{
    return checkResolution ((int) resolution.width.getValue(), (int) resolution.height.getValue(), error);
}

bool VideoExporter::checkResolution (int width, int height, juce::String& error)
{
    auto* cls = getClass();
    // An object without a class gets the defaults: sides from 1 to 65536 and no alignment.
    auto attribute = [cls] (const char* name, juce::int64 defaultValue)
    {
        return cls != nullptr ? cls->getIntegerAttribute (name, defaultValue) : defaultValue;
    };

    const auto minimumWidth = attribute ("minimumWidth", 1), minimumHeight = attribute ("minimumHeight", 1);
    const auto maximumWidth = attribute ("maximumWidth", 65536), maximumHeight = attribute ("maximumHeight", 65536);

    // The alignment divides the size: a class that declares 0 or less asks for no alignment.
    const auto widthAlignment = juce::jmax ((juce::int64) 1, attribute ("widthAlignment", 1));
    const auto heightAlignment = juce::jmax ((juce::int64) 1, attribute ("heightAlignment", 1));

    const auto message = "Cannot export resolution " + juce::String (width) + "x" + juce::String (height);
    auto pair = [] (juce::int64 a, juce::int64 b) { return juce::String (a) + "x" + juce::String (b); };

    // One side over its limit is enough to refuse. The first failing test writes the only message,
    // so a size that is both too large and misaligned reports just the maximum.
    if (width > maximumWidth || height > maximumHeight)
    {
        error = message + ": maximum codec resolution is " + pair (maximumWidth, maximumHeight);
        return false;
    }

    if (width < minimumWidth || height < minimumHeight)
    {
        error = message + ": minimum codec resolution is " + pair (minimumWidth, minimumHeight);
        return false;
    }

    // With a widthAlignment of 4, a width of 1922 leaves 2 and is refused, while 1920 passes.
    if (width % widthAlignment != 0 || height % heightAlignment != 0)
    {
        error = message + ": the resolution must be a multple of " + pair (widthAlignment, heightAlignment);
        return false;
    }

    return true;
}

PALVO_DEFINE_STATIC_CLASS (VideoExporter)

VideoExporterClass::VideoExporterClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (VideoExporter, timeBase, "VideoTimeBase", false, { { "visible", "false" } }),
                      ZEK_VARIABLE (VideoExporter, resolution, "PixelSize", false, { { "visible", "false" } }) } })
{
}

} // namespace palvo
