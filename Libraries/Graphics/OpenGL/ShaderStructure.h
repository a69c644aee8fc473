#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zek
{
class Class;
}

namespace pglsl
{
class SourceLibrary;
class Struct;
}

namespace graphics
{

//==============================================================================
/** How a chain walk treats the variable bound to one struct member. */
enum class ShaderMemberKind : juce::int32
{
    weakPointer   = 0,  ///< visits the target through visitPointer
    ownedPointer  = 1,  ///< an owned pointer on a link member: visits the owned object through visitPointer
    sharedPointer = 2,  ///< visits the shared object through visitPointer
    selection     = 3,  ///< visitSelection
    vector        = 4,  ///< visitVector (active elements)
    subObject     = 5,  ///< any other class on a link member: visitSubObject on the variable itself
    value         = 6   ///< any other class (an owned pointer too) on a value member: visitValue when static
};

/** How a plain value may enter a program: as a uniform only, or as a compile-time constant too. */
enum class ShaderValueMode : juce::int32
{
    dynamic = 0,  ///< the declaration's "dynamic" attribute is true: always a uniform
    choice  = 1,  ///< a Boolean or an Enumeration
    number  = 2,  ///< a Number
    other   = 3   ///< anything else, and every binding that is not a value
};

/** One struct member bound to the class variable of the same name. */
struct ShaderMemberBinding
{
    juce::int64 memberIndex = 0;     ///< position of the member in the struct
    juce::int64 variableIndex = 0;   ///< index of the class variable of the same name
    ShaderMemberKind kind = ShaderMemberKind::value;
    ShaderValueMode mode = ShaderValueMode::other;
};

//==============================================================================
/**
    What a reflected class contributes to a shader chain: the pglsl struct named after the class
    that declares its "shaderSourceCode", the struct members bound to its variables (found once by
    name, walked by position afterwards), and a hash of the struct's source. An entry whose struct is
    null records why the class has none.
*/
struct ShaderStructure
{
    /** The struct bound to the class (owned by the source library); null for a recorded failure. */
    pglsl::Struct* structure = nullptr;
    /** Why there is no struct; empty when there is one. */
    juce::String errorMessage;
    /** The bound value and link members, in struct member order. */
    std::vector<ShaderMemberBinding> members;
    /** Hash of the source text, the struct name and the base struct's structure. */
    juce::uint64 hash = ~(juce::uint64) 0;
    /** The class is concrete and its default instance is a CustomShaderInterface. */
    bool custom = false;
};

//==============================================================================
/**
    The shader structures of the classes met by chain walks, one per class, built on first demand and
    kept (failures too) until clear(). A class without any shader source records nothing, so that it
    is reported at every request.

    Reports go to the execution context of the source library; a struct member without a variable of
    its name goes to the debug output only. Used on the thread on which the graphics context is
    current; no lock.
*/
class ShaderStructureCache
{
public:
    ShaderStructureCache();
    ~ShaderStructureCache();

    ShaderStructureCache (const ShaderStructureCache&) = delete;
    ShaderStructureCache& operator= (const ShaderStructureCache&) = delete;

    /** The structure of the class when its struct is known; else null, after reporting the error
        "Class without shader source: " and the class name (nothing recorded), or, on every request
        after the first, the failure recorded for the class ("Cannot create chain: could not parse
        file " and the file name, "Could not find pglsl struct " and the class name). */
    ShaderStructure* getStructure (zek::Class& cls, pglsl::SourceLibrary& library);

    /** Forgets every entry: sources are read again on the next requests. */
    void clear();
    /** The number of entries, failures included. */
    size_t size() const noexcept                        { return structures.size(); }

    /** The class that really declares the class's pglsl source: for a class generated from a
        template, that of the template's class; otherwise the most basic class up the base chain
        whose "shaderSourceCode" text is the class's own, where a generated class on the way that
        carries its template's text stands for that template's class. Null when the text is empty. */
    static zek::Class* findSourceClass (zek::Class& cls);

    /** The text hash of structure hashes: 51861664, then for each byte (as a signed 8-bit value)
        times 101 plus the byte, wrapping. */
    static juce::uint64 textHash (const std::string& text) noexcept;

    /** Base structs nested deeper than this end the base chain (a base contributes 0). */
    static constexpr int maxBaseDepth = 64;

private:
    ShaderStructure* getStructure (zek::Class& cls, pglsl::SourceLibrary& library, int depth);
    void bindMembers (ShaderStructure& structure, zek::Class& cls);

    std::map<zek::Class*, std::unique_ptr<ShaderStructure>> structures;
};

} // namespace graphics
