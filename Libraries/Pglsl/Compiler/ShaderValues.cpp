// Shader values: the tree of struct values that describes one shader program, with its text form,
// equality and ordering.

#include "Pglsl/Compiler/ShaderValues.h"

#include "Pglsl/Compiler/Compiler.h"

#include <functional>
#include <iomanip>
#include <sstream>

namespace pglsl
{

// Builds a tree in which a ShaderSignature owns the root struct value, a struct value owns its
// named values, and a named value may own further struct values. The constructor chosen fixes a
// value's kind, and toString and operator== switch on that kind to pick the one payload that
// counts. Both walk the tree by calling each other across the two value classes until they reach
// plain scalars. Equality looks at contents, while the ordering of struct values ends in object
// addresses.
ShaderValue::ShaderValue (bool value, std::string n) : kind (boolean), name (std::move (n)), booleanValue (value) {}
ShaderValue::ShaderValue (std::int32_t value, std::string n) : kind (integer), name (std::move (n)), integerValue (value) {}
ShaderValue::ShaderValue (double value, std::string n) : kind (real), name (std::move (n)), realValue (value) {}
ShaderValue::ShaderValue (std::unique_ptr<ShaderStructValue> value, std::string n)
    : kind (structValue), name (std::move (n)), structPayload (std::move (value)) {}
ShaderValue::ShaderValue (std::vector<std::unique_ptr<ShaderStructValue>> list, std::string n)
    : kind (structList), name (std::move (n)), listPayload (std::move (list)) {}
// Defined here because ShaderStructValue is only forward-declared where the class is declared, and
// unique_ptr needs the complete type to delete its object.
ShaderValue::~ShaderValue() = default;

std::string ShaderValue::toString() const
{
    std::ostringstream text;
    switch (kind)
    {
        case boolean: return booleanValue ? "true" : "false";
        case integer: text << integerValue; return text.str();
        // Fixed notation never writes an exponent: 1e-7 gives 0.000000100. Digits past the ninth
        // decimal are rounded away, so 1e-10 and 0 share a text although operator== tells them
        // apart.
        case real: text << std::fixed << std::setprecision (9) << realValue; return text.str();
        case structValue: return structPayload != nullptr ? structPayload->toString() : "null";
        case structList:
            text << "[";
            for (std::size_t i = 0; i < listPayload.size(); ++i)
                text << (i > 0 ? ", " : "") << (listPayload[i] != nullptr ? listPayload[i]->toString() : "null");
            text << "]";
            return text.str();
        default: return "<wrong type>";
    }
}

bool ShaderValue::operator== (const ShaderValue& other) const
{
    if (name != other.name || kind != other.kind)
        return false;
    switch (kind)
    {
        case boolean: return booleanValue == other.booleanValue;
        case integer: return integerValue == other.integerValue;
        case real: return realValue == other.realValue;
        case structValue:
            // Two null payloads are equal, a null and a struct are not; only when both exist does
            // the comparison descend into them.
            return structPayload == nullptr ? other.structPayload == nullptr
                                            : other.structPayload != nullptr && *structPayload == *other.structPayload;
        case structList:
            if (listPayload.size() != other.listPayload.size())
                return false;
            for (std::size_t i = 0; i < listPayload.size(); ++i)
            {
                const auto* a = listPayload[i].get();
                const auto* b = other.listPayload[i].get();
                // Elements are compared by position, so [A, null] differs from [null, A]. The
                // first test settles the case of a single null, which leaves both pointers valid
                // for the dereference.
                if ((a == nullptr) != (b == nullptr) || (a != nullptr && *a != *b))
                    return false;
            }
            return true;
        default: return false;
    }
}

//==============================================================================
ShaderStructValue::ShaderStructValue (Struct* t) : type (t) {}
ShaderStructValue::~ShaderStructValue() = default;

// The pointer must not be null: findValue, toString and operator== dereference each entry
// unchecked. A missing struct is instead a ShaderValue whose payload is null, as addStruct makes
// from a null argument.
void ShaderStructValue::addValue (std::unique_ptr<ShaderValue> value) { values.push_back (std::move (value)); }
// The static type of v selects the ShaderValue constructor and with it the kind, which is why the
// typed add methods pass their argument on unconverted.
void ShaderStructValue::addBoolean (const std::string& n, bool v) { addValue (std::make_unique<ShaderValue> (v, n)); }
void ShaderStructValue::addInteger (const std::string& n, std::int32_t v) { addValue (std::make_unique<ShaderValue> (v, n)); }
void ShaderStructValue::addReal (const std::string& n, double v) { addValue (std::make_unique<ShaderValue> (v, n)); }

void ShaderStructValue::addStruct (const std::string& n, std::unique_ptr<ShaderStructValue> v)
{
    addValue (std::make_unique<ShaderValue> (std::move (v), n));
}

void ShaderStructValue::addStructList (const std::string& n, std::vector<std::unique_ptr<ShaderStructValue>> list)
{
    addValue (std::make_unique<ShaderValue> (std::move (list), n));
}

// The struct type stays, so the object can be filled again as a value of the same struct.
void ShaderStructValue::clear()
{
    customCode.clear();
    values.clear();
}

int ShaderStructValue::findValue (const std::string& n) const
{
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i]->name == n)
            return static_cast<int> (i);
    return -1;
}

std::string ShaderStructValue::toString() const
{
    std::string text = type != nullptr ? type->name : std::string();
    if (! values.empty())
    {
        text += "<";
        for (std::size_t i = 0; i < values.size(); ++i)
            text += (i > 0 ? ", " : "") + values[i]->name + " = " + values[i]->toString();
        text += ">";
    }
    // Only the size of the code is shown, so two values with different code of equal length can
    // have the same text.
    if (! customCode.empty())
        text += " [" + std::to_string (customCode.size()) + " bytes source code]";
    return text;
}

bool ShaderStructValue::operator== (const ShaderStructValue& other) const
{
    if (type != other.type || customCode != other.customCode || values.size() != other.values.size())
        return false;
    // Order matters: <a = 1, b = 2> does not equal <b = 2, a = 1>. The sizes were matched above,
    // so the index is valid in both lists.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (! (*values[i] == *other.values[i]))
            return false;
    return true;
}

bool ShaderStructValue::operator< (const ShaderStructValue& other) const
{
    // The built-in < gives no guaranteed order for pointers to unrelated objects; std::less does.
    std::less<const void*> before;
    if (type != other.type)
        return before (type, other.type);
    if (customCode != other.customCode)
        return customCode < other.customCode;
    // Each value object has one owner, so two distinct struct values share no address and the
    // first pair decides. An empty list orders before a filled one.
    return std::lexicographical_compare (values.begin(), values.end(), other.values.begin(), other.values.end(),
                                         [&before] (const auto& a, const auto& b) { return before (a.get(), b.get()); });
}

//==============================================================================
ShaderSignature::ShaderSignature (std::unique_ptr<ShaderStructValue> r, bool g, Struct* s, bool folding)
    : root (std::move (r)), geometry (g), globals (s), constantFolding (folding)
{
}

std::string ShaderSignature::toString() const
{
    return (root != nullptr ? root->toString() : std::string()) + (geometry ? " (=>vargs)" : "");
}

bool ShaderSignature::operator== (const ShaderSignature& other) const
{
    if (geometry != other.geometry || constantFolding != other.constantFolding)
        return false;
    // With at least one root null, the pointer comparison is true only when both are.
    if (root == nullptr || other.root == nullptr)
        return root == other.root;
    return *root == *other.root;
}

bool ShaderSignature::operator< (const ShaderSignature& other) const
{
    // False orders before true: without a geometry stage this returns true, with one false.
    // Constant folding is ranked the same way below, and the roots decide last.
    if (geometry != other.geometry)
        return ! geometry;
    if (constantFolding != other.constantFolding)
        return ! constantFolding;
    // Two null roots give false both ways, as a strict ordering requires; a single null root comes
    // first.
    if (root == nullptr || other.root == nullptr)
        return root == nullptr && other.root != nullptr;
    return *root < *other.root;
}

} // namespace pglsl
