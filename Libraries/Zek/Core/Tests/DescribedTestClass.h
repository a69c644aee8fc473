#pragma once

// Abstract meta-classes described by a table at run time, for tests of associated classes, tagged
// classes and friendly names.

#include "Zek/Core/Class.h"
#include "Zek/Core/Library.h"

#include <utility>
#include <vector>

namespace zek::test
{

/** An abstract meta-class whose base and class attributes (State texts) are set before it is built.
    Each id is its own meta-class, with one instance at a time: give the files that use it ids that
    do not meet. */
template <int id>
class DescribedTestClass : public CppClassOf<Object, DescribedTestClass<id>>
{
public:
    using Base = CppClassOf<Object, DescribedTestClass<id>>;
    using Attributes = std::vector<std::pair<juce::String, juce::String>>;

    DescribedTestClass() : Base (makeDescription()) {}

    static inline juce::String baseName;
    static inline Attributes attributes;

private:
    static typename Base::Description makeDescription()
    {
        typename Base::Description d;
        d.baseExpression = baseName;
        d.abstract = true;
        d.attributes = attributes;
        return d;
    }
};

/** Adds DescribedTestClass<id> to library under name, with that base and those class attributes;
    returns the class. */
template <int id>
Class* addDescribedTestClass (Library& library, const juce::String& name, const juce::String& base,
                              typename DescribedTestClass<id>::Attributes attributes = {})
{
    DescribedTestClass<id>::baseName = base;
    DescribedTestClass<id>::attributes = std::move (attributes);
    return library.addClass<DescribedTestClass<id>> (name);
}

} // namespace zek::test
