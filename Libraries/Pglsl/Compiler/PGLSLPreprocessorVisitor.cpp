// Preprocessing of a library source: an include directive compiles the named library source on
// its own and links it to the including one, leaving an empty line where the directive stood.

#include "Pglsl/Compiler/PGLSLPreprocessorVisitor.h"

#include "Pglsl/Compiler/SourceLibrary.h"

namespace pglsl
{

PGLSLPreprocessorVisitor::PGLSLPreprocessorVisitor (SymbolTable* table, SourceLibrary& l, Compiler& c)
    : PreprocessorVisitor (table), library (l), compiler (c)
{
}

bool PGLSLPreprocessorVisitor::visitInclude (IncludeDirective& directive)
{
    write ("\n");
    auto* included = library.findSource (juce::String (directive.fileName));
    if (included == nullptr)
        return false;
    compiler.addInclude (*included);
    return true;
}

} // namespace pglsl
