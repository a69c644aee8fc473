/*
 * Lets any stack symbol stand where the rule names tokenSymbol.
 */
#include "Pglsl/Preprocessor/PreprocessorTables.h"

namespace pglsl::PreprocessorTables
{

bool isSubstitutable (int bodySymbol, int)
{
    return bodySymbol == tokenSymbol;
}

} // namespace pglsl::PreprocessorTables
