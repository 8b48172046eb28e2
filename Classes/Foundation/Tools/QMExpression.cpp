/*
 * Evaluates arithmetic text in one left-to-right scan with two stacks, one for values and one for
 * pending operators. An operator is applied once a following one of equal or lower priority
 * arrives, or at the end of the text. Parentheses are evaluated by a recursive call whose result
 * is pushed like a number.
 */
#include "Classes/Foundation/Tools/QMExpression.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

int priority(char op) { return (op == '*' || op == '/') ? 1 : 0; }

bool isOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

float pop(std::vector<float>& values) {
    if (values.empty()) return 0.0f;
    float v = values.back();
    values.pop_back();
    return v;
}

void apply(std::vector<float>& values, char op) {
    // The right operand was pushed last, so it comes off first; swapping these two lines would
    // turn 8-3 into 3-8.
    float right = pop(values);
    float left = pop(values);
    switch (op) {
        case '+': values.push_back(left + right); break;
        case '-': values.push_back(left - right); break;
        case '*': values.push_back(left * right); break;
        default: values.push_back(left / right); break;
    }
}

} // namespace

float QMExpression::evaluate(std::string_view text) {
    std::vector<float> values;
    std::vector<char> ops;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            size_t end = i;
            while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
            // The whole run of digits and dots is consumed, but strtof stops at a second dot:
            // "1.2.3" counts as 1.2.
            std::string number(text.substr(i, end - i));
            values.push_back(std::strtof(number.c_str(), nullptr));
            i = end;
        } else if (isOperator(c)) {
            // Equal priority also applies, which makes operators group to the left: 8-3-2 becomes
            // 5-2 = 3, not 8-1 = 7.
            while (!ops.empty() && priority(ops.back()) >= priority(c)) {
                apply(values, ops.back());
                ops.pop_back();
            }
            ops.push_back(c);
            ++i;
        } else if (c == '(') {
            size_t depth = 1, end = i + 1;
            for (; end < text.size(); ++end) {
                if (text[end] == '(') ++depth;
                if (text[end] == ')' && --depth == 0) break;
            }
            values.push_back(evaluate(text.substr(i + 1, end - i - 1)));
            // Without a closing parenthesis, end already equals the text size and must not be
            // moved past it.
            i = end < text.size() ? end + 1 : end;
        } else {
            ++i;
        }
    }
    while (!ops.empty()) {
        apply(values, ops.back());
        ops.pop_back();
    }
    return values.empty() ? 0.0f : values.back();
}
