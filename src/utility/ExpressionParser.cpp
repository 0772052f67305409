/*
 * Parses and evaluates integer comparison terms. Evaluate calls Split, which finds the operator
 * through FindOperator and trims both sides, then turns the operator text back into its table
 * index for Compare. A malformed term ends in ThrowMalformed with std::invalid_argument before any
 * output is written. The search follows table order, so two-character operators are tried before
 * the one-character operators they start with.
 */
#include "utility/ExpressionParser.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "utility/TextConversion.h"

namespace Utility {
namespace {

// Indexed by ExpressionParser::Code.
constexpr std::array<std::string_view, 6> kOperators = {"==", "!=", "<=", ">=", "<", ">"};

// strtol gives 0 when no digits lead the side, and the clamp saturates values beyond int, so
// "99999999999" reads as INT_MAX.
int ReadInt(const std::string& side) {
    const long value = std::strtol(side.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

[[noreturn]] void ThrowMalformed(const std::string& term, const char* reason) {
    throw std::invalid_argument("comparison term \"" + term + "\": " + reason);
}

}  // namespace

int ExpressionParser::FindOperator(std::string_view text, std::string& op) const {
    // For "a<=b", "==" and "!=" are not found, then "<=" matches at 1, so "<" at the same index is
    // never tried.
    for (const std::string_view candidate : kOperators) {
        // An operator at index 0 has no left side; it is passed over even if it comes again.
        const std::size_t pos = FindText(text, candidate);
        if (pos != std::string_view::npos && pos > 0) {
            op = candidate;
            return static_cast<int>(pos);
        }
    }
    return -1;
}

void ExpressionParser::Split(const std::string& term, std::string& left, std::string& op,
                             std::string& right) const {
    // Fewer than three bytes cannot hold a left side, an operator and a right side.
    if (term.size() < 3) ThrowMalformed(term, "too short");
    std::string found;
    const int pos = FindOperator(term, found);
    if (pos < 0) ThrowMalformed(term, "no operator after the left side");
    const std::size_t rightStart = static_cast<std::size_t>(pos) + found.size();
    // For "a<" the right side would start at 2, which is the term's length.
    if (rightStart >= term.size()) ThrowMalformed(term, "nothing after the operator");

    const std::string_view whole = term;
    const std::string_view leftSide = TrimSpace(whole.substr(0, pos));
    const std::string_view rightSide = TrimSpace(whole.substr(rightStart));
    std::string unused;
    // Rejects chained terms: in "a<b<c" the right side "b<c" holds "<" past index 0.
    if (FindOperator(leftSide, unused) >= 0) ThrowMalformed(term, "left side holds an operator");
    if (FindOperator(rightSide, unused) >= 0) {
        ThrowMalformed(term, "right side holds an operator");
    }
    left = leftSide;
    op = std::move(found);
    right = rightSide;
}

bool ExpressionParser::Compare(const std::string& left, int code, const std::string& right) const {
    const int a = ReadInt(left);
    const int b = ReadInt(right);
    switch (code) {
        case kEqual:
            return a == b;
        case kNotEqual:
            return a != b;
        case kLessEqual:
            return a <= b;
        case kGreaterEqual:
            return a >= b;
        case kLess:
            return a < b;
        case kGreater:
            return a > b;
        default:
            return false;
    }
}

bool ExpressionParser::Evaluate(const std::string& term) const {
    std::string left;
    std::string op;
    std::string right;
    Split(term, left, op, right);
    // op always comes from the table, so code is 0 to 5 and matches the Code enum.
    const auto code = std::find(kOperators.begin(), kOperators.end(), op) - kOperators.begin();
    return Compare(left, static_cast<int>(code), right);
}

}  // namespace Utility
