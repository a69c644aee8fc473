/*
 * Turns the GLSL printer into an outline printer by wrapping the visit of each listed node class
 * in beginNode and endNode. The macro generates one override per class: it opens a line with the
 * label, lets the named base visit write the node and walk to its children, then closes the level.
 * Children come back to these overrides through virtual dispatch, so nesting in the tree becomes
 * depth in the text. The shared state is the inherited indentation, which must be back at its old
 * value when a visit ends.
 */
#include "Pglsl/Compiler/TreePrettyPrinter.h"

namespace pglsl
{

// Ends the line in progress, so a child starts below what its parent has written so far. The label
// is written before the indentation grows: a node at depth 2 has its label at depth 2, and its
// children's labels go to depth 3.
void TreePrettyPrinterVisitor::beginNode (const char* label)
{
    endLine();
    write (label);
    write (" ");
    ++indentation;
}

// Undoes the increment of the matching beginNode; without the pair, the lines that follow would be
// shifted.
void TreePrettyPrinterVisitor::endNode()
{
    --indentation;
    write ("");
}

// Each node: its label, what the GLSL printer writes for it (its children through this printer),
// and the end of its level. Three classes the GLSL printer only walks through.
#define PGLSL_TREE_NODE(Class, label, Base)                                  \
    void TreePrettyPrinterVisitor::visit##Class (GLSL##Class& node)          \
    {                                                                        \
        beginNode (label);                                                   \
        Base::visit##Class (node);                                           \
        endNode();                                                           \
    }

// This line defines visitCompoundStatement, taking a GLSLCompoundStatement. The macro names Base
// in its call to bypass virtual dispatch; an unqualified call would enter the same override again
// without end.
PGLSL_TREE_NODE (CompoundStatement, "compound-statement", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (RawCodeStatement, "raw-code-statement", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (WhileStatement, "while-statement", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (SwitchStatement, "switch-statement", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (SelectionStatement, "selection-statement", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (JumpStatement, "jump-statement", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (ForStatement, "for-statement", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (ExpressionStatement, "expression-statement", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (DoWhileStatement, "do-while-statement", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (DeclarationStatement, "declaration-statement", DefaultVisitor)
PGLSL_TREE_NODE (CaseLabel, "case-label", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (StatementList, "statement-list", DefaultVisitor)
PGLSL_TREE_NODE (FunctionCall, "function-call", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (ExpressionList, "expression-list", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (ConditionalExpression, "condition-expression", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (AssignmentExpression, "assignment-expression", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (BinaryExpression, "binary-expression", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (UnaryExpression, "unary-expression", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (PostfixExpression, "postfix-expression", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (PrimaryExpression, "primary-expression", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (StructSpecifier, "struct-specifier", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (TypeSpecifier, "type-specifier", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (TypeQualifier, "type-qualifier", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (StorageQualifier, "storage-qualifier", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (PrecisionQualifier, "precision-qualifier", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (ParameterQualifier, "parameter-qualifier", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (LayoutQualifier, "layout-qualifier", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (InterpolationQualifier, "interpolation-qualifier", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (FunctionPrototype, "function-prototype", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (Parameter, "parameter", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (Variable, "variable", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (Condition, "condition", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (FunctionDeclaration, "function-definition", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (FieldDeclaration, "field-declaration", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (StructDeclarationList, "struct-declaration-list", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (DeclarationList, "declaration-list", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (FunctionDefinition, "function-definition", GLSLPrettyPrinterVisitor)
PGLSL_TREE_NODE (Translation, "translation", DefaultVisitor)

#undef PGLSL_TREE_NODE

} // namespace pglsl
