#pragma once

#include "Zek/Core/ExecutionContext.h"

namespace zek
{

//==============================================================================
/**
    The base of the execution contexts that turn what they are told into success statuses, so that
    an operation's errors and warnings end up on the objects it worked on. Only concrete kinds are
    ever made.
*/
class ToSuccessStatusExecutionContext : public ExecutionContext
{
protected:
    ToSuccessStatusExecutionContext() = default;
};

/** The meta-class "ToSuccessStatusExecutionContext": abstract, no variables. */
class ToSuccessStatusExecutionContextClass : public CppClassOf<ToSuccessStatusExecutionContext, ToSuccessStatusExecutionContextClass>
{
public:
    ToSuccessStatusExecutionContextClass();
};

} // namespace zek
