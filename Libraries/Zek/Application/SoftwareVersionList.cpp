/*
 * Finds installable versions by listing folders or web index pages and reading a version out of
 * each file name. A search for the newest runs listSoftwareVersions on each source; for a web
 * source that fetches the page, cuts out its links, reduces each link to a plain file name and
 * keeps those that match the wildcard. Every source appends to the same list, which is sorted only
 * once all are read. Page text is checked twice, as raw link bytes and again as a decoded file
 * name, because decoding can bring back characters that the first check refused.
 */
#include "Zek/Application/SoftwareVersionList.h"

#include "Zek/Core/Utf8Validation.h"

#include <algorithm>
#include <string_view>

namespace zek
{

namespace
{
    bool holdsControlCharacter (std::string_view text)
    {
        // The cast matters where char is signed: bytes of 0x80 and above, which make up non-ASCII
        // UTF-8 text, would be negative there and count as below 0x20.
        return std::any_of (text.begin(), text.end(), [] (char c) { return (unsigned char) c < 0x20 || c == 0x7f; });
    }

    /** "scheme://host[:port]" of a URL's text; empty when it has no "://". */
    juce::String getSchemeAndHost (const juce::String& url)
    {
        const auto schemeEnd = url.indexOf ("://");

        if (schemeEnd < 0)
            return {};

        const auto pathStart = url.indexOfChar (schemeEnd + 3, '/');
        return pathStart < 0 ? url : url.substring (0, pathStart);
    }

    /** The page's URL without query, ended by "/". */
    juce::String getPageBase (const juce::URL& pageUrl)
    {
        auto base = pageUrl.toString (false);
        const auto query = base.indexOfChar ('?');

        if (query >= 0)
            base = base.substring (0, query);

        return base.endsWithChar ('/') ? base : base + "/";
    }

    int hexValue (char c) noexcept
    {
        if (c >= '0' && c <= '9')   return c - '0';
        if (c >= 'a' && c <= 'f')   return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')   return c - 'A' + 10;
        return -1;
    }
}

juce::Array<juce::URL> parseLinksFromPage (const char* pageBytes, size_t size, const juce::URL& pageUrl, bool skipQueryLinks)
{
    juce::Array<juce::URL> links;

    if (pageBytes == nullptr || size == 0)
        return links;

    // The view carries its own length, so the page needs no terminating zero and may contain zero
    // bytes.
    const std::string_view page (pageBytes, size);
    const std::string_view marker ("href=\"");
    const auto base = getPageBase (pageUrl);
    const auto schemeAndHost = getSchemeAndHost (base);

    for (size_t position = page.find (marker); position != std::string_view::npos; position = page.find (marker, position))
    {
        // Moving past the marker first means that a link skipped by continue is not found again.
        position += marker.size();
        // Without a closing quote, find gives npos and min cuts the link at the end of the page.
        const auto end = std::min (page.find ('"', position), page.size());
        const auto link = page.substr (position, end - position);

        // Only links that were kept count towards the limit; refused ones do not use it up.
        if ((size_t) links.size() >= maxVersionListLinks)
            break;

        if (link.size() > maxVersionListLinkLength || holdsControlCharacter (link)
             || ! utf8::isWellFormed (link.data(), link.size()))
            continue;

        const auto text = juce::String::fromUTF8 (link.data(), (int) link.size());

        if (text.startsWithChar ('/'))
        {
            if (schemeAndHost.isNotEmpty())
                links.add (juce::URL (schemeAndHost + text));
        }
        else if (text.startsWithChar ('?'))
        {
            if (! skipQueryLinks)
                links.add (juce::URL (base + text));
        }
        else
        {
            links.add (juce::URL (base + text));
        }
    }

    return links;
}

bool readLinksFromPage (const juce::URL& pageUrl, bool skipQueryLinks, juce::Array<juce::URL>& links)
{
    const auto scheme = pageUrl.getScheme();

    if (scheme != "http" && scheme != "https")
        return false;

    // inAddress leaves the URL's parameters in the address, which keeps the request a GET.
    auto stream = pageUrl.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                 .withConnectionTimeoutMs (20000));

    if (stream == nullptr)
        return false;

    // Read in blocks up to one byte past the limit: a page that long is refused, whatever its
    // headers claimed.
    juce::MemoryBlock page;
    char block[16384];

    while (! stream->isExhausted())
    {
        const auto read = stream->read (block, (int) sizeof (block));

        if (read <= 0)
            break;

        page.append (block, (size_t) read);

        // Tested after each block, so the buffer exceeds the limit by at most one block before the
        // page is refused. A page of exactly the limit passes.
        if (page.getSize() > maxVersionListPageBytes)
            return false;
    }

    if (page.getSize() == 0)
        return false;

    // links is assigned only here, so every failing return leaves the caller's array as it was.
    links = parseLinksFromPage (static_cast<const char*> (page.getData()), page.getSize(), pageUrl, skipQueryLinks);
    return true;
}

juce::String getLinkFileName (const juce::URL& link)
{
    auto path = link.toString (false);
    const auto query = path.indexOfChar ('?');

    if (query >= 0)
        path = path.substring (0, query);

    // Decoding works on UTF-8 bytes, not characters, since one character may be spread over
    // several escapes: "%C3%A9" becomes two bytes that form a single letter.
    const auto encoded = path.fromLastOccurrenceOf ("/", false, false).toStdString();
    std::string name;
    name.reserve (encoded.size());

    for (size_t i = 0; i < encoded.size(); ++i)
    {
        const char c = encoded[i];

        if (c == '+')
            name += ' ';
        else if (c == '%' && i + 2 < encoded.size() && hexValue (encoded[i + 1]) >= 0 && hexValue (encoded[i + 2]) >= 0)
        {
            // "%2E" gives 2 * 16 + 14 = 46, a dot. An incomplete or non-hex escape such as "%4" at
            // the end is kept as written.
            name += (char) (hexValue (encoded[i + 1]) * 16 + hexValue (encoded[i + 2]));
            i += 2;
        }
        else
            name += c;
    }

    // A leading "~" would make juce::File::getChildFile take the name for a path in the home folder.
    if (name.empty() || name == "." || name == ".." || name[0] == '~' || name.find_first_of ("/\\") != std::string::npos
         || holdsControlCharacter (name) || ! utf8::isWellFormed (name.data(), name.size()))
        return {};

    return juce::String::fromUTF8 (name.data(), (int) name.size());
}

bool listSoftwareVersions (const juce::URL& location, const juce::String& wildcard, int whatToLookFor,
                           SoftwareVersionList& list)
{
    auto addEntry = [&list] (const juce::URL& url, const juce::String& name)
    {
        auto version = std::make_unique<SoftwareVersion>();
        // The result is ignored on purpose of listing every match: a name without numbers enters
        // as 0.0.0 and sorts behind real versions.
        version->parseFileName (name);
        list.push_back ({ url, std::move (version) });
    };

    if (location.isLocalFile())
    {
        const auto folder = location.getLocalFile();

        if (! folder.isDirectory())
            return false;

        auto entries = folder.findChildFiles (whatToLookFor, false, wildcard);
        // Sorting makes the order independent of the file system, which decides between entries
        // with equal numbers later on.
        entries.sort();

        for (auto& entry : entries)
            addEntry (juce::URL (entry), entry.getFileName());

        return true;
    }

    juce::Array<juce::URL> links;

    if (! readLinksFromPage (location, true, links))
        return false;

    for (auto& link : links)
    {
        const auto name = getLinkFileName (link);

        // A link to a subfolder ends in "/" and so has an empty name, which drops it here.
        // whatToLookFor has no effect on pages.
        if (name.isNotEmpty() && name.matchesWildcard (wildcard, false))
            addEntry (link, name);
    }

    return true;
}

bool findLatestSoftwareVersion (const juce::Array<juce::URL>& sources, const juce::String& wildcard, int whatToLookFor,
                                SoftwareVersion& latestVersion, juce::URL& latestLocation)
{
    SoftwareVersionList list;

    // A source that fails adds nothing and does not stop the others.
    for (auto& source : sources)
        listSoftwareVersions (source, wildcard, whatToLookFor, list);

    if (list.empty())
        return false;

    // Newest first. The sort is stable, so among equal numbers the entry from the earlier source
    // wins, even if branch or platform differ.
    std::stable_sort (list.begin(), list.end(), [] (const SoftwareVersionListEntry& a, const SoftwareVersionListEntry& b)
    {
        return b.version->isOlderThan (*a.version);
    });

    const auto& newest = *list.front().version;
    latestVersion.set (newest.programName.get(), newest.branchName.get(), newest.majorVersion.getValue(),
                       newest.minorVersion.getValue(), newest.buildRevision.getValue(), newest.commitHash.get());
    // set() leaves the platform alone, so without this line the caller's old platform would stay
    // beside the new numbers.
    latestVersion.targetPlatform.set (newest.targetPlatform.get());
    // Moved in: JUCE's copy assignment of a URL copies an empty block through a null pointer.
    latestLocation = juce::URL (list.front().location);
    return true;
}

} // namespace zek
