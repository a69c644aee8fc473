#pragma once

#include "Pglsl/Parser/GLSLParser.h"
#include "Pglsl/Parser/GLSLTerminals.h"

#include <memory>
#include <sstream>
#include <string>

namespace pglsl::test
{

inline const GLSLTerminals& terminals()
{
    static const GLSLTerminals table;
    return table;
}

/** The translation of a GLSL source, or null; the parser's log lands in log. */
inline std::unique_ptr<GLSLTranslation> parseGLSL (const std::string& source, std::string* log = nullptr)
{
    TypeNameMap typeNames;
    std::istringstream stream (source);
    GLSLParser parser (stream, &typeNames, terminals());
    auto root = parser.parse();
    if (log != nullptr)
        *log = parser.getLogText();
    if (dynamic_cast<GLSLTranslation*> (root.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<GLSLTranslation> (static_cast<GLSLTranslation*> (root.release()));
}

} // namespace pglsl::test

#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Core/ExecutionContext.h"

#include <vector>

namespace pglsl::test
{

/** A source library whose context keeps every message as "error: ", "warning: " or "information: "
    followed by its text. */
struct LibraryFixture
{
    struct Recorder : zek::ExecutionContextView
    {
        explicit Recorder (std::vector<std::string>& m) : messages (m) {}
        void error (const juce::String& t) override { messages.push_back ("error: " + t.toStdString()); }
        void warning (const juce::String& t) override { messages.push_back ("warning: " + t.toStdString()); }
        void information (const juce::String& t) override { messages.push_back ("information: " + t.toStdString()); }
        std::vector<std::string>& messages;
    };

    LibraryFixture() { context.addView (std::make_unique<Recorder> (messages)); }

    /** Adds and compiles the source; null when it fails. */
    Compiler* compile (const std::string& name, const std::string& text)
    {
        library.addSource (name, text);
        return library.findSource (juce::String (name));
    }

    /** The messages so far, emptied. */
    std::vector<std::string> take() { return std::exchange (messages, {}); }

    std::vector<std::string> messages;
    zek::ExecutionContext context;
    SourceLibrary library { context };
};

} // namespace pglsl::test
