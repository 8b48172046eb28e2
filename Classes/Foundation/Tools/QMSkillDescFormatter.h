#pragma once
// Fills the placeholders of a skill description: "{format:expression}".
//
// In the expression "H_atk" stands for the hero's attack and "P<n>" for the
// skill's attribute n (from 1) at the hero's skill level; other names after
// "H" are dropped. The expression is evaluated with VornTools::cal and printed
// with the format.
//
// The format comes from table data, so it is never handed to printf as it
// stands: it may hold literal text and "%%", and exactly one floating-point
// conversion (%f, %e, %g, %a, upper or lower case) with optional flags, a
// width and a precision below 100. Any other format is printed as literal text.
// A placeholder without ":" and an unclosed "{" are copied as they stand.

#include <functional>
#include <optional>
#include <string>

class QMSkillDescFormatter {
public:
    // Attribute n (from 1) of the skill; 0 for an attribute it lacks.
    using Attribute = std::function<float(int n)>;

    static std::string convert(const std::string& desc, int attack, const Attribute& attribute);

    // `value` printed with a format of the accepted form; nothing otherwise.
    static std::optional<std::string> formatFloat(const std::string& format, double value);
};
