#pragma once

#include "Zek/Core/StateBuffer.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

namespace zek
{

class Class;
class ClassExpression;
class ExecutionContext;
class State;

//==============================================================================
/**
    The shared, reference-counted handle through which States are held and nested.
    Copying the handle shares the State; a default-constructed handle holds nothing.
    The count is atomic: handles may be held and released from several threads.
*/
class StatePtr
{
public:
    StatePtr() noexcept = default;
    StatePtr (std::nullptr_t) noexcept {}
    /** Takes a reference on state (which may be null). */
    StatePtr (State* state) noexcept;
    StatePtr (const StatePtr& other) noexcept;
    StatePtr (StatePtr&& other) noexcept : state (other.state)  { other.state = nullptr; }
    StatePtr& operator= (const StatePtr& other) noexcept;
    StatePtr& operator= (StatePtr&& other) noexcept;
    ~StatePtr()                          { if (state != nullptr) release(); }

    State* get() const noexcept          { return state; }
    State* operator->() const noexcept   { return state; }
    State& operator*() const noexcept    { return *state; }
    explicit operator bool() const noexcept { return state != nullptr; }
    bool operator== (const StatePtr& o) const noexcept { return state == o.state; }
    bool operator!= (const StatePtr& o) const noexcept { return state != o.state; }

    /** Forgets the State (releasing it). */
    void reset() noexcept                { *this = StatePtr(); }

private:
    // The readers hand over the first handle of a State they made without counting it twice.
    friend class StateBuilder;

    State* state = nullptr;

    /** Lets go of the State held (not null), destroying it with its last handle. */
    void release() noexcept;
};

//==============================================================================
/** One entry of a variables State: a name (may be empty) and a shared value (may be null, read as void). */
struct StateVariable
{
    juce::String name;
    StatePtr value;
};

class StateArena;

/**
    The entries of a variables State, in one block that holds the count, the room and the entries
    (a list without entries holds no block). A list that a reader made may sit in the reader's arena;
    growing moves it to the heap. Iterators are pointers, valid until the list changes size.
*/
class StateVariableList
{
public:
    using iterator = StateVariable*;
    using const_iterator = const StateVariable*;

    StateVariableList() noexcept = default;
    ~StateVariableList();
    StateVariableList (const StateVariableList&) = delete;
    StateVariableList& operator= (const StateVariableList& other);

    size_t size() const noexcept                { return block != nullptr ? block->size : 0; }
    bool empty() const noexcept                 { return size() == 0; }
    iterator begin() noexcept                   { return block != nullptr ? block->entries() : nullptr; }
    iterator end() noexcept                     { return begin() + size(); }
    const_iterator begin() const noexcept       { return block != nullptr ? block->entries() : nullptr; }
    const_iterator end() const noexcept         { return begin() + size(); }
    StateVariable& operator[] (size_t i) noexcept               { return begin()[i]; }
    const StateVariable& operator[] (size_t i) const noexcept   { return begin()[i]; }
    StateVariable& back() noexcept              { return begin()[size() - 1]; }

    void reserve (size_t n);
    void push_back (StateVariable&& entry);
    void push_back (const StateVariable& entry)                 { push_back (StateVariable (entry)); }
    /** Appends an entry made from a name and a value. */
    StateVariable& emplace_back (const juce::String& name, StatePtr&& value)
    {
        if (block == nullptr || block->size == block->capacity)
            grow();

        auto* entry = new (block->entries() + block->size) StateVariable { name, std::move (value) };
        ++block->size;
        return *entry;
    }
    void insert (iterator position, StateVariable&& entry);
    void erase (iterator position)                              { erase (position, position + 1); }
    void erase (iterator first, iterator last);
    void pop_back()                                             { erase (end() - 1); }
    void clear() noexcept;

private:
    friend class StateBuilder;

    struct Block
    {
        juce::uint32 size, capacity;
        /** The arena that holds the block, or null for the heap. */
        StateArena* arena;

        StateVariable* entries() noexcept    { return reinterpret_cast<StateVariable*> (this + 1); }
    };

    Block* block = nullptr;

    /** Moves the entries to a heap block with room for capacity entries, leaving a gap of one entry
        at gapIndex when it is not negative. */
    void moveTo (size_t capacity, long gapIndex = -1);
    static void freeBlock (Block* b) noexcept;
    /** Makes room for one more entry (twice the entries, at least four). */
    void grow();
};

/** A file that does not exist yet, "_temp_" + random hex + "." + name in folder (or JUCE's temporary
    folder when folder is empty). */
juce::File createTemporaryFileFor (const juce::String& targetFileName, const juce::File& folder);

template <typename... Args>
StatePtr makeState (Args&&... args);

//==============================================================================
/**
    A node of the State value tree: one typed value with a small header (an optional class
    expression, a uid, a version and a change count).

    States are plain data: no virtual functions, no locks; a tree is built and changed by one
    thread at a time. Nested States (owned children and variable values) are shared through
    StatePtr, so a shallow copy shares its children.

    A null child or a null variable value is read as void everywhere.
*/
class State
{
public:
    enum class Type : juce::int32
    {
        voidType = 0, boolean = 1, integer = 2, real = 3, string = 4, weakPointer = 5,
        ownedPointer = 6, variables = 7, classExpression = 8, nativePointer = 9, buffer = 10
    };

    /** One entry of a variables State: a name (may be empty) and a shared value (may be null, read as void). */
    using Variable = StateVariable;

    //==============================================================================
    State() noexcept {}
    explicit State (bool b);
    explicit State (juce::int64 i);
    explicit State (int i) : State ((juce::int64) i) {}
    explicit State (double x);
    explicit State (const juce::String& text);
    explicit State (const char* text);
    explicit State (const ClassExpression* expression);
    /** A native pointer (only meaningful inside this process). */
    explicit State (void* pointer);
    /** A weak-pointer State to the given uid. */
    static State weakPointerTo (juce::uint64 uid);

    /** Runs copyTo (*this): a shallow copy. */
    State (const State& other);
    State& operator= (const State& other);
    ~State();

    //==============================================================================
    Type getType() const noexcept                      { return type; }
    static juce::String getTypeName (Type t);
    bool isVoid() const noexcept                       { return type == Type::voidType; }

    void setType (Type newType)                        { if (newType != type) changeType (newType); }
    void setVoid()                                     { setType (Type::voidType); }
    void setBoolean (bool b)                           { setType (Type::boolean); value.bits = 0; value.boolean = b; }
    void setInteger (juce::int64 i)                    { setType (Type::integer); value.integer = i; }
    void setReal (double x)                            { setType (Type::real); value.real = x; }
    void setString (const juce::String& text)          { if (type == Type::string && ! holdsTextInArena()) value.string = text; else replaceWithString (text); }
    void setWeakPointer (juce::uint64 targetUid)       { setType (Type::weakPointer); value.uid = targetUid; }
    void setNativePointer (void* p)                    { setType (Type::nativePointer); value.pointer = p; }
    void setOwnedState (const StatePtr& child);
    void setClassExpressionValue (const ClassExpression* expression);
    void setClassExpressionValue (Class& cls);
    void setBuffer (const StateBuffer& buffer);
    void setBuffer (juce::uint64 size, const void* data, bool copy);

    /** Typed getters: the caller checks the type first; no conversion is made. */
    bool getBoolean() const noexcept                { return type == Type::boolean ? value.boolean : value.bits != 0; }
    juce::int64 getInteger() const noexcept         { return (juce::int64) value.bits; }
    double getReal() const noexcept                 { double x; std::memcpy (&x, &value.bits, sizeof (x)); return x; }
    /** The text of a string State; an empty text for any other type. */
    juce::String getString() const                  { return type != Type::string ? juce::String() : holdsTextInArena() ? makeTextFromArena() : value.string; }
    /** The text of a string State as UTF-8 ending in a 0 byte (an empty text for any other type),
        valid until the State changes: for writers, which need the bytes and not a juce::String. */
    const char* getStringUTF8() const noexcept      { return type != Type::string ? "" : holdsTextInArena() ? value.arenaText : value.string.getCharPointer().getAddress(); }
    juce::uint64 getWeakPointer() const noexcept    { return value.bits; }
    void* getNativePointer() const noexcept         { return type == Type::nativePointer ? value.pointer : nullptr; }
    const ClassExpression* getClassExpressionValue() const noexcept   { return type == Type::classExpression ? value.expression : nullptr; }
    /** The buffer of a buffer State, else null. */
    StateBuffer* getBuffer() const noexcept         { return type == Type::buffer ? value.buffer : nullptr; }
    /** The child of an owned-pointer State (may be empty), else an empty handle. */
    StatePtr getOwnedState() const;
    /** The same without taking a reference: null when there is no child. */
    State* getOwnedStatePointer() const noexcept    { return type == Type::ownedPointer ? value.owned.get() : nullptr; }

    /** True when the type is expected; otherwise writes "Wrong type: expected X, found Y (in short text)". */
    bool checkType (Type expected, juce::String& errorText) const;

    //==============================================================================
    // Variables. A State that is not a variables State reads as an empty list.
    int getNumVariables() const noexcept    { return type == Type::variables ? (int) value.variables.size() : 0; }
    /** The getNumVariables() entries in place (null when there are none), for walks over a whole
        tree that need neither the bound checks of the accessors below nor a call per entry. Valid
        until the list changes. */
    const StateVariable* getVariableEntries() const noexcept   { return type == Type::variables ? value.variables.begin() : nullptr; }
    const juce::String& getVariableName (int index) const;
    const StatePtr& getVariableValue (int index) const;
    State* getVariableValuePointer (int index) const;
    int indexOfVariable (const juce::String& name) const;
    StatePtr findVariableValue (const juce::String& name) const;
    State* findVariableValuePointer (const juce::String& name) const;
    void addVariable (const juce::String& name, const StatePtr& value, bool atFront = false);
    void addUnnamedVariable (const StatePtr& value, bool atFront = false);
    void setVariableValue (int index, const StatePtr& value);
    void setVariableName (int index, const juce::String& name);
    void removeVariable (int index);
    StatePtr takeVariable (const juce::String& name);
    /** Removes the void entries; a State left without entries becomes void. */
    void removeVoidVariables();
    void reserveVariables (int n);

    //==============================================================================
    // Header.
    const ClassExpression* getClassExpression() const noexcept   { return classExpression; }
    void setClassExpression (const ClassExpression* expression);
    /** Sets the class expression to the class's own expression and caches the class. */
    void setClass (Class& cls);
    /** The class resolved from the class expression (cached); null with an error when there is none. */
    Class* getClass (juce::String* errorText = nullptr);
    /** The class expression brought up to date for renamed classes (filling the table of legacy class
        names on first use); null when there is none. Not const: a few conversions complete the State
        with a variable that its new class needs (see ClassExpression::applyLegacyNames). */
    const ClassExpression* getUpToDateClassExpression();
    /** The class of getUpToDateClassExpression(), resolved through the registry; null when there is none. */
    Class* getClassWithLegacyNames (juce::String* errorText = nullptr);
    /** The class named by a class-expression value (cached), or null. With applyLegacyNames the value is
        brought up to date first, by the table only once it has been filled elsewhere. */
    Class* getClassValue (bool applyLegacyNames = true);
    /** The classes named by a class-expression State, or by the class-expression entries of a variables State. */
    std::vector<Class*> getClassValues();

    juce::uint64 uid = 0;

    /** The version of the State's class that wrote it (0 when none was written). */
    juce::int64 getVersion() const noexcept             { return rare != nullptr ? rare->version : 0; }
    void setVersion (juce::int64 newVersion)            { if (rare != nullptr || newVersion != 0) rareFields().version = newVersion; }
    /** The change count of the object the State was taken from, or -1 when it was not recorded. */
    juce::int64 getNumChanges() const noexcept          { return rare != nullptr ? rare->numChanges : -1; }
    void setNumChanges (juce::int64 newNumChanges)      { if (rare != nullptr || newNumChanges != -1) rareFields().numChanges = newNumChanges; }
    /** Where the State came from (a document name), usually empty; not compared, hashed or written. */
    const juce::String& getDescription() const noexcept { return rare != nullptr ? rare->description : getEmptyText(); }
    void setDescription (const juce::String& text)      { if (rare != nullptr || text.isNotEmpty()) rareFields().description = text; }

    //==============================================================================
    /** Makes target a shallow copy of this State (children shared, texts and buffers copied). */
    void copyTo (State& target) const;
    /** Deep equality; numChanges and description are not compared. */
    bool equals (const State& other) const;
    juce::uint64 hash() const;
    juce::uint64 hashInto (juce::uint64 seed, const State* excluded = nullptr) const;
    /** Clears the uid of this State and of every State below it (weak-pointer values stay). */
    void clearUids();
    /** Clones the tree with every uid XORed with key, and references inside the tree remapped. */
    static StatePtr cloneWithUidKey (const State& state, juce::uint64 key);

    //==============================================================================
    /** One-line text of the value only (no class prefix, uid or version), down to depth levels. */
    juce::String toShortString (juce::uint64 depth) const;
    /** toShortString with every level. */
    juce::String toString() const;
    /** The pretty form (with its final line feed); buffer bytes are dropped. */
    juce::String toText() const;
    /** Writes the pretty form and one line feed to textStream, buffer bytes to sideStream. */
    bool writeToTextStreams (juce::OutputStream& textStream, juce::OutputStream& sideStream) const;

    //==============================================================================
    /** Reads a State file and its ".bin" sibling; null after an error reported to context. When a save
        of the file was cut between moving its new sibling and its new text into place, the previous
        save is read whole from the backups it kept ("_temp_old." + name, and + ".bin"). Any thread;
        in this process it waits while a save of the same file moves its files. */
    static std::unique_ptr<State> readFromFile (ExecutionContext& context, const juce::File& file);
    /** Saves safely: both files are written in full beside the target (or in temporaryFolder when it is
        on the target's file system) and then renamed over the old ones, so a failure leaves the
        previous files whole; until the new text is in place the previous files are also kept under
        backup names. A save first puts back the previous files a cut save of the same file left in
        its backups, and removes the backups and temporary files such saves left. Saves of one file
        run one at a time in this process. False after an error reported to context. */
    bool writeToFile (ExecutionContext& context, const juce::File& file, const juce::File& temporaryFolder = {}) const;

    //==============================================================================
    /** Parses a State text. On failure returns an empty handle and reports two errors to context: the
        located parse error and "Could not parse value ...". */
    static StatePtr readFromText (ExecutionContext& context, const juce::String& text, const juce::String& streamName);
    /** Reads a whole text stream (buffer values take their bytes from sideStream, which may be null);
        null on failure, with the located error reported. */
    static std::unique_ptr<State> readFromTextStreams (ExecutionContext& context, juce::InputStream& textStream,
                                                       juce::InputStream* sideStream, const juce::String& streamName);
    static std::unique_ptr<State> readFromTextStream (ExecutionContext& context, juce::InputStream& textStream,
                                                      const juce::String& streamName);

    //==============================================================================
    /** Writes this State in the binary syntax (header bits, class expression, optional uid, version and
        change count, then the value). The bytes are gathered in memory and handed to the stream in large
        blocks. False when a write fails, and for a State that the format cannot carry: a text that is
        not well-formed UTF-8 (it could not be read back), more variables or buffer bytes than a 32-bit
        count holds. The reader refuses trees nested deeper than maxNestingDepth. */
    bool writeBinary (juce::OutputStream& stream) const;
    /** Writes a nested State field: a presence byte, then the State when present. */
    static bool writeNestedBinary (const State* state, juce::OutputStream& stream);
    /** Reads one State from the binary syntax. Returns an empty handle with the message in error on
        failure. Never trusts a count: truncated, negative or oversized fields are errors, and nothing is
        allocated beyond the bytes that actually arrive. A native pointer read from a stream is a
        native-pointer State holding null: an address from a stream is never trusted. */
    static StatePtr readBinary (juce::InputStream& stream, juce::String& error);
    /** Reads a nested State field (a presence byte, then the State). True on success: result is null
        for the single 0 byte, else the State read. Reading from a juce::MemoryInputStream takes the
        bytes straight from its memory. */
    static bool readNestedBinary (juce::InputStream& stream, StatePtr& result, juce::String& error);
    /** The same at a given nesting depth (the depth of the State to read, 0 at the top); fails when the
        depth exceeds maxNestingDepth. */
    static bool readNestedBinary (juce::InputStream& stream, StatePtr& result, juce::String& error, int depth);

    /** Nesting deeper than this is an error in every reader. */
    static constexpr int maxNestingDepth = 512;

    //==============================================================================
    // The count of handles, which StatePtr keeps: nothing else has a use for these.
    /** Counts one more handle. */
    void incReferenceCount() noexcept;
    /** Counts one handle of state (not null) less, and destroys the State with its last handle. */
    static void decReferenceCount (State* state) noexcept;

private:
    // The readers' one way into the value and the header (StateBuilder.h).
    friend class StateBuilder;

    /** The header fields that most States leave at their defaults: they live in a record of their own,
        made when one of them is first set, which keeps every node at 48 bytes (hundreds of thousands
        of them in a read document). */
    struct RareFields
    {
        juce::int64 version = 0;
        juce::int64 numChanges = -1;
        juce::String description;
    };

    std::unique_ptr<RareFields> rare;
    const ClassExpression* classExpression = nullptr;
    // The type and the count share one 8-byte slot.
    Type type = Type::voidType;
    // The count of handles, with inArenaBit for a State that sits in a reader's arena and
    // textInArenaBit for a string State whose text sits there too (arenaText below).
    std::atomic<int> referenceCount { 0 };
    // For a class-expression value, the class that the value names; otherwise the class of the header
    // (which a class-expression State resolves each time): one slot keeps the node small.
    Class* cachedClass = nullptr;

    // Texts and owned children live in the slot itself (each one pointer wide): no holder on the heap.
    // setType constructs them in place and freeValue destroys them.
    union Value
    {
        Value() noexcept : bits (0) {}
        ~Value() {}

        bool boolean;
        juce::int64 integer;
        double real;
        juce::String string;
        // The text of a string State that a reader made in its arena: UTF-8 ending in a 0 byte, in
        // the State's own arena, so that it lives as long as the State does (see textInArenaBit).
        const char* arenaText;
        juce::uint64 uid;
        StatePtr owned;
        StateVariableList variables;
        const ClassExpression* expression;
        void* pointer;
        StateBuffer* buffer;
        juce::uint64 bits;      // the whole slot, for reads across types
    } value {};

    static const juce::String& getEmptyText() noexcept;
    /** The record of the rare header fields, made with their defaults when there is none. */
    RareFields& rareFields();
    void freeValue() noexcept;
    /** setType for a type other than the current one: frees the old value and makes the new one. */
    void changeType (Type newType);

    static constexpr int inArenaBit = 1 << 30, textInArenaBit = 1 << 29, countMask = textInArenaBit - 1;

    bool holdsTextInArena() const noexcept     { return (referenceCount.load (std::memory_order_relaxed) & textInArenaBit) != 0; }
    /** getString of a State whose text sits in an arena. */
    juce::String makeTextFromArena() const;
    /** setString when the State does not hold a juce::String already. */
    void replaceWithString (const juce::String& text);
    /** Deletes a State that its last handle has let go of, wherever it sits. */
    static void destroy (State* state) noexcept;

    /** A void State whose count starts at countBits (the readers' memory makes its States held). */
    struct CountedTag {};
    State (int countBits, CountedTag) noexcept : referenceCount (countBits) {}
};

/** Makes a new State on the heap and returns its handle. */
template <typename... Args>
StatePtr makeState (Args&&... args)     { return StatePtr (new State (std::forward<Args> (args)...)); }

//==============================================================================
/**
    Clones State trees with new uids: every uid of the cloned trees, and every weak pointer to one of
    them, is XORed with the key; references to objects outside the trees are kept. Trees cloned through
    one remapper have their references to each other remapped consistently.
*/
class StateUidRemapper
{
public:
    explicit StateUidRemapper (juce::uint64 key) noexcept : key (key) {}

    void collectUids (const State& state);
    juce::uint64 remapUid (juce::uint64 uid) const noexcept;
    StatePtr cloneState (const State& state) const;
    /** collectUids then cloneState. */
    StatePtr cloneWithNewUids (const State& state);

    juce::uint64 getKey() const noexcept    { return key; }

private:
    juce::uint64 key;
    std::unordered_set<juce::uint64> collected;
};

} // namespace zek
