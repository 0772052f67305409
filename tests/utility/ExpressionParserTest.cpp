#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "utility/ExpressionParser.h"

namespace {

using Utility::ExpressionParser;

TEST(ExpressionParserTest, SplitCutsAtTheChosenOperatorAndTrims) {
    struct Case {
        const char* term;
        const char* left;
        const char* op;
        const char* right;
    };
    const Case cases[] = {
        {"a<=b", "a", "<=", "b"},
        {"a>=b", "a", ">=", "b"},
        {"  7 ==\t7 ", "7", "==", "7"},
        {"x!=-3", "x", "!=", "-3"},
        // "<" at index 0 is passed over, so ">" is chosen and "<1" is a plain left side.
        {"<1>0", "<1", ">", "0"},
        // Something follows the operator, even if trimming leaves the right side empty.
        {"1== ", "1", "==", ""},
    };
    const ExpressionParser parser;
    for (const Case& c : cases) {
        std::string left, op, right;
        parser.Split(c.term, left, op, right);
        EXPECT_EQ(left, c.left) << c.term;
        EXPECT_EQ(op, c.op) << c.term;
        EXPECT_EQ(right, c.right) << c.term;
    }
}

TEST(ExpressionParserTest, MalformedTermsThrowAndLeaveOutputsAlone) {
    const char* const terms[] = {
        "1==",     // nothing after the operator
        "==5",     // an operator at index 0 is not taken
        "<5<3",    // nor is a later occurrence of that operator
        "1<2==3",  // "==" is chosen and the left side still holds "<"
        "1==2<3",  // the right side holds an operator
        "1<",      // shorter than three bytes
        "",
        "abc",  // no operator
    };
    const ExpressionParser parser;
    for (const char* term : terms) {
        std::string left = "L", op = "O", right = "R";
        EXPECT_THROW(parser.Split(term, left, op, right), std::invalid_argument) << term;
        EXPECT_EQ(left + op + right, "LOR") << term;
        EXPECT_THROW(parser.Evaluate(term), std::invalid_argument) << term;
    }
}

TEST(ExpressionParserTest, EvaluateComparesSidesAsIntegers) {
    struct Case {
        const char* term;
        bool expected;
    };
    const Case cases[] = {
        {"5>3", true},
        {"3>5", false},
        {" 7 == 7 ", true},
        {"7==8", false},
        {"x==0", true},
        {"-2<1", true},
        {"1<-2", false},
        {"2<=2", true},
        {"3<=2", false},
        {"2>=2", true},
        {"1>=2", false},
        {"1!=2", true},
        {"2!=2", false},
        {"+4==4", true},
        {"12abc==12", true},
        {"0x10==0", true},
        {"0==  ", true},  // an empty side reads as 0
        // Out-of-range sides saturate instead of wrapping.
        {"99999999999==2147483647", true},
        {"-99999999999<-2147483647", true},
    };
    const ExpressionParser parser;
    for (const Case& c : cases) {
        EXPECT_EQ(parser.Evaluate(c.term), c.expected) << c.term;
    }
}

TEST(ExpressionParserTest, CompareWithUnknownCodeIsFalse) {
    const ExpressionParser parser;
    for (const int code : {-1, 6, 100}) {
        EXPECT_FALSE(parser.Compare("1", code, "1")) << code;
    }
}

}  // namespace
