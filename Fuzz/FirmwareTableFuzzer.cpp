// Feeds arbitrary bytes to the reading of a firmware structure table, as a machine's firmware (or
// a file standing in for it) could give them. Any input must be walked without reading outside it:
// every structure handed over lies inside the input, its strings too, and the record filled from
// it reports without failing.

#include "FuzzInput.h"

#include "Zek/Application/FirmwareTables.h"
#include "Zek/Application/SystemStats.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zek::fuzz::initialiseObjectModelOnce();

    if (size > zek::maxSmbiosTableSize)
        return 0;

    // An exact-size copy: a read past its end is caught.
    std::vector<uint8_t> table (data, data + size);
    const auto* begin = table.data();
    const auto* end = begin + table.size();

    const int count = zek::forEachSmbiosStructure (begin, table.size(), [&] (const zek::SmbiosStructure& s)
    {
        if (s.formatted < begin || s.length < 4 || s.formatted + s.length > end)
            std::abort();

        if (s.strings != s.formatted + s.length || s.stringsLength + 2 > (size_t) (end - s.strings))
            std::abort();

        // Every string field the readers may look at, whatever it holds.
        for (size_t offset = 0; offset < 32; ++offset)
            (void) s.getString (offset);
    });

    // Each structure takes at least its header and a double zero.
    if (count < 0 || (size_t) count > size / 6)
        std::abort();

    zek::SystemStats stats;
    stats.parseSmbiosTable (begin, table.size(), { 4, [] (int processor) { return processor % 2; } });

    if (stats.processorsStats.getNumElements() > count)
        std::abort();

    (void) stats.toString();
    return 0;
}
