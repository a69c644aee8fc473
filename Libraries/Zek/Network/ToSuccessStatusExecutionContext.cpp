/*
 * Copies each warning, error or information into the target status, if there is one, and then
 * passes it to the base class. Both steps run under the report lock, so when two threads report at
 * once, status and forwarded text stay in step.
 */
#include "Zek/Network/ToSuccessStatusExecutionContext.h"

namespace zek
{

void ToSuccessStatusExecutionContext::warning (const juce::String& text)
{
    const juce::ScopedLock sl (getReportLock());

    if (target != nullptr)
        target->setWarning (text);

    ExecutionContext::warning (text);
}

void ToSuccessStatusExecutionContext::error (const juce::String& text)
{
    const juce::ScopedLock sl (getReportLock());

    if (target != nullptr)
        target->setError (text);

    ExecutionContext::error (text);
}

void ToSuccessStatusExecutionContext::information (const juce::String& text)
{
    const juce::ScopedLock sl (getReportLock());

    if (target != nullptr)
        target->setSuccess (text);

    ExecutionContext::information (text);
}

ToSuccessStatusExecutionContextClass::ToSuccessStatusExecutionContextClass()
    : CppClassOf ({ "ExecutionContext", true })
{
}

} // namespace zek
