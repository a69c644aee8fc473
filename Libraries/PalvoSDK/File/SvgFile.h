#pragma once

#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/File.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace palvo
{

//==============================================================================
/**
    The content of an SVG file: a JUCE drawing (`drawable`), owned, possibly none. Its class's
    friendly name is ".svg Content".
*/
class SvgContent : public zek::Object
{
public:
    SvgContent();
    explicit SvgContent (std::unique_ptr<juce::Drawable> drawing);
    ~SvgContent() override;

    std::unique_ptr<juce::Drawable> drawable;

    /** Elements nested deeper than this are refused before the text is parsed. */
    static constexpr int maxElementDepth = 256;

    /**
        Reads an SVG document: null, with the error "SVG text is not well-formed UTF-8" for a text
        holding ill-formed UTF-8 (overlong forms, surrogates, stray bytes), or "SVG elements nested
        deeper than 256 levels", or "SVG coordinates out of range" for numbers (scaled by the
        transforms and view boxes around them) that JUCE's reader would turn into integers it cannot
        hold, or "SVG text holds an unterminated processing instruction" (processing instructions,
        which JUCE's XML reader can loop on, are dropped before it reads the text),
        when its elements nest deeper than maxElementDepth (checked before anything is parsed); null,
        with the XML parser's error reported into context, when text is no XML document; null, with "xml data cannot be converted to SVG", when JUCE's SVG reader
        makes nothing of it. JUCE's reader runs under the message-manager lock where a message thread
        exists; in a program without one (the headless engine) it runs without it, on the calling
        thread, which it never makes the message thread. Any thread.
    */
    static std::unique_ptr<juce::Drawable> createDrawableFromXml (zek::ExecutionContext& context, const juce::String& text);

    /** Appends the outlines of the drawing to path (paths of composites in order; other drawables
        add nothing). True. */
    bool getPath (juce::Path& path) const;

    static zek::Class* getStaticClass() noexcept;
};

/** A data file whose content is an SvgContent. It keeps nothing of its own: the folder cache holds
    what DataFile holds. */
class SvgFile : public DataFile
{
public:
    using DataFile::DataFile;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SvgContent": base "Object", friendlyName ".svg Content". */
class SvgContentClass : public zek::CppClassOf<SvgContent, SvgContentClass>
{ public: SvgContentClass(); };
/** The meta-class "SvgFile": base "DataFile", fileContent SvgContent. */
class SvgFileClass : public zek::CppClassOf<SvgFile, SvgFileClass>
{ public: SvgFileClass(); };

} // namespace palvo
