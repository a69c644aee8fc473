/*
 * Resolves the file reference of each visited element and gathers the files found, asking the
 * selection to skip duplicates.
 */
#include "PalvoSDK/File/GetFileDependenciesVisitor.h"

#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/Reference/FileReference.h"

namespace palvo
{

void GetFileDependenciesVisitor::onElement (Element& element)
{
    auto* reference = element.getFileReference();

    if (reference == nullptr)
        return;

    if (auto* file = reference->getFile (true))
        files.add (file, true, true);
}

} // namespace palvo
