#pragma once

#include "Zek/Core/Library.h"

#include <vector>

namespace palvo
{

//==============================================================================
/**
    What a row-based import feeds: the fields of the first line, then those of every later line, on
    the thread that runs the import. Either call returns false to refuse what it got.
*/
class RowReceiver
{
public:
    virtual ~RowReceiver() = default;

    /** The fields of the first line; false stops the import, which then fails. */
    virtual bool readHeader (const std::vector<juce::String>& columns) = 0;
    /** The fields of one later line; false ends the import. */
    virtual bool readRow (const std::vector<juce::String>& values) = 0;
};

//==============================================================================
/** Reads a native file as rows of text fields into a RowReceiver (class "RowFileImporter", abstract). */
class RowFileImporter : public zek::Object
{
public:
    RowFileImporter();
    ~RowFileImporter() override;

    /** Feeds the rows of nativeFile to receiver; true when the file was read and its header accepted. */
    virtual bool importRows (const juce::File& nativeFile, RowReceiver& receiver) = 0;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "RowFileImporter": abstract, base "Object". */
class RowFileImporterClass : public zek::CppClassOf<RowFileImporter, RowFileImporterClass>
{ public: RowFileImporterClass(); };

} // namespace palvo
