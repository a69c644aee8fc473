#pragma once

#include "PalvoSDK/File/File.h"

namespace palvo
{

//==============================================================================
/** An owned vector of files (class "FileVector", base "OwnedVector(File)"): the sub-files of a
    composite file. A lookup by name in a vector of more than a few files goes through an index of
    where each name was, checked against the file found there and made again when it is wrong. */
class FileVector : public zek::OwnedVector<File>
{
public:
    /** The first file with that name, or null. */
    File* findByName (const juce::String& name) const;
    /** Inserts file (owned from now on) before the first file whose name compares greater (by
        character codes, case-sensitive); at the end when none does. */
    void insertSorted (File* file, bool notify);
    /** Moves file, an element of this vector, to its sorted place in destination (this vector:
        reorders it). The file keeps living throughout. */
    void moveSorted (File& file, FileVector& destination, bool notify);
    /** Removes (and destroys) the first file with that name; false when there is none. */
    bool removeByName (const juce::String& name, bool notify);

    juce::String getClassName() const override      { return "FileVector"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;

private:
    int findSortedIndex (const juce::String& name, const File* ignored) const;
    File* findByNameInOrder (const juce::String& name) const;
    void indexNames() const;

    /** Vectors of fewer files are searched in order. */
    static constexpr int minIndexedFiles = 8;
    /** The index of the first file of each name, as it was when the vector held indexedCount files;
        a hint that every lookup checks. Used by the vector's thread only, like the files. */
    mutable std::unordered_map<juce::String, int> nameIndex;
    mutable int indexedCount = -1;
};

/** The meta-class "FileVector". */
class FileVectorClass : public zek::CppClassOf<FileVector, FileVectorClass>
{ public: FileVectorClass(); };

} // namespace palvo
