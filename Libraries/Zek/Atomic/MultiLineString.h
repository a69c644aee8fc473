#pragma once

#include "Zek/Atomic/StringObject.h"

namespace zek
{

/** A text edited in a multi-line field; otherwise a plain text value. */
class MultiLineString : public StringObject
{
public:
    MultiLineString() = default;
    explicit MultiLineString (const juce::String& initialValue) : StringObject (initialValue) {}
};

/** The meta-class "MultiLineString": friendlyName "Multi-line Text", a 100-pixel parameter row. */
class MultiLineStringClass : public CppClassOf<MultiLineString, MultiLineStringClass>
{
public:
    MultiLineStringClass();
};

} // namespace zek
