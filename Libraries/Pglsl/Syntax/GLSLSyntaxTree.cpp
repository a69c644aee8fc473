/*
 * Builds the nodes of the GLSL syntax tree and connects them to the visitor. Tokens arrive as
 * const pointers and are cloned, so the caller keeps its own, while child nodes arrive as
 * unique_ptr and are moved in, so a parent owns its subtree. A node's symbol is set at
 * construction, either from the id of its main token or first child or from a fixed GLSLSymbols
 * value. Optional parts stay null, which DefaultVisitor skips but other readers must test for.
 * Several lists and members are left empty by the constructors and have to be filled in
 * afterwards. The accept methods are generated at the end from the same class list that declares
 * the visit operations.
 */
#include "Pglsl/Syntax/GLSLSyntaxTree.h"

#include "Pglsl/Syntax/GLSLNodeVisitor.h"

namespace pglsl
{

namespace
{
    // Null in gives null out, so a node built without a token simply has none.
    std::unique_ptr<Token> copyOf (const Token* token)
    {
        return token != nullptr ? token->clone() : nullptr;
    }

    // Gives a typed pointer, so that readers of a name get a StringGenericToken without casting.
    // Unlike copyOf it makes no null test of its own and leaves that case to cloneTokenAs.
    std::unique_ptr<StringGenericToken> stringCopyOf (const Token* token)
    {
        return cloneTokenAs<StringGenericToken> (token);
    }

    // A missing token yields unnamed (152), so a node has a defined symbol even without one.
    int symbolOf (const Token* token, int fallback = GLSLSymbols::unnamed)
    {
        return token != nullptr ? token->id : fallback;
    }

    // Lets a list take over the symbol of its first child. It must run before that child is moved
    // away, or it would see null and return 152.
    int symbolOf (const ParseTreeNode* node)
    {
        return node != nullptr ? node->symbol : GLSLSymbols::unnamed;
    }

    // For nodes whose form fixes the token, such as a subscript, where the constructor is given
    // none to clone.
    std::unique_ptr<Token> newToken (int symbol)
    {
        return std::make_unique<Token> (symbol);
    }
}

GLSLNode::GLSLNode (int nodeSymbol) : ParseTreeNode (nodeSymbol) {}
// Destroying a unique_ptr needs the complete type it points to. The node classes are complete at
// this point, whereas a destructor defined inside a class that holds a child type declared further
// down can fail to compile.
GLSLNode::~GLSLNode() = default;

//==============================================================================
GLSLQualifier::GLSLQualifier (int nodeSymbol, std::unique_ptr<Token> keyword)
    : GLSLNode (nodeSymbol), token (std::move (keyword)) {}
GLSLQualifier::~GLSLQualifier() = default;

// Symbol and token come from the same keyword: a uniform token with id 51 gives a node with symbol
// 51. Centroid is kept only as a flag, so the symbol does not show it.
GLSLStorageQualifier::GLSLStorageQualifier (const Token* keyword, bool isCentroid)
    : GLSLQualifier (symbolOf (keyword), copyOf (keyword)), centroid (isCentroid) {}
GLSLStorageQualifier::~GLSLStorageQualifier() = default;

GLSLPrecisionQualifier::GLSLPrecisionQualifier (const Token* keyword)
    : GLSLQualifier (symbolOf (keyword), copyOf (keyword)) {}
GLSLPrecisionQualifier::~GLSLPrecisionQualifier() = default;

GLSLInterpolationQualifier::GLSLInterpolationQualifier (const Token* keyword)
    : GLSLQualifier (symbolOf (keyword), copyOf (keyword)) {}
GLSLInterpolationQualifier::~GLSLInterpolationQualifier() = default;

GLSLParameterQualifier::GLSLParameterQualifier (const Token* keyword)
    : GLSLQualifier (symbolOf (keyword), copyOf (keyword)) {}
GLSLParameterQualifier::~GLSLParameterQualifier() = default;

// The first name is cloned twice, once as firstIdentifier and once in entries[0]. The two are
// separate objects, so changing one does not change the other, and later addEntry calls leave
// firstIdentifier alone.
GLSLLayoutQualifier::GLSLLayoutQualifier (const Token* identifier)
    : GLSLQualifier (GLSLSymbols::layoutKeyword, newToken (GLSLSymbols::layoutKeyword)),
      firstIdentifier (stringCopyOf (identifier))
{
    addEntry (identifier);
}

// For location = 2, firstIdentifier holds location and entries[0] holds the pair location and 2.
GLSLLayoutQualifier::GLSLLayoutQualifier (const Token* identifier, const Token* constant)
    : GLSLQualifier (GLSLSymbols::layoutKeyword, newToken (GLSLSymbols::layoutKeyword)),
      firstIdentifier (stringCopyOf (identifier))
{
    addEntry (identifier, constant);
}

GLSLLayoutQualifier::~GLSLLayoutQualifier() = default;

// The null second half marks a bare name, so readers must test it before using the value.
void GLSLLayoutQualifier::addEntry (const Token* identifier)
{
    entries.push_back ({ stringCopyOf (identifier), nullptr });
}

void GLSLLayoutQualifier::addEntry (const Token* identifier, const Token* constant)
{
    entries.push_back ({ stringCopyOf (identifier), cloneTokenAs<ConstantToken> (constant) });
}

// The parameters come in the order storage, interpolation, layout, while the members are set and
// later visited with interpolation first. Several qualifiers can be combined, so no single keyword
// can stand for the node, and both its symbol and its token are unnamed (152).
GLSLTypeQualifier::GLSLTypeQualifier (std::unique_ptr<GLSLStorageQualifier> storageQualifier,
                                      std::unique_ptr<GLSLInterpolationQualifier> interpolationQualifier,
                                      std::unique_ptr<GLSLLayoutQualifier> layoutQualifier, bool isInvariant)
    : GLSLQualifier (GLSLSymbols::unnamed, newToken (GLSLSymbols::unnamed)),
      interpolation (std::move (interpolationQualifier)),
      storage (std::move (storageQualifier)),
      layout (std::move (layoutQualifier)),
      invariant (isInvariant) {}
GLSLTypeQualifier::~GLSLTypeQualifier() = default;

// For types named by code rather than by a parsed token. The symbol is identifier (142) whatever
// the name, float included, so code that tells types apart by symbol must look at the text here.
GLSLTypeSpecifier::GLSLTypeSpecifier (const std::string& typeNameText)
    : GLSLNode (GLSLSymbols::identifier),
      typeName (std::make_unique<StringGenericToken> (GLSLSymbols::identifier, typeNameText)) {}

// isArray and arraySize are independent: an unsized array, as in float[], has isArray true and a
// null arraySize. A null size therefore does not mean that the type is no array.
GLSLTypeSpecifier::GLSLTypeSpecifier (const Token* typeToken, std::unique_ptr<GLSLPrecisionQualifier> precisionQualifier,
                                      bool array, std::unique_ptr<GLSLExpression> size)
    : GLSLNode (symbolOf (typeToken)),
      typeName (copyOf (typeToken)),
      precision (std::move (precisionQualifier)),
      isArray (array),
      arraySize (std::move (size)) {}
GLSLTypeSpecifier::~GLSLTypeSpecifier() = default;

// The keyword goes to the base class as the type token, so typeName and the symbol describe the
// keyword, for example struct (75), and the declared name is found only in name.
GLSLStructSpecifier::GLSLStructSpecifier (const Token* keyword, const Token* structName,
                                          std::unique_ptr<GLSLStructDeclarationList> structMembers, const Token* base)
    : GLSLTypeSpecifier (keyword, nullptr, false, nullptr),
      name (stringCopyOf (structName)),
      members (std::move (structMembers)),
      baseName (stringCopyOf (base)) {}
GLSLStructSpecifier::~GLSLStructSpecifier() = default;

//==============================================================================
GLSLExpression::GLSLExpression (int nodeSymbol, std::unique_ptr<Token> headToken)
    : GLSLNode (nodeSymbol), token (std::move (headToken)) {}
GLSLExpression::~GLSLExpression() = default;

// The leaf form, for names and literals: subExpression stays null and the symbol tells the kind,
// for example 142 for an identifier or 145 for an integer constant.
GLSLPrimaryExpression::GLSLPrimaryExpression (const Token* primary)
    : GLSLExpression (symbolOf (primary), copyOf (primary)) {}
GLSLPrimaryExpression::GLSLPrimaryExpression (const Token* primary, std::unique_ptr<GLSLExpression> inner)
    : GLSLExpression (symbolOf (primary), copyOf (primary)), subExpression (std::move (inner)) {}
// The parenthesised form. Parentheses stay in the tree as a node with symbol 22 around the inner
// expression, so code that looks for a plain name or literal has to step through it.
GLSLPrimaryExpression::GLSLPrimaryExpression (std::unique_ptr<GLSLExpression> inner)
    : GLSLExpression (GLSLSymbols::leftParenthesis, newToken (GLSLSymbols::leftParenthesis)), subExpression (std::move (inner)) {}
GLSLPrimaryExpression::~GLSLPrimaryExpression() = default;

// The subscript form: a[i] gets symbol 24, with a as operand and i as index, and fieldName stays
// null.
GLSLPostfixExpression::GLSLPostfixExpression (std::unique_ptr<GLSLExpression> target, std::unique_ptr<GLSLExpression> subscript)
    : GLSLExpression (GLSLSymbols::leftBracket, newToken (GLSLSymbols::leftBracket)),
      operand (std::move (target)), index (std::move (subscript)) {}
// The field form: v.xy gets symbol 30, with v as operand and xy as fieldName, and index stays
// null.
GLSLPostfixExpression::GLSLPostfixExpression (std::unique_ptr<GLSLExpression> target, const Token* field)
    : GLSLExpression (GLSLSymbols::dot, newToken (GLSLSymbols::dot)),
      operand (std::move (target)), fieldName (stringCopyOf (field)) {}
// With neither a field nor an index, only the operator's symbol says what is done to the operand.
GLSLPostfixExpression::GLSLPostfixExpression (const Token* operatorToken, std::unique_ptr<GLSLExpression> target)
    : GLSLExpression (symbolOf (operatorToken), copyOf (operatorToken)), operand (std::move (target)) {}
GLSLPostfixExpression::GLSLPostfixExpression (const Token* operatorToken, std::unique_ptr<GLSLExpression> target,
                                              const Token* field, std::unique_ptr<GLSLExpression> subscript)
    : GLSLExpression (symbolOf (operatorToken), copyOf (operatorToken)),
      operand (std::move (target)), fieldName (stringCopyOf (field)), index (std::move (subscript)) {}
GLSLPostfixExpression::~GLSLPostfixExpression() = default;

GLSLUnaryExpression::GLSLUnaryExpression (const Token* operatorToken, std::unique_ptr<GLSLExpression> target)
    : GLSLExpression (symbolOf (operatorToken), copyOf (operatorToken)), operand (std::move (target)) {}
GLSLUnaryExpression::~GLSLUnaryExpression() = default;

GLSLBinaryExpression::GLSLBinaryExpression (const Token* operatorToken, std::unique_ptr<GLSLExpression> leftOperand,
                                            std::unique_ptr<GLSLExpression> rightOperand)
    : GLSLExpression (symbolOf (operatorToken), copyOf (operatorToken)),
      left (std::move (leftOperand)), right (std::move (rightOperand)) {}
GLSLBinaryExpression::~GLSLBinaryExpression() = default;

// The operator token is kept, so a compound assignment such as += differs from = only by symbol;
// code looking for plain overwrites must check it, since += also reads its left side.
GLSLAssignmentExpression::GLSLAssignmentExpression (const Token* operatorToken, std::unique_ptr<GLSLExpression> target,
                                                    std::unique_ptr<GLSLExpression> value)
    : GLSLExpression (symbolOf (operatorToken), copyOf (operatorToken)),
      left (std::move (target)), right (std::move (value)) {}
GLSLAssignmentExpression::~GLSLAssignmentExpression() = default;

// No single token stands for test ? a : b, so token is null here. Code that handles a
// GLSLExpression in general must test token before reading it.
GLSLConditionalExpression::GLSLConditionalExpression (std::unique_ptr<GLSLExpression> test, std::unique_ptr<GLSLExpression> whenTrue,
                                                      std::unique_ptr<GLSLExpression> whenFalse)
    : GLSLExpression (GLSLSymbols::unnamed, nullptr),
      condition (std::move (test)), trueExpression (std::move (whenTrue)), falseExpression (std::move (whenFalse)) {}
GLSLConditionalExpression::~GLSLConditionalExpression() = default;

GLSLExpressionList::GLSLExpressionList (std::unique_ptr<GLSLExpression> first)
    : GLSLExpression (GLSLSymbols::comma, newToken (GLSLSymbols::comma))
{
    // A null first expression gives an empty list. Pushing it would leave a null entry that is
    // counted as an element.
    if (first != nullptr)
        expressions.push_back (std::move (first));
}
GLSLExpressionList::~GLSLExpressionList() = default;

// The name is stored twice, as the general head token and as the typed callee. Arguments are not
// taken here; the list starts empty and is filled after construction.
GLSLFunctionCall::GLSLFunctionCall (const Token* name)
    : GLSLExpression (symbolOf (name), copyOf (name)), callee (stringCopyOf (name)) {}
// For constructor calls such as vec3 (1.0): constructorType is set, while callee and token stay
// null. Which of callee and constructorType is set tells the two forms apart.
GLSLFunctionCall::GLSLFunctionCall (std::unique_ptr<GLSLTypeSpecifier> constructedType)
    : GLSLExpression (GLSLSymbols::unnamed, nullptr), constructorType (std::move (constructedType)) {}
GLSLFunctionCall::~GLSLFunctionCall() = default;

//==============================================================================
GLSLVariable::GLSLVariable (const Token* variableName, bool array, std::unique_ptr<GLSLExpression> size,
                            std::unique_ptr<GLSLExpression> value, const Token* semanticName)
    : GLSLNode (symbolOf (variableName)),
      name (stringCopyOf (variableName)),
      isArray (array),
      arraySize (std::move (size)),
      initializer (std::move (value)),
      semantic (stringCopyOf (semanticName)) {}

// Builds a variable from plain values, with 0 meaning no array. A size of 4 sets isArray and makes
// arraySize a literal with symbol 145 and text 4, the same shape as a parsed size. Initializer and
// semantic stay null.
GLSLVariable::GLSLVariable (const std::string& nameText, int size)
    : GLSLNode (GLSLSymbols::identifier),
      name (std::make_unique<StringGenericToken> (GLSLSymbols::identifier, nameText))
{
    if (size != 0)
    {
        isArray = true;
        // A local token is enough, because GLSLPrimaryExpression keeps a clone and not this
        // address.
        const ConstantToken sizeToken (GLSLSymbols::intConstant, std::to_string (size),
                                       ConstantToken::integer, ConstantToken::decimal);
        arraySize = std::make_unique<GLSLPrimaryExpression> (&sizeToken);
    }
}
GLSLVariable::~GLSLVariable() = default;

// The symbol is unnamed even if the variable has a name, so the name must be read through
// variable. Const is a flag of its own and not part of the qualifier node.
GLSLParameter::GLSLParameter (std::unique_ptr<GLSLTypeSpecifier> parameterType, std::unique_ptr<GLSLParameterQualifier> parameterQualifier,
                              bool constant, std::unique_ptr<GLSLVariable> parameterVariable)
    : GLSLNode (GLSLSymbols::unnamed),
      type (std::move (parameterType)),
      qualifier (std::move (parameterQualifier)),
      isConst (constant),
      variable (std::move (parameterVariable)) {}
GLSLParameter::~GLSLParameter() = default;

// The plain test form, as in while (i < 3): type and name stay null.
GLSLCondition::GLSLCondition (std::unique_ptr<GLSLExpression> test)
    : GLSLNode (GLSLSymbols::unnamed), expression (std::move (test)) {}
// The declaring form, as in while (bool b = f()). The initializer is stored in expression, the
// same member that holds the plain test, so a reader must check type or name to know whether a
// variable is declared.
GLSLCondition::GLSLCondition (std::unique_ptr<GLSLTypeSpecifier> declaredType, const Token* declaredName,
                              std::unique_ptr<GLSLExpression> initializer)
    : GLSLNode (symbolOf (declaredName)),
      expression (std::move (initializer)),
      type (std::move (declaredType)),
      name (stringCopyOf (declaredName)) {}
GLSLCondition::~GLSLCondition() = default;

// The parameter list starts empty, and parameters are appended after construction in their
// declared order, which is also the order of the walk.
GLSLFunctionPrototype::GLSLFunctionPrototype (const Token* functionName, std::unique_ptr<GLSLTypeSpecifier> result)
    : GLSLNode (symbolOf (functionName)), name (stringCopyOf (functionName)), returnType (std::move (result)) {}
GLSLFunctionPrototype::~GLSLFunctionPrototype() = default;

//==============================================================================
GLSLExternalDeclaration::GLSLExternalDeclaration (int nodeSymbol) : GLSLNode (nodeSymbol) {}
GLSLExternalDeclaration::~GLSLExternalDeclaration() = default;

GLSLDeclaration::GLSLDeclaration (int nodeSymbol) : GLSLExternalDeclaration (nodeSymbol) {}
GLSLDeclaration::~GLSLDeclaration() = default;

// A second call replaces the earlier annotation; they do not accumulate.
void GLSLDeclaration::setLeadingAnnotation (const Token* annotation)
{
    leadingAnnotation = cloneTokenAs<AnnotationToken> (annotation);
}

void GLSLDeclaration::setTrailingAnnotation (const Token* annotation)
{
    trailingAnnotation = cloneTokenAs<AnnotationToken> (annotation);
}

GLSLTranslation::GLSLTranslation (std::unique_ptr<GLSLExternalDeclaration> first)
    : GLSLNode (GLSLSymbols::unnamed)
{
    // Without a first declaration the list starts empty, so an empty shader is a node with no
    // declarations and not one with a null entry.
    if (first != nullptr)
        declarations.push_back (std::move (first));
}
GLSLTranslation::~GLSLTranslation() = default;

GLSLFunctionDefinition::GLSLFunctionDefinition (std::unique_ptr<GLSLFunctionPrototype> functionPrototype,
                                                std::unique_ptr<GLSLCompoundStatement> functionBody)
    : GLSLExternalDeclaration (GLSLSymbols::unnamed), prototype (std::move (functionPrototype)), body (std::move (functionBody)) {}
GLSLFunctionDefinition::~GLSLFunctionDefinition() = default;

// Reading functionPrototype in the base initializer is sound only because bases are initialized
// before members: the move into prototype comes afterwards. A prototype whose name token has id
// 142 gives symbol 142; a missing prototype or name gives 152.
GLSLFunctionDeclaration::GLSLFunctionDeclaration (std::unique_ptr<GLSLFunctionPrototype> functionPrototype)
    : GLSLDeclaration (functionPrototype != nullptr ? symbolOf (functionPrototype->name.get()) : GLSLSymbols::unnamed),
      prototype (std::move (functionPrototype)) {}
GLSLFunctionDeclaration::~GLSLFunctionDeclaration() = default;

// The first variable is read for its symbol before the body moves it into the list. It may be
// null, as for a declaration that only introduces a struct type; variables is then empty and the
// symbol is 152, so readers must not assume that variables[0] exists.
GLSLDeclarationList::GLSLDeclarationList (std::unique_ptr<GLSLTypeSpecifier> declaredType, std::unique_ptr<GLSLVariable> firstVariable)
    : GLSLDeclaration (symbolOf (firstVariable.get())), type (std::move (declaredType))
{
    if (firstVariable != nullptr)
        variables.push_back (std::move (firstVariable));
}
GLSLDeclarationList::~GLSLDeclarationList() = default;

// The symbol is that of the first member only; members appended later do not change it.
GLSLStructDeclarationList::GLSLStructDeclarationList (std::unique_ptr<GLSLExternalDeclaration> firstMember)
    : GLSLDeclaration (symbolOf (firstMember.get()))
{
    if (firstMember != nullptr)
        members.push_back (std::move (firstMember));
}
GLSLStructDeclarationList::~GLSLStructDeclarationList() = default;

// The instance is not set here. For uniform Block { ... } b; the name Block is passed in, and b
// has to be attached afterwards; until then instance is null.
GLSLFieldDeclaration::GLSLFieldDeclaration (std::unique_ptr<GLSLTypeQualifier> blockQualifier, const Token* name,
                                            std::unique_ptr<GLSLStructDeclarationList> blockMembers)
    : GLSLDeclaration (symbolOf (name)),
      qualifier (std::move (blockQualifier)),
      blockName (stringCopyOf (name)),
      members (std::move (blockMembers)) {}
GLSLFieldDeclaration::~GLSLFieldDeclaration() = default;

//==============================================================================
GLSLStatement::GLSLStatement (int nodeSymbol) : GLSLNode (nodeSymbol) {}
GLSLStatement::~GLSLStatement() = default;

// A statement list is not itself a GLSLStatement, so nesting one inside another takes a
// GLSLCompoundStatement around it. A list made here has symbol 152 and one made from a first
// statement has 31, so the symbol is no sure test for a list.
GLSLStatementList::GLSLStatementList() : GLSLNode (GLSLSymbols::unnamed) {}
GLSLStatementList::GLSLStatementList (std::unique_ptr<GLSLStatement> first)
    : GLSLNode (GLSLSymbols::comma)
{
    if (first != nullptr)
        statements.push_back (std::move (first));
}
GLSLStatementList::~GLSLStatementList() = default;

// The walk in DefaultVisitor passes over newScope, so a visitor that tracks scopes must override
// visitCompoundStatement and read the flag there.
GLSLCompoundStatement::GLSLCompoundStatement (std::unique_ptr<GLSLStatementList> list, bool opensScope)
    : GLSLStatement (GLSLSymbols::leftBracket), statementList (std::move (list))
{
    newScope = opensScope;
}
GLSLCompoundStatement::~GLSLCompoundStatement() = default;

GLSLSimpleStatement::GLSLSimpleStatement (int nodeSymbol) : GLSLStatement (nodeSymbol) {}
GLSLSimpleStatement::~GLSLSimpleStatement() = default;

// Wraps a declaration so that it can stand among statements, since GLSLDeclaration does not derive
// from GLSLStatement.
GLSLDeclarationStatement::GLSLDeclarationStatement (std::unique_ptr<GLSLDeclaration> declared)
    : GLSLSimpleStatement (GLSLSymbols::unnamed), declaration (std::move (declared)) {}
GLSLDeclarationStatement::~GLSLDeclarationStatement() = default;

// A null expression stands for the empty statement, a lone semicolon.
GLSLExpressionStatement::GLSLExpressionStatement (std::unique_ptr<GLSLExpression> value)
    : GLSLSimpleStatement (GLSLSymbols::semicolon), expression (std::move (value)) {}
GLSLExpressionStatement::~GLSLExpressionStatement() = default;

// A null elseStatement means there is no else. An else if needs no form of its own: it is a
// further selection statement held in elseStatement.
GLSLSelectionStatement::GLSLSelectionStatement (std::unique_ptr<GLSLExpression> test, std::unique_ptr<GLSLStatement> whenTrue,
                                                std::unique_ptr<GLSLStatement> whenFalse)
    : GLSLSimpleStatement (GLSLSymbols::ifKeyword),
      condition (std::move (test)), thenStatement (std::move (whenTrue)), elseStatement (std::move (whenFalse)) {}
GLSLSelectionStatement::~GLSLSelectionStatement() = default;

// The body is one flat list in which labels stand beside ordinary statements: case 1: x = 2;
// break; makes three entries. To find the statements of a case, scan on from its label,
// remembering that control can fall through into the next one.
GLSLSwitchStatement::GLSLSwitchStatement (std::unique_ptr<GLSLExpression> value, std::unique_ptr<GLSLStatementList> statements)
    : GLSLSimpleStatement (GLSLSymbols::switchKeyword), expression (std::move (value)), body (std::move (statements)) {}
GLSLSwitchStatement::~GLSLSwitchStatement() = default;

GLSLCaseLabel::GLSLCaseLabel (std::unique_ptr<GLSLExpression> value)
    : GLSLSimpleStatement (GLSLSymbols::caseKeyword), expression (std::move (value)) {}
// The default label has symbol 69 instead of 68 and a null expression.
GLSLCaseLabel::GLSLCaseLabel() : GLSLSimpleStatement (GLSLSymbols::defaultKeyword) {}
GLSLCaseLabel::~GLSLCaseLabel() = default;

GLSLWhileStatement::GLSLWhileStatement (std::unique_ptr<GLSLCondition> test, std::unique_ptr<GLSLStatement> loopBody)
    : GLSLSimpleStatement (GLSLSymbols::whileKeyword), condition (std::move (test)), body (std::move (loopBody)) {}
GLSLWhileStatement::~GLSLWhileStatement() = default;

// The test is a bare expression, not a GLSLCondition as in the while and for loops, because a do
// loop cannot declare a variable in its test.
GLSLDoWhileStatement::GLSLDoWhileStatement (std::unique_ptr<GLSLExpression> test, std::unique_ptr<GLSLStatement> loopBody)
    : GLSLSimpleStatement (GLSLSymbols::doKeyword), body (std::move (loopBody)), condition (std::move (test)) {}
GLSLDoWhileStatement::~GLSLDoWhileStatement() = default;

// Neither constructor sets init or body; both must be attached afterwards. Omitted parts stay
// null, so for (;;) has no init, condition or increment.
GLSLForStatement::GLSLForStatement() : GLSLSimpleStatement (GLSLSymbols::forKeyword) {}
GLSLForStatement::GLSLForStatement (std::unique_ptr<GLSLCondition> test, std::unique_ptr<GLSLExpression> step)
    : GLSLSimpleStatement (GLSLSymbols::forKeyword), condition (std::move (test)), increment (std::move (step)) {}
GLSLForStatement::~GLSLForStatement() = default;

GLSLJumpStatement::GLSLJumpStatement (const Token* jumpKeyword)
    : GLSLSimpleStatement (symbolOf (jumpKeyword)), keyword (copyOf (jumpKeyword)) {}
GLSLJumpStatement::GLSLJumpStatement (const Token* jumpKeyword, std::unique_ptr<GLSLExpression> value)
    : GLSLSimpleStatement (symbolOf (jumpKeyword)), keyword (copyOf (jumpKeyword)), expression (std::move (value)) {}
// Builds a return without a source token: the symbol is 74 but keyword is null. Code that asks
// which jump this is should therefore test the symbol, which is set in all three forms.
GLSLJumpStatement::GLSLJumpStatement (std::unique_ptr<GLSLExpression> value)
    : GLSLSimpleStatement (GLSLSymbols::returnKeyword), expression (std::move (value)) {}
GLSLJumpStatement::~GLSLJumpStatement() = default;

GLSLRawCodeStatement::GLSLRawCodeStatement (std::string code)
    : GLSLSimpleStatement (GLSLSymbols::unnamed), text (std::move (code)) {}
GLSLRawCodeStatement::~GLSLRawCodeStatement() = default;

//==============================================================================
#define PGLSL_ACCEPT(Class) \
    void GLSL##Class::accept (GLSLNodeVisitor& visitor) { visitor.visit##Class (*this); }
// For CaseLabel this defines GLSLCaseLabel::accept, which calls visitor.visitCaseLabel (*this).
// Each class needs its own accept, as the type of *this picks the operation; with only the
// inherited one, a struct specifier would be visited as a plain type specifier. A name added to
// the list also needs a node class and a DefaultVisitor definition.
PGLSL_GLSL_NODE_CLASSES (PGLSL_ACCEPT)
#undef PGLSL_ACCEPT

} // namespace pglsl
