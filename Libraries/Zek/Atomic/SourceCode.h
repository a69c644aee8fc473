#pragma once

#include "Zek/Atomic/MultiLineString.h"

namespace zek
{

/** A multi-line text holding source code: edited in a code editor, never shown among parameters or animated. */
class SourceCode : public MultiLineString
{
public:
    SourceCode() = default;
    explicit SourceCode (const juce::String& initialValue) : MultiLineString (initialValue) {}
};

/** The meta-class "SourceCode": displayInParameters false, animatable false. */
class SourceCodeClass : public CppClassOf<SourceCode, SourceCodeClass>
{
public:
    SourceCodeClass();
};

} // namespace zek
