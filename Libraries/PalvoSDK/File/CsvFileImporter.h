#pragma once

#include "PalvoSDK/File/RowFileImporter.h"

namespace palvo
{

//==============================================================================
/**
    Reads comma-separated files (class "CsvFileImporter", base "RowFileImporter").

    Each line is split into fields at every character of `separator`, except inside a double-quoted
    part, whose quotes stay in the field; an empty line gives no fields. A line ends at "\n", "\r" or
    "\r\n" (quotes do not hold a line together). Any thread; one import at a time per importer.
*/
class CsvFileImporter : public RowFileImporter
{
public:
    CsvFileImporter();
    ~CsvFileImporter() override;

    /** The longest line read, in bytes: a longer one ends the import with an error naming it. */
    static constexpr int maximumLineLength = 1 << 20;

    /**
        Opens nativeFile (false, silently, when it cannot be opened), gives the fields of its first
        line to readHeader (false when refused) and those of every later line to readRow. A row
        refused before the end of the file ends the import with the error "Empty line in files;
        import ended prematurely" to the current execution context; a refused last row ends it
        silently. True once the header was accepted, except that a line longer than maximumLineLength
        ends the import with false and an error naming the line's number.
    */
    bool importRows (const juce::File& nativeFile, RowReceiver& receiver) override;

    /** The same import from any stream (reading from its current position). */
    bool importRows (juce::InputStream& stream, RowReceiver& receiver);

    /** Splits one line (without its line end) into fields, appended to fields after clearing it. */
    void splitLine (const char* begin, const char* end, std::vector<juce::String>& fields) const;

    /** The break characters; "," by default. Not a declared variable. */
    juce::String separator { "," };

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "CsvFileImporter": base "RowFileImporter". */
class CsvFileImporterClass : public zek::CppClassOf<CsvFileImporter, CsvFileImporterClass>
{ public: CsvFileImporterClass(); };

} // namespace palvo
