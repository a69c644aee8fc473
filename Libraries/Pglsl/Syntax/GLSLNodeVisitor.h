#pragma once

namespace pglsl
{

class GLSLNode;

/** The node classes that have a visit operation, in the visitor's slot order (the abstract node
    classes have none). X (Name) stands for the class GLSLName and the operation visitName. */
#define PGLSL_GLSL_NODE_CLASSES(X) \
    X (CompoundStatement) X (RawCodeStatement) X (WhileStatement) X (SwitchStatement) \
    X (SelectionStatement) X (JumpStatement) X (ForStatement) X (ExpressionStatement) \
    X (DoWhileStatement) X (DeclarationStatement) X (CaseLabel) X (StatementList) X (FunctionCall) \
    X (ExpressionList) X (ConditionalExpression) X (AssignmentExpression) X (BinaryExpression) \
    X (UnaryExpression) X (PostfixExpression) X (PrimaryExpression) X (StructSpecifier) \
    X (TypeSpecifier) X (TypeQualifier) X (StorageQualifier) X (PrecisionQualifier) X (ParameterQualifier) \
    X (LayoutQualifier) X (InterpolationQualifier) X (FunctionPrototype) X (Parameter) \
    X (Variable) X (Condition) X (FunctionDeclaration) X (FieldDeclaration) X (StructDeclarationList) \
    X (DeclarationList) X (FunctionDefinition) X (Translation)

#define PGLSL_DECLARE_CLASS(Class) class GLSL##Class;
PGLSL_GLSL_NODE_CLASSES (PGLSL_DECLARE_CLASS)
#undef PGLSL_DECLARE_CLASS

/** A walk over a GLSL syntax tree: a node's accept calls the one visit operation of its class, one
    per class of PGLSL_GLSL_NODE_CLASSES, in that order: visitCompoundStatement (GLSLCompoundStatement&)
    and so on. */
class GLSLNodeVisitor
{
public:
    virtual ~GLSLNodeVisitor() = default;

#define PGLSL_DECLARE_VISIT(Class) virtual void visit##Class (GLSL##Class& node) = 0;
    PGLSL_GLSL_NODE_CLASSES (PGLSL_DECLARE_VISIT)
#undef PGLSL_DECLARE_VISIT
};

/** Declares the override of every visit operation (in a visitor that implements them all). */
#define PGLSL_OVERRIDE_VISIT(Class) void visit##Class (GLSL##Class& node) override;

/** Visits every child of every node in a fixed order, so that an analysis overrides only the node
    classes it cares about and still reaches every node. Holds no state; never changes the tree. */
class DefaultVisitor : public GLSLNodeVisitor
{
public:
    PGLSL_GLSL_NODE_CLASSES (PGLSL_OVERRIDE_VISIT)

    /** Calls node->accept (visitor) unless the node is null. */
    static void visitNode (GLSLNodeVisitor& visitor, GLSLNode* node);
};

} // namespace pglsl
