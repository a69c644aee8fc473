// Feeds arbitrary text to the SVG reader of the data files, as a media folder may hold any file
// named ".svg". It traps when:
// - no drawing comes out and nothing was reported (a failure that looks like success);
// - a drawing comes out with an error reported;
// - the outlines of a drawing cannot be collected.

#include "PalvoSDK/File/SvgFile.h"
#include "Zek/Core/ExecutionContext.h"

#include <cstdlib>

namespace
{
    constexpr size_t maxSvgDrawingFuzzInput = 1 << 18;

    void checkSvgDrawing (bool condition)
    {
        if (! condition)
            std::abort();
    }

    /** Counts the errors it is told. */
    class SvgDrawingFuzzErrors : public zek::ExecutionContextView
    {
    public:
        explicit SvgDrawingFuzzErrors (int& target) : count (target) {}
        void error (const juce::String&) override   { ++count; }

    private:
        int& count;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > maxSvgDrawingFuzzInput)
        return 0;

    int errors = 0;
    zek::ExecutionContext context;
    context.addView (std::make_unique<SvgDrawingFuzzErrors> (errors));

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
    palvo::SvgContent content (palvo::SvgContent::createDrawableFromXml (context, text));

    if (content.drawable == nullptr)
    {
        checkSvgDrawing (errors > 0);
        return 0;
    }

    checkSvgDrawing (errors == 0);
    juce::Path path;
    checkSvgDrawing (content.getPath (path));
    return 0;
}
