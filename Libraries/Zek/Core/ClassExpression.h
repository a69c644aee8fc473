#pragma once

#include "Zek/Core/State.h"

namespace zek
{

class Class;

//==============================================================================
/**
    The interned name of a class: a plain name ("Object"), a template instance with parameters written
    as a State value ("OwnedVector(Layer)", "Map({key=String,value=State})") or a qualified name that
    reads a class-valued attribute of another class ("value:diff").

    Expressions are made only by interning in the class registry and are immutable: equal expressions
    are the same object, so they are compared by identity. They live until the registry drops them.
    Any thread may parse, intern and print expressions.
*/
class ClassExpression
{
public:
    enum class Kind : juce::int32 { none = 0, plain = 1, templateInstance = 2, qualified = 3 };

    /** An expression of kind none; only exists as a default-constructed value. */
    ClassExpression() = default;
    /** Used by the registry's interning tables only. */
    ClassExpression (Kind kind, const juce::String& name, const ClassExpression* qualifier, const StatePtr& parameters);

    Kind getKind() const noexcept                           { return kind; }
    const juce::String& getName() const noexcept            { return name; }
    const ClassExpression* getQualifier() const noexcept    { return qualifier; }
    const StatePtr& getParameters() const noexcept          { return parameters; }

    /** What reading this expression's binary field costs against State::maxNestingDepth: the binary
        reader refuses a State at depth d (0 at the top) whose class (or class-expression value) has a
        depth cost c unless d + c <= maxNestingDepth, and counts the fields of class expressions open
        at once, which must stay at or below maxNestingDepth as well: 1 + the frame cost for a State
        outside any class parameters. The text reader applies the same rule, so that whatever it
        accepts the binary reader reads back. Both are computed once, when the expression is made. */
    int getBinaryDepthCost() const noexcept                 { return binaryDepthCost; }
    int getBinaryFrameCost() const noexcept                 { return binaryFrameCost; }
    /** True for a qualified name, and for a template instance with one anywhere in its parameters. */
    bool containsQualifiedName() const noexcept             { return hasQualifiedName; }

    //==============================================================================
    /** The interned plain expression of a name. */
    static const ClassExpression* fromName (const juce::String& name);
    /** The interned template instance; shares the given State when it creates the expression. Null
        when parameters is empty. */
    static const ClassExpression* templateInstance (const juce::String& name, const StatePtr& parameters);
    /** The same, interning a copy of the given State value. */
    static const ClassExpression* templateInstance (const juce::String& name, const State& parameters);
    /** The template instance with one class parameter (the class's own expression); null for a null class. */
    static const ClassExpression* templateInstanceOf (const juce::String& name, const Class* cls);
    /** The interned qualified expression qualifier:name. */
    static const ClassExpression* qualified (const ClassExpression* qualifier, const juce::String& name);

    /** The same three for names read from outside input: readers may intern only so many new
        expressions (see ClassRegistry::getMaxExpressionsFromInput); past that, one that names no class
        is null with the error text. */
    static const ClassExpression* fromNameRead (const juce::String& name, juce::String& error);
    static const ClassExpression* templateInstanceRead (const juce::String& name, const StatePtr& parameters,
                                                        juce::String& error);
    static const ClassExpression* qualifiedRead (const ClassExpression* qualifier, const juce::String& name,
                                                 juce::String& error);

    /** Parses a whole text (which may come from outside: its names count against the limit on names
        read). On failure returns null with "Empty class expression" or
        "Could not parse class expression: " + text. */
    static const ClassExpression* parse (const juce::String& text, juce::String& error);

    //==============================================================================
    /** "<noclass>", the name, name(parameters short text) or qualifier:name. */
    juce::String toString() const;
    /** Parameters first, then the template name: LayerOwnedVector, StringStateMap. */
    juce::String getIdentifierName() const;

    /** The expression with the template parameters and class attributes of cls put in. */
    const ClassExpression* substitute (Class& cls) const;

    /** The expression brought up to date for classes that have been renamed since older documents were
        written: a template's class parameter is converted first, then the fixed conversions are tried,
        then the table of legacy class names (only once fillLegacyClassNames() has run). A name that
        nothing converts is returned unchanged; null gives null. state, the State the expression is the
        class of, may be null; a few conversions read its variables, and an old "GenerationVertexMask"
        State gains the variable "id" = 1 that its new class needs. */
    static const ClassExpression* applyLegacyNames (const ClassExpression* expression, State* state);

    /** Structural equality; both null counts as equal. */
    static bool equals (const ClassExpression* a, const ClassExpression* b);

    /** True for a name the text syntax can write and read back: not empty, starting with an ASCII
        letter, holding no blank or delimiter (" ,{}():=[]", tab, CR, LF), and not "nil", "void",
        "true" or "false". The binary reader refuses any other name: written as text it would be lost.
        ("True" and "False" name classes, but read as booleans where a value stands.) */
    static bool isValidName (const juce::String& name);
    /** True when no State of the tree carries a class, a uid or a version, nor is a value whose short
        text does not read back as itself (a pointer or reference, a buffer, a class value naming no
        class, an empty list, a NaN or an infinity): the text form of a template instance writes its
        parameters by their short text, so other parameters could not be saved. */
    static bool canBeParameters (const State& parameters);

    //==============================================================================
    /** Reads a class-expression field of the binary syntax. The single 0 byte, and a template instance
        whose parameters field is empty, give no expression (null) and succeed; a qualified name
        without qualifier is an error. */
    static bool readBinary (juce::InputStream& stream, const ClassExpression*& result, juce::String& error);
    /** Reads at a given nesting depth (parameters are nested States). */
    static bool readBinary (juce::InputStream& stream, const ClassExpression*& result, juce::String& error, int depth);
    /** Writes a class-expression field (a single 0 byte for null). Qualified chains of any length are
        written without recursion. False when a write fails or a name is not well-formed UTF-8. */
    static bool writeBinary (const ClassExpression* expression, juce::OutputStream& stream);

private:
    Kind kind = Kind::none;
    juce::String name;
    const ClassExpression* qualifier = nullptr;
    StatePtr parameters;
    int binaryDepthCost = 0, binaryFrameCost = 0;
    bool hasQualifiedName = false;
};

} // namespace zek
