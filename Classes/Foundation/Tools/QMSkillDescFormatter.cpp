/*
 * Replaces placeholders in description text in three stages. convert() finds each pair of braces
 * and splits its content at the first colon. rewriteExpression() turns the names in the right part
 * into plain numbers, which QMExpression evaluates. formatFloat() then checks the left part piece
 * by piece and prints the value with it, or refuses it.
 */
#include "Classes/Foundation/Tools/QMSkillDescFormatter.h"

#include <cstdio>
#include <cstring>

#include "Classes/Foundation/Tools/QMExpression.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// strchr finds the terminator too: a NUL byte of the text would pass for a
// flag or a conversion letter and end the format handed to snprintf early.
bool isOneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

// Reads at most two digits; false when more follow.
bool readSmallNumber(const std::string& text, size_t& i) {
    // No digits at all also pass, since width and precision are optional. The index is moved past
    // the digits in either case.
    size_t start = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    return i - start <= 2;
}

std::string rewriteExpression(const std::string& expression, int attack,
                              const QMSkillDescFormatter::Attribute& attribute) {
    std::string out;
    size_t i = 0;
    while (i < expression.size()) {
        char c = expression[i];
        if (c == 'H') {
            // The range 'A' to 'z' also covers the underscore that lies between the two alphabets,
            // which "H_atk" needs. The name ends at an operator or digit, so with attack 120 and
            // attribute 1 at 1.5, "H_atk*P1" becomes "120*1.5".
            size_t end = i + 1;
            while (end < expression.size() && expression[end] >= 'A' && expression[end] <= 'z') ++end;
            if (expression.compare(i, end - i, "H_atk") == 0) out += std::to_string(attack);
            i = end;
        } else if (c == 'P' && i + 1 < expression.size() && isDigit(expression[i + 1])) {
            size_t end = i + 1;
            int n = 0;
            while (end < expression.size() && isDigit(expression[end])) {
                // Stops n from growing past 999999, so a long run of digits can't overflow the
                // int; the remaining digits are still consumed.
                if (n < 100000) n = n * 10 + (expression[end] - '0');
                ++end;
            }
            char number[32];
            std::snprintf(number, sizeof number, "%g", double(attribute(n)));
            out += number;
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

std::optional<std::string> QMSkillDescFormatter::formatFloat(const std::string& format, double value) {
    std::string out;
    bool converted = false;
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // Only one value is passed to snprintf, so a second conversion would read an argument that
        // isn't there.
        if (converted) return std::nullopt;
        size_t start = i++;
        while (i < format.size() && isOneOf(format[i], "-+ #0")) ++i;
        if (!readSmallNumber(format, i)) return std::nullopt;
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (!readSmallNumber(format, i)) return std::nullopt;
        }
        // Refuses anything else after width and precision, such as "%d", "%s", "%*f" or "%lf", as
        // well as a format that ends too soon.
        if (i >= format.size() || !isOneOf(format[i], "fFeEgGaA")) return std::nullopt;
        ++i;
        // Only the checked conversion reaches printf.
        const std::string spec = format.substr(start, i - start);
        // Large enough for a float at the greatest accepted width and precision: up to 39 digits,
        // a point, 99 decimals and a sign. A much larger double is cut short by snprintf, not
        // written past the end.
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
        out += buffer;
        converted = true;
    }
    if (!converted) return std::nullopt;
    return out;
}

std::string QMSkillDescFormatter::convert(const std::string& desc, int attack, const Attribute& attribute) {
    std::string out;
    size_t i = 0;
    while (i < desc.size()) {
        if (desc[i] != '{') {
            out += desc[i++];
            continue;
        }
        size_t close = desc.find('}', i + 1);
        if (close == std::string::npos) {
            out.append(desc, i, std::string::npos);
            break;
        }
        const std::string inside = desc.substr(i + 1, close - i - 1);
        const size_t colon = inside.find(':');
        if (colon == std::string::npos) {
            out.append(desc, i, close - i + 1);
        } else {
            const std::string format = inside.substr(0, colon);
            // With attack 25, "{%.1f%%:H_atk*0.5}" evaluates "25*0.5" and prints "12.5%".
            const float value = QMExpression::evaluate(rewriteExpression(inside.substr(colon + 1), attack, attribute));
            // A refused format appears as its own text, without braces or expression: "{%d:5}"
            // leaves "%d".
            out += formatFloat(format, double(value)).value_or(format);
        }
        i = close + 1;
    }
    return out;
}
