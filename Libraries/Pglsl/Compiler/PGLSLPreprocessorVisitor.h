#pragma once

#include "Pglsl/Preprocessor/PreprocessorVisitor.h"

namespace pglsl
{

class Compiler;
class SourceLibrary;

/** The preprocessor of a library source: an include names another source of the library, which is
    compiled on its own and linked to the including source (its macros and free functions become
    visible) instead of having its text pasted in. */
class PGLSLPreprocessorVisitor : public PreprocessorVisitor
{
public:
    /** All borrowed; symbols is the compiler's macro table. */
    PGLSLPreprocessorVisitor (SymbolTable* symbols, SourceLibrary& library, Compiler& compiler);

    /** Leaves an empty line where the directive stood; false when the library has no compiled
        source of the name. */
    bool visitInclude (IncludeDirective& directive) override;

private:
    SourceLibrary& library;
    Compiler& compiler;
};

} // namespace pglsl
