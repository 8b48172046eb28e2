#pragma once
// The small arithmetic evaluator behind VornTools::cal: numbers, + - * / with
// the usual priorities, left to right, and parentheses (which may nest; an
// unclosed one runs to the end). There is no unary minus: an operator short of
// an operand takes 0 for it, so "-3" is 0 - 3. Other characters are skipped.

#include <string_view>

class QMExpression {
public:
    static float evaluate(std::string_view text);
};
