#include "PalvoSDK/File/SvgFile.h"

#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Utf8Validation.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace palvo
{

namespace
{
    /** Drawings nested deeper than this add nothing to a path: a hostile file must not run the walk
        out of stack. */
    constexpr int maxSvgPathDepth = 256;

    /** The deepest nesting of elements the text may hold, counted as XML nests them (a tag opens a
        level unless it closes itself; comments, character data, declarations and processing
        instructions count nothing). Errs towards more levels: attribute values holding ">" are not
        told apart. */
    int getSvgElementDepth (const juce::String& text)
    {
        int depth = 0, deepest = 0;
        auto p = text.getCharPointer();

        while (! p.isEmpty())
        {
            if (p.getAndAdvance() != '<')
                continue;

            const auto next = *p;

            if (next == '/')
            {
                depth = juce::jmax (0, depth - 1);
                continue;
            }

            if (next == '!' || next == '?')
            {
                // Comments and character data hold text, not elements: skipped to their end.
                const char* end = p.compareUpTo (juce::CharPointer_ASCII ("!--"), 3) == 0 ? "-->"
                                : p.compareUpTo (juce::CharPointer_ASCII ("![CDATA["), 8) == 0 ? "]]>"
                                : next == '?' ? "?>" : ">";
                const auto found = p.indexOf (juce::CharPointer_ASCII (end));

                if (found < 0)
                    break;

                p += found + (int) std::strlen (end);
                continue;
            }

            deepest = juce::jmax (deepest, ++depth);
            juce::juce_wchar previous = 0;

            while (! p.isEmpty() && *p != '>')
                previous = p.getAndAdvance();

            if (previous == '/')
                --depth;
        }

        return deepest;
    }

    /** JUCE's path reader steps past the end of a path whose last command is "H" or "V" (any case)
        without its number. A ";" after every path's data, which no command reads and every command
        skips, keeps it inside the text without changing the path. */
    void endPathDataInside (juce::XmlElement& element, int depth)
    {
        if (depth > SvgContent::maxElementDepth)
            return;

        if (element.hasAttribute ("d"))
            element.setAttribute ("d", element.getStringAttribute ("d") + ";");

        for (auto* child : element.getChildIterator())
            endPathDataInside (*child, depth + 1);
    }

    /** text without its processing instructions ("<?" to the next "?>" after it, the XML declaration
        among them), which say nothing of a drawing and on which JUCE's XML reader can loop for ever
        ("<?><?>" inside an element). False when one has no end. */
    bool removeProcessingInstructions (juce::String& text)
    {
        // What is left around a removed instruction may join into a new "<" + "?" (JUCE's reader
        // loops for ever on some of those): passes go on until none is left. Each pass removes at
        // least four characters, so they end.
        while (text.contains ("<?"))
        {
            juce::String kept;

            for (int from = 0;;)
            {
                const auto start = text.indexOf (from, "<?");

                if (start < 0)
                {
                    kept << text.substring (from);
                    break;
                }

                const auto end = text.indexOf (start + 2, "?>");

                if (end < 0)
                    return false;

                kept << text.substring (from, start);
                from = end + 2;
            }

            text = kept;
        }

        return true;
    }

    /** Whether text writes a number JUCE's number reader cannot take: an exponent of more than three
        digits (its reader counts exponents in an int without a check), or a run of more than 32
        digits. Letters and digits of names count as well. */
    bool hasOverlongSvgNumber (const juce::String& text)
    {
        int digitRun = 0;
        char previous = 0;

        for (const char* c = text.toRawUTF8(); *c != 0; previous = *c++)
        {
            const auto isDigit = *c >= '0' && *c <= '9';
            digitRun = isDigit ? digitRun + 1 : 0;

            if (digitRun > 32)
                return true;

            if ((*c == 'e' || *c == 'E') && ((previous >= '0' && previous <= '9') || previous == '.'))
            {
                const char* digits = c + 1;

                if (*digits == '+' || *digits == '-')
                    ++digits;

                int exponentDigits = 0;

                while (digits[exponentDigits] >= '0' && digits[exponentDigits] <= '9')
                    ++exponentDigits;

                if (exponentDigits > 3)
                    return true;
            }
        }

        return false;
    }

    /** The numbers written in text, as strtod reads them wherever a digit or "." starts one (digits
        inside names too), signs dropped. */
    std::vector<double> getSvgNumbers (const juce::String& text)
    {
        std::vector<double> numbers;

        for (const char* c = text.toRawUTF8(); *c != 0;)
        {
            char* end = nullptr;
            const auto value = ((*c >= '0' && *c <= '9') || *c == '.') ? std::strtod (c, &end) : 0.0;

            if (end == nullptr || end == c)
            {
                ++c;
                continue;
            }

            numbers.push_back (std::fabs (value));
            c = end;
        }

        return numbers;
    }

    /** The largest of the numbers of text (0 when none; infinity for one too large for a double). */
    double getLargestSvgNumber (const juce::String& text)
    {
        double largest = 0.0;

        for (auto value : getSvgNumbers (text))
            largest = std::isfinite (value) ? juce::jmax (largest, value) : std::numeric_limits<double>::infinity();

        return largest;
    }

    /**
        Whether every coordinate JUCE's SVG reader may compute for element stays well inside the range
        of its components' integer bounds, which it converts to without a check. Over-estimates: the
        scale below an element grows with the sum of the numbers of each transform on the way (a skew
        near a right angle, which no sum bounds, is refused) and with the inverse of the smallest
        number of a view box; every number of an attribute (or of a style sheet), with room for units,
        times that scale must stay under the limit.
    */
    bool svgCoordinatesStayInRange (const juce::XmlElement& element, double scale, int depth)
    {
        constexpr double limit = 1.0e8, unitRoom = 100.0;

        if (depth > SvgContent::maxElementDepth)
            return false;

        if (element.hasAttribute ("transform"))
        {
            const auto transform = element.getStringAttribute ("transform");
            const auto numbers = getSvgNumbers (transform);
            double sum = 0.0;

            for (auto value : numbers)
                sum += value;

            // tan (a) stays under a (in degrees) except within a degree of a right angle.
            if (transform.containsIgnoreCase ("skew"))
                for (auto angle : numbers)
                    if (std::fabs (std::remainder (angle, 180.0)) > 89.0)
                        return false;

            scale *= 1.0 + sum;
        }

        if (element.hasAttribute ("viewBox"))
        {
            double smallest = std::numeric_limits<double>::infinity();

            for (auto value : getSvgNumbers (element.getStringAttribute ("viewBox")))
                if (value > 0.0)
                    smallest = juce::jmin (smallest, value);

            if (std::isfinite (smallest))
                scale *= 1.0 + 1.0 / smallest;
        }

        if (! std::isfinite (scale) || scale > limit)
            return false;

        for (int i = 0; i < element.getNumAttributes(); ++i)
            if (getLargestSvgNumber (element.getAttributeValue (i)) * scale * unitRoom > limit)
                return false;

        if (element.hasTagNameIgnoringNamespace ("style")
             && getLargestSvgNumber (element.getAllSubText()) * scale * unitRoom > limit)
            return false;

        for (auto* child : element.getChildIterator())
            if (! svgCoordinatesStayInRange (*child, scale, depth + 1))
                return false;

        return true;
    }

    void appendDrawablePath (const juce::Drawable& drawable, juce::Path& path, int depth)
    {
        if (depth > maxSvgPathDepth)
            return;

        if (auto* shape = dynamic_cast<const juce::DrawablePath*> (&drawable))
        {
            path.addPath (shape->getPath());
        }
        else if (auto* composite = dynamic_cast<const juce::DrawableComposite*> (&drawable))
        {
            for (auto* child : composite->getChildren())
                if (auto* childDrawable = dynamic_cast<const juce::Drawable*> (child))
                    appendDrawablePath (*childDrawable, path, depth + 1);
        }
    }
}

SvgContent::SvgContent() = default;
SvgContent::SvgContent (std::unique_ptr<juce::Drawable> drawing) : drawable (std::move (drawing)) {}
SvgContent::~SvgContent() = default;

std::unique_ptr<juce::Drawable> SvgContent::createDrawableFromXml (zek::ExecutionContext& context, const juce::String& text)
{
    // JUCE's XML reader runs past the end of a text holding ill-formed UTF-8 (which a String made
    // from a file's bytes may), and it and the SVG reader recurse once per level of elements: the
    // text is checked and its nesting bounded before either reads it.
    // (Its size is read from the bytes themselves: JUCE's own count walks the text as characters.)
    if (const auto* bytes = text.toRawUTF8(); ! zek::utf8::isWellFormed (bytes, std::strlen (bytes)))
    {
        context.error ("SVG text is not well-formed UTF-8");
        return nullptr;
    }

    if (getSvgElementDepth (text) > maxElementDepth)
    {
        context.error ("SVG elements nested deeper than " + juce::String (maxElementDepth) + " levels");
        return nullptr;
    }

    if (hasOverlongSvgNumber (text))
    {
        context.error ("SVG coordinates out of range");
        return nullptr;
    }

    auto elementsText = text;

    if (! removeProcessingInstructions (elementsText))
    {
        context.error ("SVG text holds an unterminated processing instruction");
        return nullptr;
    }

    juce::XmlDocument document (elementsText);
    const auto element = document.getDocumentElement();

    if (element == nullptr)
    {
        context.error (document.getLastParseError());
        return nullptr;
    }

    // JUCE's reader builds components, which want the message manager locked while a message thread
    // runs. Where none exists (the headless engine) nothing else touches components, and taking the
    // lock would either wait for ever or make this thread the message thread: it runs without it.
    std::unique_ptr<juce::Drawable> drawing;
    std::unique_ptr<juce::MessageManagerLock> lock;
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager != nullptr && ! messageManager->currentThreadHasLockedMessageManager())
        lock = std::make_unique<juce::MessageManagerLock> (juce::Thread::getCurrentThread());

    if (! svgCoordinatesStayInRange (*element, 1.0, 0))
    {
        context.error ("SVG coordinates out of range");
        return nullptr;
    }

    endPathDataInside (*element, 0);

    if (lock == nullptr || lock->lockWasGained())
        drawing = juce::Drawable::createFromSVG (*element);

    lock.reset();

    if (drawing == nullptr)
        context.error ("xml data cannot be converted to SVG");

    return drawing;
}

bool SvgContent::getPath (juce::Path& path) const
{
    if (drawable != nullptr)
        appendDrawablePath (*drawable, path, 0);

    return true;
}

PALVO_DEFINE_STATIC_CLASS (SvgContent)
PALVO_DEFINE_STATIC_CLASS (SvgFile)

SvgContentClass::SvgContentClass() : CppClassOf ({ "Object", false, { { "friendlyName", "\".svg Content\"" } }, {} }) {}

SvgFileClass::SvgFileClass() : CppClassOf ({ "DataFile", false, { { "fileContent", "SvgContent" } }, {} }) {}

} // namespace palvo
