#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pglsl
{

class Struct;
class ShaderStructValue;

/** One named member value of a shader program: a boolean, an integer, a real, a struct value or a
    list of struct values (elements may be null). Owns its payload. */
class ShaderValue
{
public:
    enum Kind : std::int32_t { boolean = 0, integer = 1, real = 2, structValue = 3, structList = 4 };

    ShaderValue (bool value, std::string name);
    ShaderValue (std::int32_t value, std::string name);
    ShaderValue (double value, std::string name);
    ShaderValue (std::unique_ptr<ShaderStructValue> value, std::string name);
    ShaderValue (std::vector<std::unique_ptr<ShaderStructValue>> list, std::string name);
    ~ShaderValue();

    ShaderValue (const ShaderValue&) = delete;
    ShaderValue& operator= (const ShaderValue&) = delete;

    /** "true", 3, 0.500000000, a struct value's text, or "[A, null]" for a list. */
    std::string toString() const;
    bool operator== (const ShaderValue& other) const;

    Kind kind;
    std::string name;
    bool booleanValue = false;
    std::int32_t integerValue = 0;
    double realValue = 0.0;
    std::unique_ptr<ShaderStructValue> structPayload;
    std::vector<std::unique_ptr<ShaderStructValue>> listPayload;
};

/** A value of one struct: the struct (borrowed), custom source code merged into it, and its member
    values in the order added (a name may occur twice). */
class ShaderStructValue
{
public:
    explicit ShaderStructValue (Struct* type);
    ~ShaderStructValue();

    ShaderStructValue (const ShaderStructValue&) = delete;
    ShaderStructValue& operator= (const ShaderStructValue&) = delete;

    void addBoolean (const std::string& name, bool value);
    void addInteger (const std::string& name, std::int32_t value);
    void addReal (const std::string& name, double value);
    void addStruct (const std::string& name, std::unique_ptr<ShaderStructValue> value);
    void addStructList (const std::string& name, std::vector<std::unique_ptr<ShaderStructValue>> list);
    void addValue (std::unique_ptr<ShaderValue> value);

    /** Empties the custom code and deletes every value. */
    void clear();

    /** The first value of the name, -1 when none. */
    int findValue (const std::string& name) const;
    std::size_t getNumValues() const { return values.size(); }
    std::string getValueText (std::size_t index) const { return values[index]->toString(); }

    /** "Blur<radius = 3, amount = 0.500000000> [120 bytes source code]"; the struct's name alone
        without values or code. */
    std::string toString() const;

    /** Same struct, code and values (reals by value, so a NaN equals nothing). */
    bool operator== (const ShaderStructValue& other) const;
    bool operator!= (const ShaderStructValue& other) const { return ! operator== (other); }
    /** By struct address, code, then the addresses of the value objects: equal contents still
        order apart. */
    bool operator< (const ShaderStructValue& other) const;

    Struct* type;
    std::string customCode;
    std::vector<std::unique_ptr<ShaderValue>> values;
};

/** What one shader program is made of: the root struct value (owned), whether a geometry stage
    follows the vertex stage, the globals struct (borrowed, may be null) and whether functions are
    constant-folded. */
class ShaderSignature
{
public:
    ShaderSignature (std::unique_ptr<ShaderStructValue> root, bool geometry, Struct* globals, bool constantFolding);

    /** The root's text, then " (=>vargs)" with a geometry stage. */
    std::string toString() const;

    /** The globals struct is not compared. */
    bool operator== (const ShaderSignature& other) const;
    bool operator< (const ShaderSignature& other) const;

    std::unique_ptr<ShaderStructValue> root;
    bool geometry;
    Struct* globals;
    bool constantFolding;
};

} // namespace pglsl
