#pragma once

#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/File.h"
#include "Zek/Atomic/MultiLineString.h"

namespace palvo
{

//==============================================================================
/** A data file whose content is a text (a String); its format may fill `description` (read-only,
    kept in the folder cache). Data tree's thread. */
class TextFile : public DataFile
{
public:
    TextFile();
    explicit TextFile (const juce::File& path);

    zek::MultiLineString description;

    /** DataFile's, then description. */
    void declareCachedVariables (zek::VariableDependenciesDeclarator& declarator) override;
    /** DataFile's text, then "Description: " and the description, or "N/A" when empty. */
    juce::AttributedString getInformation() override;

    static zek::Class* getStaticClass() noexcept;
};

/** A text file of comma-separated rows: a TextFile of its own kind, which the row importers read. */
class CsvFile : public TextFile
{
public:
    using TextFile::TextFile;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TextFile": base "DataFile", fileContent String; description. */
class TextFileClass : public zek::CppClassOf<TextFile, TextFileClass>
{ public: TextFileClass(); };
/** The meta-class "CsvFile": base "TextFile" (its content class through it). */
class CsvFileClass : public zek::CppClassOf<CsvFile, CsvFileClass>
{ public: CsvFileClass(); };

} // namespace palvo
