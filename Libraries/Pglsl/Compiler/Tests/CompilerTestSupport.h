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
