/*
 * Keeps files in name order on insertion and finds them by name. Small vectors are scanned; larger
 * ones go through nameIndex, whose answers are checked against the element before use, so changes
 * to the vector need not update it. insertSorted and moveSorted share findSortedIndex for the
 * target place, and removeByName relies on findByName.
 */
#include "PalvoSDK/File/FileVector.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

File* FileVector::findByNameInOrder (const juce::String& name) const
{
    for (int i = 0; i < getNumElements(); ++i)
        if (auto* file = getTypedElement (i); file != nullptr && file->getName() == name)
            return file;

    return nullptr;
}

File* FileVector::findByName (const juce::String& name) const
{
    const auto count = getNumElements();

    if (count < minIndexedFiles)
        return findByNameInOrder (name);

    // The index is a hint: a file renamed, moved or replaced since is caught by its name.
    if (const auto found = nameIndex.find (name); found != nameIndex.end() && found->second < count)
        if (auto* file = getTypedElement (found->second); file != nullptr && file->getName() == name)
            return file;

    auto* file = findByNameInOrder (name);

    // A name that is absent while the count is unchanged does not rebuild the index, so repeated
    // misses cost one scan each.
    if (file != nullptr || indexedCount != count)
        indexNames();

    return file;
}

void FileVector::indexNames() const
{
    const auto count = getNumElements();
    nameIndex.clear();
    nameIndex.reserve ((size_t) count);

    for (int i = 0; i < count; ++i)
        if (auto* file = getTypedElement (i))
            nameIndex.emplace (file->getName(), i);     // the first of a name stays

    indexedCount = count;
}

int FileVector::findSortedIndex (const juce::String& name, const File* ignored) const
{
    int index = 0;

    for (int i = 0; i < getNumElements(); ++i)
    {
        auto* file = getTypedElement (i);

        // The result is a place in the vector without the ignored file. With a, c, d and c renamed
        // to e, a and d are counted and the result is 2; renamed to b, it is 1, where the file
        // already stands.
        if (file == ignored)
            continue;

        if (file != nullptr && file->getName().compare (name) > 0)
            return index;

        // Null elements are counted too, since they take up a position.
        ++index;
    }

    return index;
}

void FileVector::insertSorted (File* file, bool notify)
{
    if (file == nullptr)
        return;

    // Among equal names the new file goes last, because only a greater name stops the search.
    insert (findSortedIndex (file->getName(), nullptr), file, notify);
}

void FileVector::moveSorted (File& file, FileVector& destination, bool notify)
{
    const auto from = indexOf (&file);

    if (from < 0)
        return;

    if (&destination == this)
    {
        const auto to = findSortedIndex (file.getName(), &file);

        if (to != from)
            move (from, to, notify);

        return;
    }

    // The extra reference keeps the file alive between the two vectors.
    file.addReference();
    remove (&file, notify);
    destination.insertSorted (&file, notify);
    file.releaseReference (false);
}

bool FileVector::removeByName (const juce::String& name, bool notify)
{
    auto* file = findByName (name);
    return file != nullptr && remove (file, notify);
}

zek::Class* FileVector::computeClass()
{
    if (auto* cls = FileVectorClass::getInstance())
        return cls;

    return zek::getTemplateClass ("OwnedVector", File::getStaticClass());
}

PALVO_DEFINE_STATIC_CLASS (FileVector)

FileVectorClass::FileVectorClass() : CppClassOf ({ "OwnedVector(File)" }) {}

} // namespace palvo
