#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/State.h"

#include <memory>

/*  The shape every module library of the SDK's graphics resources shares: meta-classes that carry the
    shader snippet beside their class, and sub-libraries added in a fixed order and removed by name in
    the reverse one. Class tables themselves are zek::LibraryRegistration rows; declared defaults and
    text attributes are parsed by the object model under "Declaration of <class>::<variable>::<attribute>". */

namespace palvo
{

//==============================================================================
/** A class's shader snippet as the build embeds it: the text of "<Name>.pglsl" beside the class and
    that file's path in the source tree. Write it with PALVO_SHADER_SOURCE (Name) after including
    "<Name>.pglsl.h". */
struct ShaderSource
{
    const char* code = nullptr;
    const char* origin = nullptr;
};

#define PALVO_SHADER_SOURCE(Name) (palvo::ShaderSource { Name##PglslSource, Name##PglslOrigin })

/** Declares the class attributes "shaderSourceCode" and "shaderSourceCodeOrigin", in that order, as
    string States. */
inline void declareShaderSource (zek::Class& cls, const ShaderSource& source)
{
    cls.declareAttribute ("shaderSourceCode", zek::makeState (juce::String::fromUTF8 (source.code)));
    cls.declareAttribute ("shaderSourceCodeOrigin", zek::makeState (juce::String::fromUTF8 (source.origin)));
}

/** Where a class's shader attributes come among its other class attributes. */
enum class ShaderSourcePlace
{
    beforeOtherAttributes,
    afterOtherAttributes
};

//==============================================================================
/**
    The meta-class of a class that carries a shader snippet: a zek::CppClassOf table (base expression,
    abstract, attribute texts, variables) plus the snippet, declared as "shaderSourceCode" and
    "shaderSourceCodeOrigin" before the table's attributes unless told otherwise.
*/
template <class ObjectType, class SelfType>
class ShaderClassOf : public zek::CppClassOf<ObjectType, SelfType>
{
public:
    using Description = typename zek::CppClassOf<ObjectType, SelfType>::Description;

    ShaderClassOf (ShaderSource shaderSource, Description description,
                   ShaderSourcePlace shaderPlace = ShaderSourcePlace::beforeOtherAttributes)
        : zek::CppClassOf<ObjectType, SelfType> (std::move (description)), source (shaderSource), place (shaderPlace) {}

    void declareAttributes (zek::ExecutionContext& context) override
    {
        if (place == ShaderSourcePlace::beforeOtherAttributes)
            declareShaderSource (*this, source);

        zek::CppClassOf<ObjectType, SelfType>::declareAttributes (context);

        if (place == ShaderSourcePlace::afterOtherAttributes)
            declareShaderSource (*this, source);
    }

    const ShaderSource& getShaderSource() const noexcept    { return source; }

private:
    ShaderSource source;
    ShaderSourcePlace place;
};

//==============================================================================
/** One sub-library of a module library, by its short name and its factory. Write rows with
    registerSubLibrary<LibraryClass> ("ShortName"). */
struct SubLibraryRegistration
{
    const char* name;
    std::unique_ptr<zek::Library> (*create)();
};

template <class LibraryClass>
constexpr SubLibraryRegistration registerSubLibrary (const char* name)
{
    return { name, [] () -> std::unique_ptr<zek::Library> { return std::make_unique<LibraryClass>(); } };
}

/** Adds the sub-libraries of the table to library in its order. */
template <size_t N>
void addSubLibraries (zek::Library& library, const SubLibraryRegistration (&rows)[N])
{
    for (auto& row : rows)
    {
        auto subLibrary = row.create();
        // The table's name is the one removal looks for: a row must name its library's short name.
        jassert (subLibrary->getLibraryName() == row.name);
        library.addLibrary (std::move (subLibrary));
    }
}

/** Removes the sub-libraries of the table from library by name, in exactly the reverse order. */
template <size_t N>
void removeSubLibraries (zek::Library& library, const SubLibraryRegistration (&rows)[N])
{
    for (size_t i = N; i-- > 0;)
        library.removeLibrary (rows[i].name);
}

} // namespace palvo
