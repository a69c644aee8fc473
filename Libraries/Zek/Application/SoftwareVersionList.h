#pragma once

#include "Zek/Application/SoftwareVersion.h"

#include <memory>
#include <vector>

namespace zek
{

//==============================================================================
/** One version found in a list: where it is (a file URL for an entry of a local folder) and the
    version read from that location's file name. */
struct SoftwareVersionListEntry
{
    juce::URL location;
    std::unique_ptr<SoftwareVersion> version;
};

using SoftwareVersionList = std::vector<SoftwareVersionListEntry>;

/** Limits on an index page, which comes from outside: a longer page is refused whole, and links
    beyond the count or longer than the length are left out. */
constexpr size_t maxVersionListPageBytes = 4 * 1024 * 1024;
constexpr size_t maxVersionListLinks = 100000;
constexpr size_t maxVersionListLinkLength = 4096;

//==============================================================================
/** The href links of an index page's text, resolved against the page's URL, in page order: a link
    that begins with "/" keeps the page's scheme and host and becomes the whole path; a link that
    begins with "?" is left out when skipQueryLinks is set and otherwise appended to the page's URL
    (without its query, ended by "/"); any other link is a child path of that URL. Links that are
    not well-formed UTF-8 or hold control characters are left out. Any thread. */
juce::Array<juce::URL> parseLinksFromPage (const char* pageBytes, size_t size, const juce::URL& pageUrl, bool skipQueryLinks);

/** Reads the page with an HTTP or HTTPS GET (blocking the calling thread) and gives its links as
    parseLinksFromPage does. False for another scheme, an empty or unreadable reply, and a reply
    longer than maxVersionListPageBytes. Any thread. */
bool readLinksFromPage (const juce::URL& pageUrl, bool skipQueryLinks, juce::Array<juce::URL>& links);

/** The file name a link stands for: the text after the last "/" of the URL without its query, with
    "+" and "%xx" escapes decoded. Empty for a URL that ends in "/", and for a name that could not
    be a plain file name in a folder ("." or "..", a leading "~", a "/" or "\" or a control character after
    decoding, or not well-formed UTF-8), so that no name from a page can reach outside a folder. */
juce::String getLinkFileName (const juce::URL& link);

/** Appends the versions found at location: for a file URL naming a folder, its entries (not
    recursive) of the given kinds (juce::File::TypesOfFileToFind) that match wildcard; for an HTTP
    or HTTPS index page, its links (query links skipped) whose file names match wildcard (case
    sensitive). Each entry's version is read from its file name, whether or not that parses.
    False, and nothing appended, for a missing folder, an unreadable page or another scheme. */
bool listSoftwareVersions (const juce::URL& location, const juce::String& wildcard, int whatToLookFor,
                           SoftwareVersionList& list);

/** Lists every source into one list and gives the newest version and its location. False, and the
    outputs unchanged, when no source gave any version. */
bool findLatestSoftwareVersion (const juce::Array<juce::URL>& sources, const juce::String& wildcard, int whatToLookFor,
                                SoftwareVersion& latestVersion, juce::URL& latestLocation);

} // namespace zek
