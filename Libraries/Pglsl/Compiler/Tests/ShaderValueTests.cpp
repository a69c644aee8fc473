/*
 * Builds small trees of shader values and checks how they print, compare, order and clear. The
 * fixture compiles two structs, and the values refer to them while holding named members, nested
 * values and custom code. Signatures wrap such a value with flags and globals, and are checked for
 * which of these take part in printing and comparison.
 */
#include "Pglsl/Compiler/ShaderValues.h"
#include "CompilerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pglsl
{
namespace
{

struct ValueFixture : test::LibraryFixture
{
    ValueFixture()
    {
        compile ("Values.pglsl", "struct Blur { int radius; float amount; };\nstruct A { float a; };\n");
        blur = library.findStruct ("Blur");
        a = library.findStruct ("A");
    }

    // Each call returns a separate object, so two results have equal contents but different
    // addresses.
    std::unique_ptr<ShaderStructValue> makeBlur (double amount = 0.5)
    {
        auto value = std::make_unique<ShaderStructValue> (blur);
        value->addInteger ("radius", 3);
        value->addReal ("amount", amount);
        return value;
    }

    Struct* blur = nullptr;
    Struct* a = nullptr;
};

TEST (CompilerShaderValues, TextsNameTheStructItsValuesAndItsCode)
{
    ValueFixture f;
    auto blur = f.makeBlur();
    EXPECT_EQ (blur->toString(), "Blur<radius = 3, amount = 0.500000000>");
    EXPECT_EQ (ShaderStructValue (f.blur).toString(), "Blur");

    // Custom code shows as its size only, which keeps the text short however long the code is.
    blur->customCode = std::string (120, 'x');
    EXPECT_EQ (blur->toString(), "Blur<radius = 3, amount = 0.500000000> [120 bytes source code]");

    std::vector<std::unique_ptr<ShaderStructValue>> list;
    list.push_back (std::make_unique<ShaderStructValue> (f.a));
    list.push_back (nullptr);
    ShaderStructValue holder (f.a);
    holder.addStructList ("items", std::move (list));
    holder.addStructList ("none", {});
    holder.addBoolean ("on", true);
    holder.addStruct ("inner", f.makeBlur (-1.25));
    EXPECT_EQ (holder.toString(), "A<items = [A, null], none = [], on = true, inner = Blur<radius = 3, amount = -1.250000000>>");

    ShaderSignature signature (f.makeBlur(), true, nullptr, false);
    EXPECT_EQ (signature.toString(), "Blur<radius = 3, amount = 0.500000000> (=>vargs)");
    // The last flag leaves no trace in the text, although it does separate signatures in
    // comparisons; the text alone cannot identify one.
    EXPECT_EQ (ShaderSignature (f.makeBlur(), false, nullptr, true).toString(), "Blur<radius = 3, amount = 0.500000000>");
}

TEST (CompilerShaderValues, EqualContentsCompareEqualYetOrderApartByIdentity)
{
    ValueFixture f;
    auto first = f.makeBlur(), second = f.makeBlur();
    EXPECT_TRUE (*first == *second);
    // Exactly one direction holds, so an ordered container keeps both values although they compare
    // equal. Finding an equal value needs ==, not the order.
    EXPECT_NE (*first < *second, *second < *first) << "the value objects' addresses tell them apart";
    EXPECT_FALSE (*first < *first);

    EXPECT_FALSE (*first == *f.makeBlur (0.25));
    auto nan = f.makeBlur (std::nan (""));
    // NaN differs from itself, so a value holding one never equals even the same object.
    EXPECT_FALSE (*nan == *nan);
    auto coded = f.makeBlur();
    coded->customCode = "float k;";
    EXPECT_FALSE (*first == *coded);

    auto listOf = [&f] (bool withNull)
    {
        auto holder = std::make_unique<ShaderStructValue> (f.a);
        std::vector<std::unique_ptr<ShaderStructValue>> list;
        list.push_back (withNull ? nullptr : std::make_unique<ShaderStructValue> (f.a));
        holder->addStructList ("items", std::move (list));
        return holder;
    };
    EXPECT_TRUE (*listOf (true) == *listOf (true));
    EXPECT_FALSE (*listOf (true) == *listOf (false));

    ShaderSignature plain (f.makeBlur(), false, f.a, false), other (f.makeBlur(), false, nullptr, false);
    ShaderSignature geometry (f.makeBlur(), true, nullptr, false), folded (f.makeBlur(), false, nullptr, true);
    EXPECT_TRUE (plain == other) << "globals are not compared";
    EXPECT_FALSE (plain == geometry);
    EXPECT_FALSE (plain == folded);
    // Each signature owns a Blur at an unpredictable address, so these orders hold because the
    // flags decide first, geometry before folding.
    EXPECT_TRUE (plain < geometry);
    EXPECT_TRUE (folded < geometry);
    EXPECT_TRUE (plain < folded);
}

// Both entries named n are kept, and a search by name finds the first, at index 0; an absent name
// gives -1. clear() also drops the custom code, but the value still knows its struct.
TEST (CompilerShaderValues, NamesMayRepeatAndClearEmptiesEverything)
{
    ValueFixture f;
    ShaderStructValue value (f.a);
    value.addInteger ("n", 1);
    value.addInteger ("n", 2);
    EXPECT_EQ (value.getNumValues(), 2u);
    EXPECT_EQ (value.findValue ("n"), 0);
    EXPECT_EQ (value.getValueText (1), "2");
    EXPECT_EQ (value.findValue ("m"), -1);

    value.customCode = "x";
    value.clear();
    EXPECT_EQ (value.toString(), "A");
}

} // namespace
} // namespace pglsl
