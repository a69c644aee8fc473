#pragma once

#include <string>
#include <vector>

namespace pglsl
{

/** One entry of an LR action table, made by a generated table lookup; the caller owns it. */
class ParserAction
{
public:
    enum Kind { transition = 0, reduce = 1, error = 2, accept = 3 };

    ParserAction (int kind, int pid);
    virtual ~ParserAction() = default;

    /** The expression that rebuilds the action: "ParserActionReduce(7);" and so on. */
    virtual std::string toCode() const;

    /** "transition -> 12", "reduce: pid = 7", "error" or "accept". */
    virtual std::string toString() const;

    int kind;
    int pid;  ///< the next state of a transition, the production of a reduce, 0 otherwise
};

class ParserActionTransition : public ParserAction
{
public:
    explicit ParserActionTransition (int nextState) : ParserAction (transition, nextState) {}
};

class ParserActionReduce : public ParserAction
{
public:
    explicit ParserActionReduce (int production) : ParserAction (reduce, production) {}
};

class ParserActionError : public ParserAction
{
public:
    explicit ParserActionError (std::string errorMessage = {})
        : ParserAction (error, 0), message (std::move (errorMessage)) {}

    std::string message;
};

class ParserActionAccept : public ParserAction
{
public:
    ParserActionAccept() : ParserAction (accept, 0) {}
};

/** A grammar rule as the tables give it: the head's symbol and the body's symbols in order. */
class Production
{
public:
    Production (int head, const int* body, int count);
    Production (int head, std::vector<int> body);

    int head;
    std::vector<int> body;
};

/** A syntax error: where the offending token stood and what the parser says about it. */
class ParseError
{
public:
    /** "Error in line L near position P:\n" and the message when both are above 0; the message alone
        otherwise. */
    std::string toString() const;

    int line = 0;
    int position = 0;
    std::string message;
};

} // namespace pglsl
