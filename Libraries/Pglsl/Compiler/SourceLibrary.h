#pragma once

#include "Pglsl/Compiler/Compiler.h"
#include "Pglsl/Parser/GLSLLexer.h"
#include "Pglsl/Parser/GLSLTerminals.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zek
{
class Class;
class ExecutionContext;
}

namespace pglsl
{

/** The pglsl sources of a program by file name, each compiled on its first lookup and then kept,
    with what every compilation shares: the struct table, the type names learnt so far (a struct
    declared in one source is a type name in every later one), the keyword table and the common
    source merged into every other source. Every message of the compiler goes to the context. One
    thread at a time. */
class SourceLibrary
{
public:
    /** The context is borrowed and must outlive the library. */
    explicit SourceLibrary (zek::ExecutionContext& context);
    ~SourceLibrary();

    SourceLibrary (const SourceLibrary&) = delete;
    SourceLibrary& operator= (const SourceLibrary&) = delete;

    /** Deletes every source (the common source with them), struct and learnt type name. */
    void clear();

    /** Adds the source uncompiled; a name already present keeps its first text (reported, false). */
    bool addSource (const std::string& name, const std::string& text);
    bool addSourceFile (const std::string& name, const juce::File& file);

    /** The source of the name, compiled first when it is not yet; null (reported) when the name is
        unknown, when its compilation fails (a later lookup compiles it again) and when the source
        is being compiled already (an include cycle). */
    Compiler* findSource (const juce::String& name);

    /** Chooses the common source (compiling it); a failure clears the choice. */
    bool setCommonSource (const std::string& name);
    Compiler* getCommonSource() const { return commonSource; }

    void addTypeNames (const std::vector<std::string>& names);

    Struct& getOrCreateStruct (const std::string& name);
    Struct* findStruct (const std::string& name);
    const Struct* findStruct (const std::string& name) const;
    bool hasStruct (const std::string& name) const { return structs.count (name) != 0; }

    zek::ExecutionContext& getExecutionContext() const { return context; }
    TypeNameMap& getTypeNames() { return typeNames; }
    const GLSLTerminals& getTerminals() const { return terminals; }

    /** Sources that include each other deeper than this end with an error. */
    static constexpr int maxIncludeDepth = 64;

private:
    zek::ExecutionContext& context;
    std::map<juce::String, std::unique_ptr<Compiler>> sources;
    Compiler* commonSource = nullptr;
    std::map<std::string, Struct> structs;
    TypeNameMap typeNames;
    GLSLTerminals terminals;
    int compilationDepth = 0;
};

/** The includes a class declares: per string attribute "shaderInclude" + name (not those ending
    with "Origin", which hold where the text came from), the file name name + ".pglsl" and the text. */
std::vector<std::pair<juce::String, juce::String>> getShaderIncludes (const zek::Class& cls);

/** The text of the class's include of that file name, empty when it has none. */
juce::String getShaderIncludeSource (const zek::Class& cls, const juce::String& fileName);

} // namespace pglsl
