/*
 * Fills the table that turns the spelling of an operator, keyword or token class into the id the
 * grammar works with, and back. The constructor does all the work in one pass over several lists:
 * two are numbered by position, the rest carry explicit ids. The flag handed to addTerminal marks
 * the spellings that get a keyword token, by which the lexer tells a keyword from an identifier.
 * The ids must agree with the generated parse tables, so neither side can be renumbered alone.
 */
#include "Pglsl/Parser/GLSLTerminals.h"

namespace pglsl
{

GLSLTerminals::GLSLTerminals()
{
    // The position gives the id, counting from 1: "<<" is 1, "<<=" is 12 and "?" in the last place
    // is 45. Inserting or moving an entry renumbers everything behind it.
    static const char* const operators[] = {
        "<<", ">>", "++", "--", "<=", ">=", "==", "!=", "&&", "||", "^^", "<<=", ">>=", "+=", "/=", "*=", "-=", "%=",
        "&=", "|=", "^=", "(", ")", "[", "]", "{", "}", "<", ">", ".", ",", ":", ";", "=", "!", "-", "~", "+", "*",
        "/", "%", "|", "^", "&", "?"
    };
    int id = 1;
    for (const char* text : operators)
        addTerminal (text, id++, false);

    // The ids are written out because the order here is not theirs: "flat" (56) stands before
    // "layout" (55). The scalar types take 79 to 82, directly below the list that starts at 83.
    static const struct { const char* text; int id; } keywords[] = {
        { "attribute", 46 }, { "const", 47 }, { "in", 48 }, { "inout", 49 }, { "out", 50 }, { "uniform", 51 },
        { "varying", 52 }, { "centroid", 53 }, { "invariant", 54 }, { "flat", 56 }, { "layout", 55 },
        { "noperspective", 58 }, { "smooth", 57 }, { "highp", 60 }, { "lowp", 59 }, { "mediump", 61 },
        { "precision", 62 }, { "case", 68 }, { "default", 69 }, { "do", 63 }, { "else", 64 }, { "for", 65 },
        { "if", 66 }, { "switch", 70 }, { "while", 67 }, { "break", 71 }, { "continue", 72 }, { "discard", 73 },
        { "return", 74 }, { "false", 76 }, { "true", 77 }, { "struct", 75 },
        { "bool", 79 }, { "float", 80 }, { "int", 81 }, { "uint", 82 }, { "void", 78 },
    };
    for (const auto& keyword : keywords)
        addTerminal (keyword.text, keyword.id, true);

    static const char* const nativeTypes[] = {
        "bvec2", "bvec3", "bvec4", "ivec2", "ivec3", "ivec4", "uvec2", "uvec3", "uvec4", "vec2", "vec3", "vec4",
        "mat2", "mat3", "mat4", "mat2x2", "mat2x3", "mat2x4", "mat3x2", "mat3x3", "mat3x4", "mat4x2", "mat4x3",
        "mat4x4", "sampler1D", "sampler2D", "sampler3D", "samplerCube", "sampler1DShadow", "sampler2DShadow",
        "sampler1DArray", "sampler2DArray", "sampler1DArrayShadow", "sampler2DArrayShadow", "isampler1D",
        "isampler2D", "isampler3D", "isamplerCube", "isampler1DArray", "isampler2DArray", "usampler1D",
        "usampler2D", "usampler3D", "usamplerCube", "usampler1DArray", "usampler2DArray", "sampler2DRect",
        "sampler2DRectShadow", "isampler2DRect", "usampler2DRect", "samplerBuffer", "isamplerBuffer",
        "usamplerBuffer", "sampler2DMS", "isampler2DMS", "usampler2DMS", "sampler2DMSArray", "isampler2DMSArray",
        "usampler2DMSArray"
    };
    // Continues after "uint" (82): "mat2", twelve places behind "bvec2", becomes 95, and the last
    // entry 141.
    id = 83;
    for (const char* text : nativeTypes)
        addTerminal (text, id++, true);

    static const struct { const char* text; int id; } classes[] = {
        { "IDENTIFIER", 142 }, { "INTCONSTANT", 145 }, { "UINTCONSTANT", 146 }, { "FLOATCONSTANT", 144 },
        { "TYPE-NAME", 143 }, { "FIELD-SELECTION", 147 }, { "NATIVE-TYPE", 148 }, { "LEADING-ANNOTATION", 149 },
        { "TRAILING-ANNOTATION", 150 },
    };
    // Without a keyword token, so that a shader variable spelled IDENTIFIER stays an ordinary
    // identifier.
    for (const auto& terminalClass : classes)
        addTerminal (terminalClass.text, terminalClass.id, false);

    static const char* const reserved[] = {
        "common", "partition", "active", "asm", "class", "union", "enum", "typedef", "template", "this", "packed",
        "goto", "inline", "noinline", "volatile", "public", "static", "extern", "external", "long", "short",
        "double", "half", "fixed", "unsigned", "superp", "input", "output", "hvec2", "hvec3", "hvec4", "dvec2",
        "dvec3", "dvec4", "fvec2", "fvec3", "fvec4", "sampler3DRect", "filter", "image1D", "image2D", "image3D",
        "imageCube", "iimage1D", "iimage2D", "iimage3D", "iimageCube", "uimage1D", "uimage2D", "uimage3D",
        "uimageCube", "image1DArray", "image2DArray", "iimage1DArray", "iimage2DArray", "uimage1DArray",
        "uimage2DArray", "image1DShadow", "image2DShadow", "image1DArrayShadow", "image2DArrayShadow",
        "imageBuffer", "iimageBuffer", "uimageBuffer", "sizeof", "cast", "namespace", "using", "row_major", "buffer"
    };
    // Many spellings share one id here; looking up the name of 151 gives "common", the first one
    // added.
    for (const char* text : reserved)
        addTerminal (text, 151, true);

    addTerminal ("interface", 153, true);
}

} // namespace pglsl
