// Terms of the script's if command: left side, operator, right side, compared as integers.
//
// The if command splits a term, replaces sides that name integer variables by their values,
// then evaluates the rewritten term, catching std::invalid_argument for a malformed one. The
// parser holds no state, so one object serves any number of terms.
#pragma once

#include <string>
#include <string_view>

namespace Utility {

class ExpressionParser {
public:
    // Operator codes: positions in the operator table, whose two-character operators come
    // first so that "<=" is found before "<".
    enum Code : int { kEqual, kNotEqual, kLessEqual, kGreaterEqual, kLess, kGreater };

    virtual ~ExpressionParser() = default;

    // Byte index of the first operator, in table order, that first occurs past index 0, its
    // text in `op`; -1, with `op` untouched, when there is none.
    int FindOperator(std::string_view text, std::string& op) const;
    // Cuts `term` at its operator and trims both sides. Throws std::invalid_argument, leaving
    // the outputs untouched, when the term is malformed.
    void Split(const std::string& term, std::string& left, std::string& op,
               std::string& right) const;
    // Reads both sides as "%d" does (0 when a side does not start with a number, saturated
    // to the int range) and compares them; an unknown code gives false.
    bool Compare(const std::string& left, int code, const std::string& right) const;
    // Split, then Compare. Throws std::invalid_argument for a malformed term.
    bool Evaluate(const std::string& term) const;
};

}  // namespace Utility
