/*
 * Gives a data file a description that goes into the folder cache and the information text, and
 * defines the meta-classes of TextFile and CsvFile. Both overrides call DataFile's version first
 * and add the description after it.
 */
#include "PalvoSDK/File/TextFile.h"

#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TextFile::TextFile()
{
    // Each constructor must make this link itself, as neither calls the other; without it the
    // description would have no parent.
    description.setParent (this);
}

TextFile::TextFile (const juce::File& path) : DataFile (path)
{
    description.setParent (this);
}

void TextFile::declareCachedVariables (zek::VariableDependenciesDeclarator& declarator)
{
    DataFile::declareCachedVariables (declarator);
    declarator.declareDependency (description);
}

juce::AttributedString TextFile::getInformation()
{
    auto text = DataFile::getInformation();
    text.append ("Description: ", juce::Font (12.0f, juce::Font::bold));
    text.append (description.get().isEmpty() ? juce::String ("N/A") : description.get(), juce::Font (12.0f, juce::Font::plain));
    text.append ("\n", juce::Font());
    return text;
}

PALVO_DEFINE_STATIC_CLASS (TextFile)
PALVO_DEFINE_STATIC_CLASS (CsvFile)

TextFileClass::TextFileClass()
    : CppClassOf ({ "DataFile", false, { { "fileContent", "String" } },
                    { ZEK_VARIABLE (TextFile, description, "MultiLineString", true) } })
{
}

CsvFileClass::CsvFileClass() : CppClassOf ({ "TextFile", false, {}, {} }) {}

} // namespace palvo
