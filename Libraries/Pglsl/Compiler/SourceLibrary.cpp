// The source library: pglsl sources by name, compiled on first lookup, with the struct table, the
// learnt type names and the common source that all compilations share.

#include "Pglsl/Compiler/SourceLibrary.h"

#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"

namespace pglsl
{

// Keeps shader sources by name and compiles each one when it is first looked up. Compiling
// re-enters findSource for every include, through PGLSLPreprocessorVisitor, so one lookup can
// compile a whole chain of sources. The struct table and the type names live here and are shared
// by those compilations. Sources must be added before a lookup reaches them, and clear invalidates
// the compilers and structs handed out earlier.
SourceLibrary::SourceLibrary (zek::ExecutionContext& c) : context (c) {}

SourceLibrary::~SourceLibrary()
{
    clear();
}

void SourceLibrary::clear()
{
    // Structs borrow their compilers' trees: they go first. The common source is one of the
    // sources: it is forgotten with them, so that no later compilation merges a deleted one.
    structs.clear();
    commonSource = nullptr;
    sources.clear();
    typeNames.clear();
}

bool SourceLibrary::addSource (const std::string& name, const std::string& text)
{
    const juce::String key (name);
    if (sources.count (key) != 0)
    {
        context.error ("Shader name conflict: " + key + ", keeping only the first occurence");
        return false;
    }
    // Nothing is compiled yet, so a source may be added before the ones it includes.
    sources.emplace (key, std::make_unique<Compiler> (name, text));
    return true;
}

bool SourceLibrary::addSourceFile (const std::string& name, const juce::File& file)
{
    if (! file.existsAsFile())
    {
        context.error ("File " + file.getFullPathName() + " do not exists");
        return false;
    }
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
    {
        context.error ("Error: could not open file " + file.getFullPathName());
        return false;
    }
    // The bytes are read as UTF-8 text.
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes);
    return addSource (name, bytes.toString().toStdString());
}

Compiler* SourceLibrary::findSource (const juce::String& name)
{
    auto found = sources.find (name);
    if (found == sources.end())
    {
        context.error ("Could not find file " + name);
        return nullptr;
    }
    auto& compiler = *found->second;
    // Tested first, so finished sources are returned at any nesting depth and never count as a
    // cycle.
    if (compiler.isCompiled())
        return &compiler;
    if (compiler.isCompiling())
    {
        // The source includes itself, directly or through others.
        context.error ("Include cycle: " + name);
        return nullptr;
    }
    // Counts compilations in progress, not includes in total: with 64 sources open, a lookup that
    // would compile a 65th is refused.
    if (compilationDepth >= maxIncludeDepth)
    {
        context.error ("Includes nested deeper than " + juce::String (maxIncludeDepth) + " sources: " + name);
        return nullptr;
    }

    ++compilationDepth;
    const bool compiled = compiler.compile (*this, true);
    --compilationDepth;
    return compiled ? &compiler : nullptr;
}

bool SourceLibrary::setCommonSource (const std::string& name)
{
    // The old choice is dropped before the lookup, so getCommonSource returns null while the new
    // common source compiles.
    commonSource = nullptr;
    commonSource = findSource (juce::String (name));
    return commonSource != nullptr;
}

void SourceLibrary::addTypeNames (const std::vector<std::string>& names)
{
    // emplace leaves a name that is already known untouched, so repeats are harmless.
    for (auto& name : names)
        typeNames.emplace (name, StringGenericToken (GLSLSymbols::typeName, name));
}

Struct& SourceLibrary::getOrCreateStruct (const std::string& name)
{
    // An unknown name gets a default-built Struct. Map nodes do not move, so the reference
    // survives later insertions, until clear.
    return structs[name];
}

Struct* SourceLibrary::findStruct (const std::string& name)
{
    // Searches without operator[], which would add an empty struct and make hasStruct true for the
    // name.
    auto found = structs.find (name);
    return found != structs.end() ? &found->second : nullptr;
}

const Struct* SourceLibrary::findStruct (const std::string& name) const
{
    auto found = structs.find (name);
    return found != structs.end() ? &found->second : nullptr;
}

//==============================================================================
std::vector<std::pair<juce::String, juce::String>> getShaderIncludes (const zek::Class& cls)
{
    static const juce::String prefix ("shaderInclude");
    std::vector<std::pair<juce::String, juce::String>> includes;
    for (auto& attribute : cls.collectAttributeNames (zek::State::Type::string, prefix))
    {
        if (attribute.endsWith ("Origin"))
            continue;
        // "shaderIncludeNoise" loses its 13-character prefix and becomes "Noise.pglsl";
        // "shaderIncludeNoiseOrigin" was skipped above.
        includes.emplace_back (attribute.substring (prefix.length()) + ".pglsl", cls.getStringAttribute (attribute, {}));
    }
    return includes;
}

juce::String getShaderIncludeSource (const zek::Class& cls, const juce::String& fileName)
{
    for (auto& include : getShaderIncludes (cls))
        if (include.first == fileName)
            return include.second;
    // An include with an empty text gives the same result as no include of that name.
    return {};
}

} // namespace pglsl
