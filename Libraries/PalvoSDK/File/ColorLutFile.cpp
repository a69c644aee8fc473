/*
 * Adds a three-part resolution to a data file that holds a colour table. The same variable is
 * declared for the folder cache, bound to the media properties and shown in the information text.
 */
#include "PalvoSDK/File/ColorLutFile.h"

#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ColorLutFile::ColorLutFile()
{
    resolution.setParent (this);
}

ColorLutFile::ColorLutFile (const juce::File& path) : DataFile (path)
{
    resolution.setParent (this);
}

void ColorLutFile::declareCachedVariables (zek::VariableDependenciesDeclarator& declarator)
{
    // The base class declares its own cached variables first; leaving this call out would drop
    // them from the folder cache.
    DataFile::declareCachedVariables (declarator);
    declarator.declareDependency (resolution);
}

void ColorLutFile::bindMediaProperties (MediaProperties& record)
{
    // The record receives pointers into this object, so it must not be used after the file is
    // gone.
    record.width = &resolution.x;
    record.height = &resolution.y;
    record.depth = &resolution.z;
}

juce::AttributedString ColorLutFile::getInformation()
{
    auto text = DataFile::getInformation();
    text.append ("Resolution: ", juce::Font (12.0f, juce::Font::bold));
    const juce::Font value (12.0f, juce::Font::plain);

    // One zero is enough for "N/A", while 33, 33 and 33 give "33x33x33".
    if (resolution.x.getValue() != 0 && resolution.y.getValue() != 0 && resolution.z.getValue() != 0)
        text.append (resolution.x.toString() + "x" + resolution.y.toString() + "x" + resolution.z.toString() + "\n", value);
    else
        text.append ("N/A\n", value);

    return text;
}

PALVO_DEFINE_STATIC_CLASS (ColorLutFile)

ColorLutFileClass::ColorLutFileClass()
    : CppClassOf ({ "DataFile", false, { { "fileContent", "Color3dBuffer" } },
                    { ZEK_VARIABLE (ColorLutFile, resolution, "IVector3d", true) } })
{
}

} // namespace palvo
