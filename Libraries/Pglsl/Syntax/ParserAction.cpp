/*
 * Gives parser actions, grammar rules and syntax errors their constructors and their readable
 * text, which is built from their public fields alone.
 */
#include "Pglsl/Syntax/ParserAction.h"

namespace pglsl
{

ParserAction::ParserAction (int actionKind, int actionPid)
    : kind (actionKind), pid (actionPid)
{
}

std::string ParserAction::toCode() const
{
    // Error and accept print no pid, and a kind outside the four gives an empty string rather than
    // a failure.
    switch (kind)
    {
        case transition: return "ParserActionTransition(" + std::to_string (pid) + ");";
        case reduce:     return "ParserActionReduce(" + std::to_string (pid) + ");";
        case error:      return "ParserActionError();";
        case accept:     return "ParserActionAccept();";
        default:         return {};
    }
}

std::string ParserAction::toString() const
{
    switch (kind)
    {
        case transition: return "transition -> " + std::to_string (pid);
        case reduce:     return "reduce: pid = " + std::to_string (pid);
        case error:      return "error";
        case accept:     return "accept";
        default:         return {};
    }
}

Production::Production (int productionHead, const int* productionBody, int count)
    : head (productionHead)
{
    // A null array or a count of 0 or less leaves the body empty, the form of a rule that derives
    // nothing.
    if (productionBody != nullptr && count > 0)
        body.assign (productionBody, productionBody + count);
}

Production::Production (int productionHead, std::vector<int> productionBody)
    : head (productionHead), body (std::move (productionBody))
{
}

std::string ParseError::toString() const
{
    if (line > 0 && position > 0)
        return "Error in line " + std::to_string (line) + " near position " + std::to_string (position) + ":\n" + message;
    return message;
}

} // namespace pglsl
