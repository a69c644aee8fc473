#pragma once

#include "Pglsl/Syntax/Token.h"

#include <juce_core/juce_core.h>

#include <string>

namespace pglsl::compilerText
{

/** A byte string as a message piece. */
inline juce::String text (const std::string& bytes) { return juce::String (bytes); }

/** The text of a name token, empty for none. */
inline const std::string& nameOf (const StringGenericToken* token)
{
    static const std::string none;
    return token != nullptr ? token->text : none;
}

} // namespace pglsl::compilerText
