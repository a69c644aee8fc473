// Feeds arbitrary bytes to the reading of a version list's index page, as a download server (or
// anything answering in its place) could send them. Any page must be read without reading outside
// it, every link found must stay within the limits, and no file name taken from a link may name
// anything but a plain entry of a folder.

#include "FuzzInput.h"

#include "Zek/Application/SoftwareVersionList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zek::fuzz::initialiseObjectModelOnce();

    if (size > zek::maxVersionListPageBytes)
        return 0;

    // An exact-size copy: a read past its end is caught.
    std::vector<char> page (data, data + size);
    static const juce::URL pageUrl ("http://127.0.0.1:8080/stable/");

    for (bool skipQueryLinks : { true, false })
    {
        const auto links = zek::parseLinksFromPage (page.data(), page.size(), pageUrl, skipQueryLinks);

        if ((size_t) links.size() > zek::maxVersionListLinks || (size_t) links.size() > size / 6)
            std::abort();

        for (auto& link : links)
        {
            const auto name = zek::getLinkFileName (link);

            if (name == "." || name == ".." || name.containsAnyOf ("/\\") || name.containsChar (0))
                std::abort();

            if (name.isNotEmpty())
            {
                const auto folder = juce::File ("/tmp/versions");

                if (folder.getChildFile (name).getParentDirectory() != folder)
                    std::abort();

                zek::SoftwareVersion version;
                version.parseFileName (name);
                (void) version.toString();
            }
        }
    }

    return 0;
}
