/*
 * Turns GLSL source into a syntax tree while a table-driven shift-reduce parse runs. Table lookups
 * go to GLSLTables, with the native type tokens folded into one grammar symbol on the way. On a
 * reduction, expandParseTree() returns early for rules that build nothing; otherwise it calls
 * buildNode(), which pops the children's nodes from the shared node stack and pushes the node for
 * the rule's head. The depth stack nodeDepths runs parallel to nodes and has to be updated with
 * it. Both the parser's state stack and the tree's depth are limited, and exceeding either limit
 * ends the parse through stopParse().
 */
#include "Pglsl/Parser/GLSLParser.h"

#include "Pglsl/Parser/GLSLTables.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace pglsl
{

namespace
{
    enum : int
    {
        // The grammar tables know a single symbol, 148, for the tokens 79 to 141. getAction() and
        // isSubstitutable() both rely on this range, so a change to the token numbering has to be
        // made here as well.
        firstNativeType = 79, lastNativeType = 141, nativeType = 148, centroidSymbol = 53
    };

    /** The name token a step makes for a declaration without declarator or a struct without name. */
    const StringGenericToken& anonymousName()
    {
        // One static token serves all such declarations, so its address stays valid for the rest
        // of the program once the first call has created it.
        static const StringGenericToken name (GLSLSymbols::identifier, "anonym");
        return name;
    }

    // Only prints. The parse goes on and no node is pushed, so a rule that gets here leaves its
    // head without a node.
    void reportStepError (const char* cases)
    {
        std::cout << "GLSLParser::expandParseTree(): error in case " << cases << "!" << std::endl;
    }
}

// Both constructors hand the terminals and the type name map to the lexer; they differ only in
// where the text comes from.
GLSLParser::GLSLParser (std::istream& source, TypeNameMap* typeNames, const TerminalsMap& terminals)
    : Parser (new GLSLLexer (source, terminals, typeNames), true)
{
}

GLSLParser::GLSLParser (const std::string& fileName, TypeNameMap* typeNames, const TerminalsMap& terminals)
    : Parser (new GLSLLexer (fileName, terminals, typeNames), true)
{
}

GLSLParser::~GLSLParser() = default;

// Looks up the parser's next step, after the depth check and the folding of native types. The
// symbol is a by-value parameter, so the folding affects this lookup alone and the caller's symbol
// keeps its number.
std::unique_ptr<ParserAction> GLSLParser::getAction (int state, int symbol)
{
    // Exactly maxStackDepth entries are still accepted; one more stops the parse.
    if (states.size() > maxStackDepth)
    {
        stopParse ("the source nests deeper than the parser's " + std::to_string (maxStackDepth) + " stack entries");
        // The caller still needs an action object after stopParse(), so it gets an error action
        // instead of a table entry.
        return std::make_unique<ParserActionError>();
    }
    // Symbols 79 and 141 both become 148, while 78 and 142 are looked up unchanged.
    if (symbol >= firstNativeType && symbol <= lastNativeType)
        symbol = nativeType;
    return GLSLTables::getAction (state, symbol);
}

std::unique_ptr<Production> GLSLParser::getProduction (int productionId)
{
    return GLSLTables::getProduction (productionId);
}

int GLSLParser::getGoto (int state, int symbol)
{
    return GLSLTables::getGoto (state, symbol);
}

std::string GLSLParser::getSymbolName (int symbol)
{
    return GLSLTables::getSymbolName (symbol);
}

// The counterpart of the folding in getAction(): a production body names 148 where the stack may
// hold, say, 90. It works in one direction only, and equal symbols are not its business: 148
// against 148 gives false, since 148 lies outside the range.
bool GLSLParser::isSubstitutable (int bodySymbol, int stackSymbol)
{
    return bodySymbol == nativeType && stackSymbol >= firstNativeType && stackSymbol <= lastNativeType;
}

// Wraps buildNode() with the bookkeeping of depths: it notes the children and their depths, lets
// the step change the node stack, then compares the new top with the noted children to find the
// depth of the result.
void GLSLParser::expandParseTree (int productionId, const Production& production, std::vector<StackSymbol>& popped)
{
    // The rules whose node is their only child's build nothing: the node, and its depth, stay. They
    // are most reductions (the chains of the expression levels), so they return at once.
    static const auto passOn = []
    {
        // One flag for each production id from 0 to 235. The array's size is also the range check
        // below, so a production with a higher id needs a larger array here and a higher bound in
        // buildNode().
        std::array<bool, 236> rules {};
        // A rule listed here never reaches buildNode(). Giving it a case there has no effect until
        // its id is removed from this list.
        for (int rule : { 0, 1, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21, 22, 40, 41, 58, 60, 64, 65, 67, 68, 69, 75,
                          82, 86, 89, 92, 97, 100, 102, 104, 106, 108, 110, 112, 114, 126, 128, 133, 149, 158, 159, 173,
                          178, 200, 205, 210, 223 })
            rules[static_cast<std::size_t> (rule)] = true;
        return rules;
    }();
    // The range tests come first because the last operand indexes the array with the id.
    if (productionId < 0 || productionId >= static_cast<int> (passOn.size()) || passOn[static_cast<std::size_t> (productionId)])
        return;

    // The step takes the top node of each nonterminal in the body; what it pushes is one level
    // deeper than the deepest of them, unless it is one of them extended (a list that grows stays as
    // deep as its deepest element needs).
    const std::size_t before = nodes.size();
    // Brings the depths back into step if the node stack has changed size in the meantime: surplus
    // entries are dropped, and nodes without an entry count as depth 1.
    if (nodeDepths.size() != before)
        nodeDepths.resize (before, 1);
    // A popped entry without a token is a nonterminal, which accounts for one node. For a body
    // such as expression, operator, expression this gives 2.
    std::size_t taken = 0;
    for (const auto& entry : popped)
        if (entry.token == nullptr)
            ++taken;
    // Keeps the subtraction below from wrapping around: with one node left and two nonterminals,
    // base becomes 0.
    taken = std::min (taken, before);
    const std::size_t base = before - taken;

    // A body has at most ten symbols; the nodes are noted before the step takes them.
    constexpr std::size_t maxChildren = 16;
    // After buildNode() these pointers serve only to be compared with the new top. They must not
    // be dereferenced there, because the step may have moved the nodes into a parent or destroyed
    // them.
    const ParseTreeNode* childNodes[maxChildren];
    int childDepths[maxChildren];
    std::size_t childCount = 0;
    for (std::size_t i = base; i < before && childCount < maxChildren; ++i, ++childCount)
    {
        childNodes[childCount] = nodes[i].get();
        childDepths[childCount] = nodeDepths[i];
    }

    buildNode (productionId, production, popped);

    const std::size_t after = nodes.size();
    // Drops the depths of the children. If the step pushed nothing, the stack is now no higher
    // than base and there is no depth left to record.
    nodeDepths.resize (std::min (after, base));
    if (after <= base)
        return;

    int depth = 1;
    const ParseTreeNode* top = nodes.back().get();
    // Children of depth 3 and 5 under a new node give 6, and a node without children stays at 1.
    // If the top is itself a child, such as a list of depth 4 that gained an element of depth 2,
    // the result is max(4, 3) = 4; an element of depth 4 would raise it to 5.
    for (std::size_t i = 0; i < childCount; ++i)
        depth = std::max (depth, childNodes[i] == top ? childDepths[i] : childDepths[i] + 1);
    nodeDepths.resize (after, depth);

    // Destroying a node destroys the children it owns, one nested call after another, so the depth
    // of the tree costs call stack. The check follows the push, which means the node one level
    // over the limit is already on the stack when the parse stops.
    if (depth > maxTreeDepth)
        stopParse ("the source nests deeper than the syntax tree's " + std::to_string (maxTreeDepth) + " levels");
}

// Carries out the tree step of one production. The node of the last body symbol is on top, so each
// case pops from right to left, tests everything it took, and only then pushes. If a test fails
// nothing is pushed, and the nodes already taken are destroyed with their unique_ptr.
void GLSLParser::buildNode (int productionId, const Production& production, std::vector<StackSymbol>& popped)
{
    // Productions 0 and 1 build nothing, and 235 is the last id that the table in
    // expandParseTree() covers.
    if (productionId < 2 || productionId > 235)
        return;

    // The steps that extend a list or pass a node on do not compare the body's length.
    switch (productionId)
    {
        // None of these cases reads a token by its position, so a body of another length cannot
        // make them pick the wrong one.
        case 70: case 71: case 127: case 140: case 141: case 142: case 143: case 184: case 185: case 226: case 227:
            break;
        default:
            // token() counts back from the end of popped, so one entry too many or too few would
            // shift every position the cases use.
            if (popped.size() != production.body.size())
                return;
    }

    // Token k of the body, counting its first symbol as 1 (the popped entries run last first).
    auto token = [&popped] (std::size_t position) -> const Token*
    {
        // With three popped entries, position 1 is popped[2] and position 3 is popped[0].
        // Positions outside 1 to 3 give null, and so does a nonterminal, which has no token.
        if (position < 1 || position > popped.size())
            return nullptr;
        return popped[popped.size() - position].token.get();
    };
    // Null also when the token is of another kind, so the null tests in the cases check the kind
    // as well.
    auto name = [&token] (std::size_t position) { return dynamic_cast<const StringGenericToken*> (token (position)); };
    auto expression = [this] { return popNodeAs<GLSLExpression>(); };
    auto push = [this] (auto node) { pushNode (std::move (node)); };
    // isArray is separate from size because an array may be declared without one: b[] has isArray
    // set and a null size, b[2] has both.
    auto variable = [] (const Token* variableName, bool isArray, std::unique_ptr<GLSLExpression> size,
                        std::unique_ptr<GLSLExpression> initializer, const Token* semantic = nullptr)
    {
        return std::make_unique<GLSLVariable> (variableName, isArray, std::move (size), std::move (initializer), semantic);
    };

    switch (productionId)
    {
        // Translation unit, functions and statements
        case 2:
            // The first declaration creates the translation; production 3 then appends each later
            // one to that same node.
            if (auto declaration = popNodeAs<GLSLExternalDeclaration>())
                push (std::make_unique<GLSLTranslation> (std::move (declaration)));
            break;
        case 3:
        {
            // The new declaration lies above the translation it joins, so it has to be popped
            // first. Lists further down grow in the same way, which keeps their elements in source
            // order.
            auto declaration = popNodeAs<GLSLExternalDeclaration>();
            auto translation = popNodeAs<GLSLTranslation>();
            if (declaration != nullptr && translation != nullptr)
            {
                translation->declarations.push_back (std::move (declaration));
                push (std::move (translation));
            }
            break;
        }
        case 7:
        {
            auto body = popNodeAs<GLSLCompoundStatement>();
            auto prototype = popNodeAs<GLSLFunctionPrototype>();
            if (body == nullptr || prototype == nullptr)
                reportStepError ("7");
            else
                push (std::make_unique<GLSLFunctionDefinition> (std::move (prototype), std::move (body)));
            break;
        }
        // The flag is true for 17 and 18 and false for 23 and 24, which tells the two pairs of
        // rules apart. A null list means a block without statements.
        case 17: case 23:
            push (std::make_unique<GLSLCompoundStatement> (nullptr, productionId == 17));
            break;
        case 18: case 24:
            if (auto list = popNodeAs<GLSLStatementList>())
                push (std::make_unique<GLSLCompoundStatement> (std::move (list), productionId == 18));
            else
                reportStepError ("18, 24");
            break;
        case 19: case 20:
            if (auto declaration = popNodeAs<GLSLDeclaration>())
                push (std::make_unique<GLSLDeclarationStatement> (std::move (declaration)));
            else
                reportStepError ("19, 20");
            break;
        case 25:
            if (auto statement = popNodeAs<GLSLStatement>())
                push (std::make_unique<GLSLStatementList> (std::move (statement)));
            else
                reportStepError ("25");
            break;
        case 26:
        {
            auto statement = popNodeAs<GLSLStatement>();
            auto list = popNodeAs<GLSLStatementList>();
            if (statement != nullptr && list != nullptr)
            {
                list->statements.push_back (std::move (statement));
                push (std::move (list));
            }
            break;
        }
        // A null expression stands for a statement that has no expression.
        case 27:
            push (std::make_unique<GLSLExpressionStatement> (nullptr));
            break;
        case 28:
            if (auto value = expression())
                push (std::make_unique<GLSLExpressionStatement> (std::move (value)));
            else
                reportStepError ("28");
            break;
        case 29:
        {
            auto statement = popNodeAs<GLSLStatement>();
            auto condition = expression();
            if (statement != nullptr && condition != nullptr)
                push (std::make_unique<GLSLSelectionStatement> (std::move (condition), std::move (statement)));
            break;
        }
        case 30:
        {
            // Both branches are popped as GLSLStatement, so the type cannot reveal a swap. Only
            // the order decides: the else branch is on top, the other one below it, the condition
            // at the bottom.
            auto elseStatement = popNodeAs<GLSLStatement>();
            auto thenStatement = popNodeAs<GLSLStatement>();
            auto condition = expression();
            if (elseStatement != nullptr && thenStatement != nullptr && condition != nullptr)
                push (std::make_unique<GLSLSelectionStatement> (std::move (condition), std::move (thenStatement),
                                                                std::move (elseStatement)));
            break;
        }
        // Productions 31 and 32 both produce a GLSLCondition, one from an expression and one from
        // a variable declared with an initializer. The while and for steps can therefore pop one
        // type for either form.
        case 31:
            if (auto value = expression())
                push (std::make_unique<GLSLCondition> (std::move (value)));
            break;
        case 32:
        {
            auto initializer = expression();
            auto type = popNodeAs<GLSLTypeSpecifier>();
            if (initializer != nullptr && type != nullptr && name (2) != nullptr)
                push (std::make_unique<GLSLCondition> (std::move (type), name (2), std::move (initializer)));
            break;
        }
        case 33:
        {
            auto list = popNodeAs<GLSLStatementList>();
            auto value = expression();
            if (list != nullptr && value != nullptr)
                push (std::make_unique<GLSLSwitchStatement> (std::move (value), std::move (list)));
            break;
        }
        case 34:
            if (auto value = expression())
                push (std::make_unique<GLSLSwitchStatement> (std::move (value)));
            break;
        case 35:
            if (auto value = expression())
                push (std::make_unique<GLSLCaseLabel> (std::move (value)));
            break;
        // A label without a value is the default label.
        case 36:
            push (std::make_unique<GLSLCaseLabel>());
            break;
        case 37:
        {
            auto body = popNodeAs<GLSLStatement>();
            auto condition = popNodeAs<GLSLCondition>();
            if (body != nullptr && condition != nullptr)
                push (std::make_unique<GLSLWhileStatement> (std::move (condition), std::move (body)));
            break;
        }
        case 38:
        {
            // The condition follows the body here, so it is popped first. It is a plain
            // expression, not the GLSLCondition that the while step takes.
            auto condition = expression();
            auto body = popNodeAs<GLSLStatement>();
            if (condition != nullptr && body != nullptr)
                push (std::make_unique<GLSLDoWhileStatement> (std::move (condition), std::move (body)));
            break;
        }
        case 39:
        {
            // The loop node comes from productions 42 to 45 and holds only the condition and the
            // increment. This step adds the init statement and the body, so a GLSLForStatement is
            // incomplete until it has run.
            auto body = popNodeAs<GLSLStatement>();
            auto loop = popNodeAs<GLSLForStatement>();
            auto init = popNodeAs<GLSLSimpleStatement>();
            if (body != nullptr && loop != nullptr && init != nullptr)
            {
                loop->init = std::move (init);
                loop->body = std::move (body);
                push (std::move (loop));
            }
            break;
        }
        // The four combinations of the loop header: 42 has neither part, 43 the condition, 44 the
        // increment, 45 both. A missing part is null or left out, so users of the node have to
        // test for it.
        case 42:
            push (std::make_unique<GLSLForStatement>());
            break;
        case 43:
            if (auto condition = popNodeAs<GLSLCondition>())
                push (std::make_unique<GLSLForStatement> (std::move (condition), nullptr));
            break;
        case 44:
            if (auto increment = expression())
                push (std::make_unique<GLSLForStatement> (nullptr, std::move (increment)));
            break;
        case 45:
        {
            auto increment = expression();
            auto condition = popNodeAs<GLSLCondition>();
            if (increment != nullptr && condition != nullptr)
                push (std::make_unique<GLSLForStatement> (std::move (condition), std::move (increment)));
            break;
        }
        case 46: case 47: case 48: case 50:
            if (token (1) != nullptr)
                push (std::make_unique<GLSLJumpStatement> (token (1)));
            break;
        // The only jump with a value. The other rules pass their keyword token instead.
        case 49:
            if (auto value = expression())
                push (std::make_unique<GLSLJumpStatement> (std::move (value)));
            break;

        // Expressions
        case 51: case 52: case 53: case 54: case 55: case 56:
            if (token (1) != nullptr)
                push (std::make_unique<GLSLPrimaryExpression> (token (1)));
            break;
        // The inner expression gets a node of its own, so each such wrapping costs one level: a
        // primary expression made from a token has depth 1, wrapped once 2, wrapped twice 3.
        case 57:
            if (auto value = expression())
                push (std::make_unique<GLSLPrimaryExpression> (std::move (value)));
            break;
        case 59:
        {
            // For a[i] the index lies above the operand. Both are expressions, so popping them the
            // other way round would silently build i[a].
            auto index = expression();
            auto operand = expression();
            if (index != nullptr && operand != nullptr)
                push (std::make_unique<GLSLPostfixExpression> (std::move (operand), std::move (index)));
            break;
        }
        case 61:
        {
            auto operand = expression();
            if (operand != nullptr && name (3) != nullptr)
                push (std::make_unique<GLSLPostfixExpression> (std::move (operand), name (3)));
            break;
        }
        // The operator token goes first here, whereas 59 and 61 pass the operand first. The order
        // and types of the arguments select the constructor.
        case 62: case 63:
        {
            auto operand = expression();
            if (operand != nullptr && token (2) != nullptr)
                push (std::make_unique<GLSLPostfixExpression> (token (2), std::move (operand)));
            break;
        }
        case 66:
        {
            auto call = popNodeAs<GLSLFunctionCall>();
            auto receiver = expression();
            if (call != nullptr && receiver != nullptr)
            {
                // The call already exists with its arguments, so the receiver is attached to it
                // and the call node stays the result. A call of depth 2 with a receiver of depth 2
                // then has depth 3.
                call->receiver = std::move (receiver);
                push (std::move (call));
            }
            break;
        }
        // Productions 72 to 74 create the call without arguments, and each reduction here appends
        // one. For f(a, b) the call is pushed first, then a is added, then b.
        case 70: case 71:
        {
            auto argument = expression();
            auto call = popNodeAs<GLSLFunctionCall>();
            if (argument != nullptr && call != nullptr)
            {
                call->arguments.push_back (std::move (argument));
                push (std::move (call));
            }
            break;
        }
        case 72:
            if (auto type = popNodeAs<GLSLTypeSpecifier>())
                push (std::make_unique<GLSLFunctionCall> (std::move (type)));
            break;
        case 73: case 74:
            if (name (1) != nullptr)
                push (std::make_unique<GLSLFunctionCall> (name (1)));
            break;
        case 76: case 77: case 78: case 79: case 80: case 81:
        {
            auto operand = expression();
            if (operand != nullptr && token (1) != nullptr)
                push (std::make_unique<GLSLUnaryExpression> (token (1), std::move (operand)));
            break;
        }
        case 83: case 84: case 85: case 87: case 88: case 90: case 91: case 93: case 94: case 95: case 96: case 98:
        case 99: case 101: case 103: case 105: case 107: case 109: case 111:
        {
            // The right operand is on top. Taking left first would turn a - b into b - a, with no
            // type error to show it.
            auto right = expression();
            auto left = expression();
            if (right != nullptr && left != nullptr && token (2) != nullptr)
                push (std::make_unique<GLSLBinaryExpression> (token (2), std::move (left), std::move (right)));
            break;
        }
        case 113:
        {
            // Three expressions of one type, taken last to first: for c ? x : y that is y, x, c.
            auto third = expression();
            auto second = expression();
            auto condition = expression();
            if (third != nullptr && second != nullptr && condition != nullptr)
                push (std::make_unique<GLSLConditionalExpression> (std::move (condition), std::move (second), std::move (third)));
            break;
        }
        case 115: case 116: case 117: case 118: case 119: case 120: case 121: case 122: case 123: case 124: case 125:
        {
            // Popped like the binary operators: the assigned value first, then the target, with
            // the operator as token 2.
            auto right = expression();
            auto left = expression();
            if (right != nullptr && left != nullptr && token (2) != nullptr)
                push (std::make_unique<GLSLAssignmentExpression> (token (2), std::move (left), std::move (right)));
            break;
        }
        case 127:
        {
            auto right = expression();
            auto left = expression();
            if (right == nullptr || left == nullptr)
                break;
            // b, c, d is one list of three: a list on the left grows.
            std::unique_ptr<GLSLExpressionList> list;
            // Only a bare list on the left is extended. One wrapped by production 57 is a
            // GLSLPrimaryExpression, so (a, b), c becomes a list of two whose first element is the
            // wrapped list.
            if (auto* existing = dynamic_cast<GLSLExpressionList*> (left.get()))
            {
                // left has to give up the node before list takes it over; otherwise both pointers
                // would delete it.
                left.release();
                list.reset (existing);
            }
            else
                list = std::make_unique<GLSLExpressionList> (std::move (left));
            list->expressions.push_back (std::move (right));
            push (std::move (list));
            break;
        }

        // Declarations, declarators and parameters
        case 129: case 130: case 131:
        {
            auto declaration = popNodeAs<GLSLDeclaration>();
            // 129 has an annotation before the declaration, 130 one after it, 131 both. The
            // trailing one is therefore symbol 2 in 130 and symbol 3 in 131.
            const auto* leading = productionId == 130 ? nullptr : dynamic_cast<const AnnotationToken*> (token (1));
            const auto* trailing = productionId == 129 ? nullptr
                                 : dynamic_cast<const AnnotationToken*> (token (productionId == 130 ? 2 : 3));
            // Tests only the annotations that the rule calls for; the other pointer is null by
            // design.
            if (declaration == nullptr || (productionId != 130 && leading == nullptr) || (productionId != 129 && trailing == nullptr))
                break;
            if (leading != nullptr)
                declaration->setLeadingAnnotation (leading);
            if (trailing != nullptr)
                declaration->setTrailingAnnotation (trailing);
            push (std::move (declaration));
            break;
        }
        case 132:
        {
            // A prototype without a name gives no declaration, and nothing is pushed.
            auto prototype = popNodeAs<GLSLFunctionPrototype>();
            if (prototype != nullptr && prototype->name != nullptr)
                push (std::make_unique<GLSLFunctionDeclaration> (std::move (prototype)));
            break;
        }
        case 134:
        {
            auto type = popNodeAs<GLSLTypeSpecifier>();
            auto precision = popNodeAs<GLSLPrecisionQualifier>();
            if (type != nullptr && precision != nullptr)
            {
                type->precision = std::move (precision);
                // The rule has no declarator, but the list is built from a type and a first
                // variable, so a variable with the shared anonymous name fills the place. Code
                // that walks the variables will meet it.
                push (std::make_unique<GLSLDeclarationList> (std::move (type), variable (&anonymousName(), false, nullptr, nullptr)));
            }
            break;
        }
        case 135: case 136: case 137: case 138:
        {
            // 135 has no instance name, 136 has a plain one, 137 adds [] and 138 adds [size]. Only
            // 138 may pop an expression, since in the others the member list is on top.
            auto size = productionId == 138 ? expression() : nullptr;
            auto members = popNodeAs<GLSLStructDeclarationList>();
            auto qualifier = popNodeAs<GLSLTypeQualifier>();
            // The body runs qualifier, name, brace, members, brace, instance, which puts the
            // block's name at 2 and the instance's at 6.
            if (members == nullptr || qualifier == nullptr || name (2) == nullptr || (productionId == 138 && size == nullptr)
                || (productionId != 135 && name (6) == nullptr))
                break;
            auto block = std::make_unique<GLSLFieldDeclaration> (std::move (qualifier), name (2), std::move (members));
            if (productionId != 135)
                block->instance = variable (name (6), productionId != 136, std::move (size), nullptr);
            push (std::move (block));
            break;
        }
        case 139:
            if (auto qualifier = popNodeAs<GLSLTypeQualifier>())
            {
                const Token placeholder (0);
                // A qualifier standing alone has no type, so a type specifier made from a token
                // with id 0 carries it into the declaration list.
                auto type = std::make_unique<GLSLTypeSpecifier> (&placeholder, nullptr, false, nullptr);
                type->typeQualifier = std::move (qualifier);
                push (std::make_unique<GLSLDeclarationList> (std::move (type), variable (&anonymousName(), false, nullptr, nullptr)));
            }
            break;
        // Takes the prototype and puts the same node back. Its depth stays as it was, because the
        // new top is one of the noted children.
        case 140: case 141:
            if (auto prototype = popNodeAs<GLSLFunctionPrototype>())
                push (std::move (prototype));
            break;
        // Parameters join the prototype one at a time, from left to right. Productions 144 and 225
        // create it with a name and a return type only.
        case 142: case 143: case 226: case 227:
        {
            auto parameter = popNodeAs<GLSLParameter>();
            auto prototype = popNodeAs<GLSLFunctionPrototype>();
            if (parameter != nullptr && prototype != nullptr)
            {
                prototype->parameters.push_back (std::move (parameter));
                push (std::move (prototype));
            }
            break;
        }
        case 144: case 225:
        {
            auto returnType = popNodeAs<GLSLTypeSpecifier>();
            if (returnType != nullptr && name (2) != nullptr)
                push (std::make_unique<GLSLFunctionPrototype> (name (2), std::move (returnType)));
            break;
        }
        case 145: case 146: case 232:
        {
            // 145 is a plain name, 146 an array with a size, 232 an array without one. The size
            // lies above the type and exists only in 146.
            auto size = productionId == 146 ? expression() : nullptr;
            auto type = popNodeAs<GLSLTypeSpecifier>();
            if (type == nullptr || name (2) == nullptr || (productionId == 146 && size == nullptr))
                break;
            push (std::make_unique<GLSLParameter> (std::move (type), nullptr, false,
                                                   variable (name (2), productionId != 145, std::move (size), nullptr)));
            break;
        }
        case 147:
            if (auto parameter = popNodeAs<GLSLParameter>())
            {
                parameter->isConst = true;
                push (std::move (parameter));
            }
            break;
        case 148: case 150:
        {
            auto parameter = popNodeAs<GLSLParameter>();
            auto qualifier = popNodeAs<GLSLParameterQualifier>();
            if (parameter != nullptr && qualifier != nullptr)
            {
                parameter->qualifier = std::move (qualifier);
                // Production 148 sets the flag; 150 must not clear one that the parameter already
                // carries.
                parameter->isConst = parameter->isConst || productionId == 148;
                push (std::move (parameter));
            }
            break;
        }
        // A parameter without a name: its variable is null, which users of the node have to
        // expect.
        case 151: case 153:
            if (auto type = popNodeAs<GLSLTypeSpecifier>())
                push (std::make_unique<GLSLParameter> (std::move (type), nullptr, productionId == 151, nullptr));
            break;
        case 152: case 154:
        {
            auto type = popNodeAs<GLSLTypeSpecifier>();
            auto qualifier = popNodeAs<GLSLParameterQualifier>();
            if (type != nullptr && qualifier != nullptr)
                push (std::make_unique<GLSLParameter> (std::move (type), std::move (qualifier), productionId == 152, nullptr));
            break;
        }
        case 155: case 156: case 157:
            if (token (1) != nullptr)
                push (std::make_unique<GLSLParameterQualifier> (token (1)));
            break;
        case 160: case 161: case 162: case 163: case 164: case 165:
        {
            // The forms after the comma are 160 b, 161 b[], 162 b[n], 163 b[] = x, 164 b[n] = x
            // and 165 b = x. The name is symbol 3, after the list and the comma.
            const bool hasInitializer = productionId == 163 || productionId == 164 || productionId == 165;
            const bool hasSize = productionId == 162 || productionId == 164;
            // The initializer comes after the size in the source, so it is popped first. Both are
            // expressions, and a swap would go unnoticed.
            auto initializer = hasInitializer ? expression() : nullptr;
            auto size = hasSize ? expression() : nullptr;
            auto list = popNodeAs<GLSLDeclarationList>();
            if (list == nullptr || name (3) == nullptr || (hasInitializer && initializer == nullptr) || (hasSize && size == nullptr))
                break;
            list->variables.push_back (variable (name (3), productionId != 160 && productionId != 165, std::move (size),
                                                 std::move (initializer)));
            push (std::move (list));
            break;
        }
        // A type with no declarator; the anonymous variable fills the list's first place, as in
        // 134.
        case 166:
            if (auto type = popNodeAs<GLSLTypeSpecifier>())
                push (std::make_unique<GLSLDeclarationList> (std::move (type), variable (&anonymousName(), false, nullptr, nullptr)));
            break;
        case 167: case 168: case 169: case 170: case 171: case 172:
        {
            // The first declarator of a list, with the same six forms as 160 to 165 in the same
            // order. The name is symbol 2 here because only the type precedes it.
            const bool hasInitializer = productionId == 170 || productionId == 171 || productionId == 172;
            const bool hasSize = productionId == 169 || productionId == 171;
            auto initializer = hasInitializer ? expression() : nullptr;
            auto size = hasSize ? expression() : nullptr;
            auto type = popNodeAs<GLSLTypeSpecifier>();
            if (type == nullptr || name (2) == nullptr || (hasInitializer && initializer == nullptr) || (hasSize && size == nullptr))
                break;
            push (std::make_unique<GLSLDeclarationList> (
                std::move (type), variable (name (2), productionId != 167 && productionId != 172, std::move (size), std::move (initializer))));
            break;
        }

        // Types, qualifiers and structs
        case 174:
        {
            auto type = popNodeAs<GLSLTypeSpecifier>();
            auto qualifier = popNodeAs<GLSLTypeQualifier>();
            if (type != nullptr && qualifier != nullptr)
            {
                // The qualifier is stored in the type, and the type remains the result, so later
                // steps pop a GLSLTypeSpecifier whether or not it is qualified.
                type->typeQualifier = std::move (qualifier);
                push (std::move (type));
            }
            break;
        }
        case 175: case 176: case 177:
            if (token (1) != nullptr)
                push (std::make_unique<GLSLInterpolationQualifier> (token (1)));
            break;
        case 179:
            if (name (1) != nullptr)
                push (std::make_unique<GLSLLayoutQualifier> (name (1)));
            break;
        case 180:
            // The cast only tests that the value is a constant; the token itself is what gets
            // passed on.
            if (name (1) != nullptr && dynamic_cast<const ConstantToken*> (token (3)) != nullptr)
                push (std::make_unique<GLSLLayoutQualifier> (name (1), token (3)));
            break;
        case 181: case 182:
        {
            // The existing layout grows by one entry: after the layout and the comma the name is
            // symbol 3, and in 182 the value after the equals sign is symbol 5.
            auto layout = popNodeAs<GLSLLayoutQualifier>();
            if (layout == nullptr || name (3) == nullptr)
                break;
            if (productionId == 181)
                layout->addEntry (name (3));
            else if (dynamic_cast<const ConstantToken*> (token (5)) != nullptr)
                layout->addEntry (name (3), token (5));
            else
                break;
            push (std::move (layout));
            break;
        }
        // Productions 183 to 190 all build a GLSLTypeQualifier from storage, interpolation, layout
        // and a flag. Parts that the source leaves out are null, and the flag is true for 188, 189
        // and 190 only.
        case 183: case 188:
            if (auto storage = popNodeAs<GLSLStorageQualifier>())
                push (std::make_unique<GLSLTypeQualifier> (std::move (storage), nullptr, nullptr, productionId == 188));
            break;
        case 184:
            if (auto layout = popNodeAs<GLSLLayoutQualifier>())
                push (std::make_unique<GLSLTypeQualifier> (nullptr, nullptr, std::move (layout), false));
            break;
        case 185:
        {
            // Storage is written after the layout, so it is on top. The same holds for
            // interpolation and storage in 186 and 189.
            auto storage = popNodeAs<GLSLStorageQualifier>();
            auto layout = popNodeAs<GLSLLayoutQualifier>();
            if (storage != nullptr && layout != nullptr)
                push (std::make_unique<GLSLTypeQualifier> (std::move (storage), nullptr, std::move (layout), false));
            break;
        }
        case 186: case 189:
        {
            auto storage = popNodeAs<GLSLStorageQualifier>();
            auto interpolation = popNodeAs<GLSLInterpolationQualifier>();
            if (storage != nullptr && interpolation != nullptr)
                push (std::make_unique<GLSLTypeQualifier> (std::move (storage), std::move (interpolation), nullptr, productionId == 189));
            break;
        }
        case 187:
            if (auto interpolation = popNodeAs<GLSLInterpolationQualifier>())
                push (std::make_unique<GLSLTypeQualifier> (nullptr, std::move (interpolation), nullptr, false));
            break;
        case 190:
            push (std::make_unique<GLSLTypeQualifier> (nullptr, nullptr, nullptr, true));
            break;
        case 191: case 192: case 193: case 194: case 195: case 196: case 197: case 198: case 199:
        {
            // The keyword is the last symbol of the body, whether there is one before it or not.
            // With a body of two, token 1 is the prefix, which counts as centroid only if its id
            // is 53.
            const auto* keyword = token (production.body.size());
            if (keyword == nullptr)
                break;
            const bool centroid = production.body.size() == 2 && token (1) != nullptr && token (1)->id == centroidSymbol;
            push (std::make_unique<GLSLStorageQualifier> (keyword, centroid));
            break;
        }
        case 201:
        {
            auto type = popNodeAs<GLSLTypeSpecifier>();
            auto precision = popNodeAs<GLSLPrecisionQualifier>();
            if (type != nullptr && precision != nullptr)
            {
                type->precision = std::move (precision);
                push (std::move (type));
            }
            break;
        }
        case 202: case 203: case 204:
            if (token (1) != nullptr)
                push (std::make_unique<GLSLPrecisionQualifier> (token (1)));
            break;
        case 206: case 207:
        {
            auto size = productionId == 207 ? expression() : nullptr;
            auto type = popNodeAs<GLSLTypeSpecifier>();
            if (type == nullptr || (productionId == 207 && size == nullptr))
                break;
            // Here the brackets belong to the type, as in float[3] a. For float a[3] the array is
            // recorded in the variable instead.
            type->isArray = true;
            type->arraySize = std::move (size);
            push (std::move (type));
            break;
        }
        case 208: case 209: case 211:
            if (token (1) != nullptr)
                push (std::make_unique<GLSLTypeSpecifier> (token (1), nullptr, false, nullptr));
            break;
        case 212: case 213: case 224: case 234: case 235:
        {
            auto members = popNodeAs<GLSLStructDeclarationList>();
            // 213 is the struct without a name. In 224 and 234 a second name, symbol 4, gives the
            // base; the other forms pass null for it.
            const Token* structName = productionId == 213 ? &anonymousName() : name (2);
            const bool hasBase = productionId == 224 || productionId == 234;
            if (members == nullptr || token (1) == nullptr || structName == nullptr || (hasBase && name (4) == nullptr))
                break;
            push (std::make_unique<GLSLStructSpecifier> (token (1), structName, std::move (members), hasBase ? name (4) : nullptr));
            break;
        }
        case 214:
            if (auto member = popNodeAs<GLSLExternalDeclaration>())
                push (std::make_unique<GLSLStructDeclarationList> (std::move (member)));
            break;
        case 215:
        {
            auto member = popNodeAs<GLSLExternalDeclaration>();
            auto list = popNodeAs<GLSLStructDeclarationList>();
            if (member != nullptr && list != nullptr)
            {
                list->members.push_back (std::move (member));
                push (std::move (list));
            }
            break;
        }
        case 216: case 217:
        {
            // The declarators were reduced before they could be joined to their type, so the list
            // arrives with a null type and receives it here. The qualifier is below the type and
            // is popped only for 217.
            auto list = popNodeAs<GLSLDeclarationList>();
            auto type = popNodeAs<GLSLTypeSpecifier>();
            auto qualifier = productionId == 217 ? popNodeAs<GLSLTypeQualifier>() : nullptr;
            if (list == nullptr || type == nullptr || (productionId == 217 && qualifier == nullptr))
                break;
            if (qualifier != nullptr)
                type->typeQualifier = std::move (qualifier);
            list->type = std::move (type);
            push (std::move (list));
            break;
        }
        // The list starts without a type; 216 or 217 fills it in once all members have been read,
        // and until then it must not be used.
        case 218:
            if (auto member = popNodeAs<GLSLVariable>())
                push (std::make_unique<GLSLDeclarationList> (nullptr, std::move (member)));
            break;
        case 219:
        {
            auto member = popNodeAs<GLSLVariable>();
            auto list = popNodeAs<GLSLDeclarationList>();
            if (member != nullptr && list != nullptr)
            {
                list->variables.push_back (std::move (member));
                push (std::move (list));
            }
            break;
        }
        case 220: case 221: case 222:
        {
            // 220 is a plain member, 221 an array without a size, 222 an array with one.
            auto size = productionId == 222 ? expression() : nullptr;
            if (name (1) != nullptr && (productionId != 222 || size != nullptr))
                push (variable (name (1), productionId != 220, std::move (size), nullptr));
            break;
        }
        // The member's name is symbol 1 and its semantic symbol 3; this is the only step that
        // passes a semantic.
        case 233:
            if (name (1) != nullptr && name (3) != nullptr)
                push (variable (name (1), false, nullptr, nullptr, name (3)));
            break;
        case 228: case 229:
        {
            auto body = popNodeAs<GLSLCompoundStatement>();
            auto prototype = popNodeAs<GLSLFunctionPrototype>();
            if (body != nullptr && prototype != nullptr)
                push (std::make_unique<GLSLFunctionDefinition> (std::move (prototype), std::move (body)));
            break;
        }
        // A definition whose body is null, so users of GLSLFunctionDefinition have to test the
        // body before they use it.
        case 230: case 231:
            if (auto prototype = popNodeAs<GLSLFunctionPrototype>())
                push (std::make_unique<GLSLFunctionDefinition> (std::move (prototype), nullptr));
            break;

        default:
            // The rules whose node is their only child's: it stays on the stack for the head.
            break;
    }
}

} // namespace pglsl
