#pragma once

namespace pglsl
{

/** The symbol numbers of the shader-language grammar that syntax-tree nodes and tokens carry. The
    parser's tables are generated to match them. */
struct GLSLSymbols
{
    static constexpr int leftParenthesis = 22;
    static constexpr int leftBracket = 24;
    static constexpr int leftBrace = 26;
    static constexpr int dot = 30;
    static constexpr int comma = 31;
    static constexpr int semicolon = 33;
    static constexpr int attributeKeyword = 46;
    static constexpr int constKeyword = 47;
    static constexpr int inKeyword = 48;
    static constexpr int outKeyword = 50;
    static constexpr int uniformKeyword = 51;
    static constexpr int varyingKeyword = 52;
    static constexpr int centroidKeyword = 53;
    static constexpr int layoutKeyword = 55;
    static constexpr int doKeyword = 63;
    static constexpr int forKeyword = 65;
    static constexpr int ifKeyword = 66;
    static constexpr int whileKeyword = 67;
    static constexpr int caseKeyword = 68;
    static constexpr int defaultKeyword = 69;
    static constexpr int switchKeyword = 70;
    static constexpr int breakKeyword = 71;
    static constexpr int continueKeyword = 72;
    static constexpr int discardKeyword = 73;
    static constexpr int returnKeyword = 74;
    static constexpr int structKeyword = 75;
    static constexpr int identifier = 142;
    static constexpr int typeName = 143;
    static constexpr int intConstant = 145;
    /** The symbol with an empty name that no token carries: nodes no single token stands for. */
    static constexpr int unnamed = 152;
    static constexpr int interfaceKeyword = 153;
};

} // namespace pglsl
