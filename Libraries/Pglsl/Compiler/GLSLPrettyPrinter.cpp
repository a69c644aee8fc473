// GLSL printing: writes a syntax tree back as GLSL text in the compiler's layout, and a prototype
// as a signature without parameter names for comparing declarations.

#include "Pglsl/Compiler/GLSLPrettyPrinter.h"

#include <sstream>

namespace pglsl
{

// The list must hold exactly one variable, and that one must bear the placeholder name. The null
// tests come before the text is read, so a missing variable or name counts as an ordinary
// declaration.
bool hasNoDeclarator (const GLSLDeclarationList& list)
{
    return list.variables.size() == 1 && list.variables.front() != nullptr
        && list.variables.front()->name != nullptr && list.variables.front()->name->text == declaratorPlaceholder;
}

std::string getTokenText (const Token* token, const TerminalsMap& terminals)
{
    if (token == nullptr)
        return {};
    // A generic token has its own text, which the terminal table cannot supply from the id alone,
    // so it is asked first.
    if (auto* generic = dynamic_cast<const GenericToken*> (token))
        return generic->text;
    return terminals.getTerminalName (token->id);
}

//==============================================================================
PrettyPrinterVisitor::PrettyPrinterVisitor (std::ostream& s, const TerminalsMap& t) : stream (s), terminals (t) {}

// Indentation is written late, with the first text of a line, so the level in force at that moment
// counts and not the one at the preceding endLine. Level 2 gives four blanks. An empty text starts
// the line too, and line feeds inside the text are not followed by indentation.
void PrettyPrinterVisitor::write (const std::string& text)
{
    if (! lineStarted)
    {
        for (std::int64_t i = 0; i < indentation; ++i)
            stream << "  ";
        lineStarted = true;
    }
    stream << text;
}

// A null token, or one without text, adds no characters but still goes through write and so starts
// the line.
void PrettyPrinterVisitor::writeToken (const Token* token)
{
    write (getTokenText (token, terminals));
}

// Writes no indentation, so two calls in a row leave a truly empty line without trailing blanks.
void PrettyPrinterVisitor::endLine()
{
    stream << '\n';
    stream.flush();
    lineStarted = false;
}

//==============================================================================
void GLSLPrettyPrinterVisitor::printSubStatement (GLSLStatement* statement)
{
    // A block keeps its braces at the level of the statement that owns it, and writeBlock indents
    // the content. Raising the level here as well would indent a block twice. A single statement
    // has no braces, so in "if (a) x = 1;" the assignment goes to the next line, two blanks
    // deeper.
    const bool deeper = dynamic_cast<GLSLCompoundStatement*> (statement) == nullptr;
    if (deeper)
        ++indentation;
    visitChild (statement);
    if (deeper)
        --indentation;
}

// The content must end its own last line, or the closing brace would follow on it. The level drops
// before "}" is written, which lines it up with "{". The line stays open so that callers can add a
// semicolon or an instance name, as in "} camera;".
void GLSLPrettyPrinterVisitor::writeBlock (GLSLNode* content)
{
    write ("{");
    endLine();
    ++indentation;
    visitChild (content);
    --indentation;
    write ("}");
}

void GLSLPrettyPrinterVisitor::endStatement()
{
    write (";");
    endLine();
}

// Ties the separator to the child, so an absent qualifier or receiver leaves no stray blank or dot
// behind.
void GLSLPrettyPrinterVisitor::writeChildThen (GLSLNode* child, const char* text)
{
    if (child == nullptr)
        return;
    visitChild (child);
    write (text);
}

void GLSLPrettyPrinterVisitor::writeThenChild (const char* text, GLSLNode* child)
{
    if (child == nullptr)
        return;
    write (text);
    visitChild (child);
}

// The flag decides whether brackets are written, not the presence of a size.
void GLSLPrettyPrinterVisitor::writeArrayPart (bool isArray, GLSLExpression* size)
{
    if (! isArray)
        return;
    write ("[");
    visitChild (size);
    write ("]");
}

// Ends the line that writeBlock leaves open, since nothing follows the brace of a plain block.
void GLSLPrettyPrinterVisitor::visitCompoundStatement (GLSLCompoundStatement& node)
{
    writeBlock (node.statementList.get());
    endLine();
}

// The text goes out as it stands: the first line gets the current indentation, later lines keep
// their own.
void GLSLPrettyPrinterVisitor::visitRawCodeStatement (GLSLRawCodeStatement& node)
{
    write (node.text);
    // The text has ended the line without endLine, so the line state is set by hand; otherwise the
    // next write would lack its indentation. The test for empty text must come first, as back() on
    // an empty string is undefined. Text without a final line feed leaves the line open for what
    // follows.
    if (! node.text.empty() && node.text.back() == '\n')
        lineStarted = false;
}

void GLSLPrettyPrinterVisitor::visitWhileStatement (GLSLWhileStatement& node)
{
    write ("while (");
    visitChild (node.condition.get());
    write (")");
    endLine();
    printSubStatement (node.body.get());
}

void GLSLPrettyPrinterVisitor::visitSwitchStatement (GLSLSwitchStatement& node)
{
    write ("switch (");
    visitChild (node.expression.get());
    write (")");
    endLine();
    // The braces of the switch are written here, around whatever the body prints as the content of
    // the block.
    writeBlock (node.body.get());
    endLine();
}

// The then branch has ended its own line by the time "else" is written. An if in the else branch
// is not a block, so it goes on a new line one level deeper, and a chain of else-ifs moves right
// by two blanks at each link.
void GLSLPrettyPrinterVisitor::visitSelectionStatement (GLSLSelectionStatement& node)
{
    write ("if (");
    visitChild (node.condition.get());
    write (")");
    endLine();
    printSubStatement (node.thenStatement.get());
    if (node.elseStatement != nullptr)
    {
        write ("else");
        endLine();
        printSubStatement (node.elseStatement.get());
    }
}

void GLSLPrettyPrinterVisitor::visitJumpStatement (GLSLJumpStatement& node)
{
    // The keyword comes from the node's symbol through the terminal table. The blank belongs to
    // the expression, so a bare return prints as "return;".
    write (terminals.getTerminalName (node.symbol));
    writeThenChild (" ", node.expression.get());
    endStatement();
}

void GLSLPrettyPrinterVisitor::visitForStatement (GLSLForStatement& node)
{
    write ("for (");
    // An init that is a declaration or an expression statement brings its own semicolon and line
    // end through endStatement, which is why only the second semicolon is written here. "for (int
    // i = 0; i < 4; i++)" therefore breaks after "int i = 0;" and goes on with "i < 4; i++)" on
    // the next line.
    visitChild (node.init.get());
    visitChild (node.condition.get());
    write ("; ");
    visitChild (node.increment.get());
    write (")");
    endLine();
    printSubStatement (node.body.get());
}

void GLSLPrettyPrinterVisitor::visitExpressionStatement (GLSLExpressionStatement& node)
{
    visitChild (node.expression.get());
    endStatement();
}

void GLSLPrettyPrinterVisitor::visitDoWhileStatement (GLSLDoWhileStatement& node)
{
    write ("do");
    endLine();
    printSubStatement (node.body.get());
    endLine();
    write ("while (");
    visitChild (node.condition.get());
    write (");");
    endLine();
}

// Leaves the line open, so the next statement follows on the same line, as in "case 1: x = 2;",
// and labels that share a statement stand side by side.
void GLSLPrettyPrinterVisitor::visitCaseLabel (GLSLCaseLabel& node)
{
    if (node.expression == nullptr)
    {
        write ("default: ");
        return;
    }
    write ("case ");
    visitChild (node.expression.get());
    write (": ");
}

// A call names either a callee or a type to construct, and the callee wins if both are set. The
// receiver and its dot come first, as in weights.length().
void GLSLPrettyPrinterVisitor::visitFunctionCall (GLSLFunctionCall& node)
{
    writeChildThen (node.receiver.get(), ".");
    if (node.callee != nullptr)
        writeToken (node.callee.get());
    else if (node.constructorType != nullptr)
    {
        // An array constructor names its size as GLSL does: float[3](...).
        writeToken (node.constructorType->typeName.get());
        writeArrayPart (node.constructorType->isArray, node.constructorType->arraySize.get());
    }
    write ("(");
    writeSeparated (node.arguments, ", ");
    write (")");
}

void GLSLPrettyPrinterVisitor::visitExpressionList (GLSLExpressionList& node)
{
    writeSeparated (node.expressions, ", ");
}

void GLSLPrettyPrinterVisitor::visitConditionalExpression (GLSLConditionalExpression& node)
{
    visitChild (node.condition.get());
    write (" ? ");
    visitChild (node.trueExpression.get());
    write (" : ");
    visitChild (node.falseExpression.get());
}

void GLSLPrettyPrinterVisitor::writeOperation (GLSLExpression* left, const Token* operatorToken, GLSLExpression* right)
{
    visitChild (left);
    write (" ");
    writeToken (operatorToken);
    write (" ");
    visitChild (right);
}

void GLSLPrettyPrinterVisitor::visitAssignmentExpression (GLSLAssignmentExpression& node)
{
    writeOperation (node.left.get(), node.token.get(), node.right.get());
}

void GLSLPrettyPrinterVisitor::visitBinaryExpression (GLSLBinaryExpression& node)
{
    writeOperation (node.left.get(), node.token.get(), node.right.get());
}

void GLSLPrettyPrinterVisitor::visitUnaryExpression (GLSLUnaryExpression& node)
{
    writeToken (node.token.get());
    visitChild (node.operand.get());
}

// The token holds the operator or the opening mark, and only the closing bracket is added here.
// For a[2] the parts are "a", "[", "2" and "]"; for v.xy they are "v", "." and "xy"; for i++ just
// "i" and "++".
void GLSLPrettyPrinterVisitor::visitPostfixExpression (GLSLPostfixExpression& node)
{
    visitChild (node.operand.get());
    writeToken (node.token.get());
    if (node.fieldName != nullptr)
        writeToken (node.fieldName.get());
    writeChildThen (node.index.get(), "]");
}

// The only place that writes grouping parentheses. A rewriter that puts a sum under a product must
// wrap it in such a node, or "(a + b) * c" prints as "a + b * c".
void GLSLPrettyPrinterVisitor::visitPrimaryExpression (GLSLPrimaryExpression& node)
{
    if (node.subExpression != nullptr)
    {
        write ("(");
        visitChild (node.subExpression.get());
        write (")");
        return;
    }
    writeToken (node.token.get());
}

// The line stays open after the closing brace, so that the declaration list around it can add a
// variable name or just the semicolon.
void GLSLPrettyPrinterVisitor::visitStructSpecifier (GLSLStructSpecifier& node)
{
    write ("struct ");
    writeToken (node.name.get());
    if (node.baseName != nullptr)
    {
        write (" : ");
        writeToken (node.baseName.get());
    }
    endLine();
    writeBlock (node.members.get());
}

void GLSLPrettyPrinterVisitor::visitTypeSpecifier (GLSLTypeSpecifier& node)
{
    writeChildThen (node.typeQualifier.get(), " ");
    if (node.precision != nullptr)
    {
        // "precision highp float;" states a default; "highp float x;" qualifies one declaration.
        if (inPrecisionStatement)
            write ("precision ");
        visitChild (node.precision.get());
        write (" ");
    }
    // A type name token with id 0 counts as no type name, so that only the qualifier part is
    // printed.
    if (node.typeName != nullptr && node.typeName->id != 0)
        writeToken (node.typeName.get());
    writeArrayPart (node.isArray, node.arraySize.get());
}

void GLSLPrettyPrinterVisitor::visitTypeQualifier (GLSLTypeQualifier& node)
{
    bool first = true;
    // Puts a blank before each part but the first. It holds first by reference, so the state
    // carries over from one part to the next: flat and out give "flat out", out alone gives "out".
    auto separate = [this, &first]
    {
        if (! first)
            write (" ");
        first = false;
    };
    if (node.invariant)
    {
        separate();
        write ("invariant");
    }
    // The parts sit in separate fields, so their printed order is fixed here: invariant,
    // interpolation, layout, storage. The casts give the list one common element type, without
    // which it could not be deduced.
    for (GLSLNode* part : { static_cast<GLSLNode*> (node.interpolation.get()), static_cast<GLSLNode*> (node.layout.get()),
                            static_cast<GLSLNode*> (node.storage.get()) })
    {
        if (part != nullptr)
        {
            separate();
            visitChild (part);
        }
    }
}

void GLSLPrettyPrinterVisitor::visitStorageQualifier (GLSLStorageQualifier& node)
{
    if (node.centroid)
        write ("centroid ");
    writeToken (node.token.get());
}

void GLSLPrettyPrinterVisitor::visitPrecisionQualifier (GLSLPrecisionQualifier& node) { writeToken (node.token.get()); }
void GLSLPrettyPrinterVisitor::visitParameterQualifier (GLSLParameterQualifier& node) { writeToken (node.token.get()); }
void GLSLPrettyPrinterVisitor::visitInterpolationQualifier (GLSLInterpolationQualifier& node) { writeToken (node.token.get()); }

// An entry may stand alone or carry a value, as in "layout (triangle_strip, max_vertices = 3)".
void GLSLPrettyPrinterVisitor::visitLayoutQualifier (GLSLLayoutQualifier& node)
{
    write ("layout (");
    for (std::size_t i = 0; i < node.entries.size(); ++i)
    {
        if (i > 0)
            write (", ");
        writeToken (node.entries[i].identifier.get());
        if (node.entries[i].value != nullptr)
        {
            write (" = ");
            writeToken (node.entries[i].value.get());
        }
    }
    write (")");
}

// Shared by both printers. The parameters go through the virtual visitVariable, which is how the
// signature printer leaves their names out without a loop of its own.
void GLSLPrettyPrinterVisitor::writePrototype (GLSLFunctionPrototype& node, bool withReturnType)
{
    if (withReturnType)
        writeChildThen (node.returnType.get(), " ");
    if (node.name != nullptr)
        write (node.name->text);
    write ("(");
    writeSeparated (node.parameters, ", ");
    write (")");
}

void GLSLPrettyPrinterVisitor::visitFunctionPrototype (GLSLFunctionPrototype& node)
{
    visitChild (node.returnType.get());
    write (" ");
    // False because the return type and its blank have just been written.
    writePrototype (node, false);
}

// The blank after the type does not depend on the variable, so it also appears where the variable
// prints nothing, as in the signature "f(vec3 )".
void GLSLPrettyPrinterVisitor::visitParameter (GLSLParameter& node)
{
    if (node.isConst)
        write ("const ");
    writeChildThen (node.qualifier.get(), " ");
    visitChild (node.type.get());
    write (" ");
    visitChild (node.variable.get());
}

void GLSLPrettyPrinterVisitor::visitVariable (GLSLVariable& node)
{
    if (node.name != nullptr)
        write (node.name->text);
    writeArrayPart (node.isArray, node.arraySize.get());
    writeThenChild (" = ", node.initializer.get());
}

// Type and name are set for a condition that declares its variable; a plain condition comes down
// to its expression.
void GLSLPrettyPrinterVisitor::visitCondition (GLSLCondition& node)
{
    writeChildThen (node.type.get(), " ");
    if (node.name != nullptr)
    {
        write (" ");
        writeToken (node.name.get());
        write (" = ");
    }
    visitChild (node.expression.get());
}

void GLSLPrettyPrinterVisitor::visitFunctionDeclaration (GLSLFunctionDeclaration& node)
{
    visitChild (node.prototype.get());
    endStatement();
}

// The block name ends its line and the members follow in braces, each ending its own line. The
// semicolon has to wait until after the instance name.
void GLSLPrettyPrinterVisitor::visitFieldDeclaration (GLSLFieldDeclaration& node)
{
    writeChildThen (node.qualifier.get(), " ");
    writeToken (node.blockName.get());
    endLine();
    writeBlock (node.members.get());
    if (node.instance != nullptr)
    {
        // The block's instance name stands between the brace and the semicolon, as in GLSL.
        write (" ");
        visitChild (node.instance.get());
    }
    endStatement();
}

void GLSLPrettyPrinterVisitor::visitStructDeclarationList (GLSLStructDeclarationList& node)
{
    for (auto& member : node.members)
        visitChild (member.get());
}

// The placeholder variable must not reach the output, so without a declarator the type is followed
// by the semicolon at once, as in "precision highp float;".
void GLSLPrettyPrinterVisitor::visitDeclarationList (GLSLDeclarationList& node)
{
    const bool noDeclarator = hasNoDeclarator (node);
    const bool outer = inPrecisionStatement;
    // Set anew for each list and restored afterwards, because lists nest: a struct declaration has
    // no declarator and sets the flag, while its member "highp float x;" has one and must clear
    // it. With the struct's flag still set, the member would print as "precision highp float x;".
    inPrecisionStatement = noDeclarator;
    visitChild (node.type.get());
    inPrecisionStatement = outer;

    if (! noDeclarator)
    {
        write (" ");
        writeSeparated (node.variables, ", ");
    }
    endStatement();
}

void GLSLPrettyPrinterVisitor::visitFunctionDefinition (GLSLFunctionDefinition& node)
{
    visitChild (node.prototype.get());
    endLine();
    visitChild (node.body.get());
    // A body that is a block has already ended its line, so this leaves an empty line after the
    // function.
    endLine();
}

//==============================================================================
FunctionPrototypePrettyPrinterVisitor::FunctionPrototypePrettyPrinterVisitor (std::ostream& s, const TerminalsMap& t, bool withReturn)
    : GLSLPrettyPrinterVisitor (s, t), withReturnType (withReturn)
{
}

// The return type is optional because GLSL overloads cannot differ in it alone. "float f (vec3 n)"
// gives "float f(vec3 )" with it and "f(vec3 )" without. Const and parameter qualifiers are still
// printed and so count in a comparison.
void FunctionPrototypePrettyPrinterVisitor::visitFunctionPrototype (GLSLFunctionPrototype& node)
{
    writePrototype (node, withReturnType);
}

// The size stays because it is part of the parameter's type: float a[2] and float a[3] must not
// print alike. The override holds for any variable this printer meets, so it suits prototypes and
// not function bodies.
void FunctionPrototypePrettyPrinterVisitor::visitVariable (GLSLVariable& node)
{
    writeArrayPart (node.isArray, node.arraySize.get());
}

//==============================================================================
void printGLSL (GLSLNode& node, const TerminalsMap& terminals, std::ostream& stream)
{
    // A new printer starts at level 0, so a node taken from deep inside a tree prints from the
    // left margin.
    GLSLPrettyPrinterVisitor printer (stream, terminals);
    node.accept (printer);
}

// An expression comes back without a line end, which lets callers join it into names such as
// "lights_2"; a statement keeps the line feed from endStatement.
std::string toGLSL (GLSLNode* node, const TerminalsMap& terminals)
{
    if (node == nullptr)
        return {};
    std::ostringstream text;
    printGLSL (*node, terminals, text);
    return text.str();
}

// A function declaration passed here also gets the semicolon and line end of
// visitFunctionDeclaration, so texts to be compared should come from the same kind of node.
std::string toPrototypeText (GLSLNode* node, const TerminalsMap& terminals, bool withReturnType)
{
    if (node == nullptr)
        return {};
    std::ostringstream text;
    FunctionPrototypePrettyPrinterVisitor printer (text, terminals, withReturnType);
    node->accept (printer);
    return text.str();
}

} // namespace pglsl
