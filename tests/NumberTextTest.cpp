/*
 * Checks the conversions between text and numbers: StrToFloat and StrToInt inward, FloatToStr
 * outward, and the two helpers that swap the decimal separator. Tables pair an input with its
 * expected result, and the refusing tests also compare the whole error message. The separator is
 * shared state set through SetDecimalSeparator, so the tests that change it rely on the fixture to
 * put it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"

namespace swaylab {
namespace {

/// Restores the '.' separator after each test.
class NumberText : public ::testing::Test {
 protected:
  // The separator outlives the test that sets it: a ',' left behind would make the next test's
  // "0.5" throw.
  void TearDown() override { SetDecimalSeparator('.'); }
};

struct TFloatCase {
  const char* Text;
  // Extended precision, because 1e400 lies beyond the range of a double.
  long double Value;
};

TEST_F(NumberText, StrToFloatAcceptsTheDocumentedForms) {
  const TFloatCase cases[] = {
      {"1", 1.0L},  {"2.00", 2.0L},    {"0.6666666", 0.6666666L}, {"  1.5  ", 1.5L},  {"-3", -3.0L},
      {"+3", 3.0L}, {"1e3", 1000.0L},  {"1E-5", 0.00001L},        {"2.5E+2", 250.0L}, {"5.", 5.0L},
      {".5", 0.5L}, {"-.25e1", -2.5L}, {"1E400", 1e400L},         {"1e-5000", 0.0L},  {"007", 7.0L},
  };
  // Compared without tolerance, so parsing must round as the compiler does for the literal. A tiny
  // number such as "1e-5000" becomes 0, while the too large "1E5000" is refused in the test below.
  for (const auto& c : cases) EXPECT_EQ(StrToFloat(c.Text), c.Value) << c.Text;
}

TEST_F(NumberText, StrToFloatKeepsTheLiteralNotItsFraction) {
  // The literal differs from 2/3 in the eighth decimal, so it must not be taken for the fraction.
  EXPECT_NE(StrToFloat("0.6666666"), 2.0L / 3.0L);
  EXPECT_EQ(static_cast<double>(StrToFloat("0.6666666")), 0.6666666);
}

TEST_F(NumberText, StrToFloatRejectsWithTheUntrimmedText) {
  // Leading spaces are skipped elsewhere, but a leading tab is refused.
  for (const char* text : {"", " ", "abc", "1.5x", "1,5", "1 5", "e5", "1e", "1e+", "--1", ".",
                           "1.2.3", "\t1", "1E5000", "$10", "inf", "nan", "1'000"}) {
    try {
      StrToFloat(text);
      // Reached when nothing was thrown; without it an accepted text would pass unnoticed.
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError& error) {
      EXPECT_EQ(std::string(error.what()),
                "'" + std::string(text) + "' is not a valid floating point value");
    }
  }
}

TEST_F(NumberText, StrToFloatUsesTheDecimalSeparator) {
  SetDecimalSeparator(',');
  EXPECT_EQ(StrToFloat("0,5"), 0.5L);
  EXPECT_EQ(StrToFloat(" -1,25E1 "), -12.5L);
  // The point is no longer accepted once the separator is a comma.
  EXPECT_THROW(StrToFloat("0.5"), EConvertError);
}

struct TIntCase {
  const char* Text;
  std::int32_t Value;
};

TEST_F(NumberText, StrToIntAcceptsDecimalAndHexForms) {
  // Hex digits fill the 32 bits as a pattern, so $FFFFFFFF is -1, while a decimal number must fit
  // the signed range.
  const TIntCase cases[] = {
      {"20000000", 20000000},
      {"  2000", 2000},
      {"-5", -5},
      {"+7", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$7D0", 2000},
      {"x7d0", 2000},
      {"X10", 16},
      {"0x10", 16},
      {"0XfF", 255},
      {"$FFFFFFFF", -1},
      {"$80000000", -2147483647 - 1},
      {"-$10", -16},
      {"0", 0},
      {"00012", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.Text), c.Value) << c.Text;
}

TEST_F(NumberText, StrToIntRejectsWithTheUntrimmedText) {
  // Unlike StrToFloat, a trailing space is refused. The longest numbers exceed 64 bits too, so a
  // wrapped result cannot slip through.
  for (const char* text :
       {"", "1.5", "2000 ", "1e3", "2147483648", "-2147483649", "$", "0x", "$123456789",
        "$10000000000000000", "0xFFFFFFFFFFFFFFFFFFFF", "12a", "- 5", "99999999999999999999"}) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError& error) {
      EXPECT_EQ(std::string(error.what()),
                "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

struct TFormatCase {
  long double Value;
  const char* Text;
};

TEST_F(NumberText, FloatToStrWritesFifteenDigitsInGeneralFormat) {
  // The form changes at the edges: 0.0001 stays plain but 0.00001 becomes 1E-5, and
  // 999999999999999 stays plain but 1e15 becomes 1E15.
  const TFormatCase cases[] = {
      {0.0L, "0"},
      {1.0L, "1"},
      {-1.5L, "-1.5"},
      {0.00001L, "1E-5"},
      {0.0001L, "0.0001"},
      {0.00012345L, "0.00012345"},
      {4 * 3.14159265358979323846L, "12.5663706143592"},
      {1000000000000005.0L, "1.00000000000001E15"},
      {999999999999999.0L, "999999999999999"},
      {9999999999999995.0L, "1E16"},
      {123456789012345.0L, "123456789012345"},
      {1e15L, "1E15"},
      {1e300L, "1E300"},
      {-2.5e-10L, "-2.5E-10"},
      {9.42269999999138L, "9.42269999999138"},
      {0.1L, "0.1"},
      {static_cast<double>(0.1), "0.1"},
      {-0.310950947754091L, "-0.310950947754091"},
      {0.99999999999999995L, "1"},
      // Eighteen digits first (...1114|9962 becomes ...111500), then half up on the sixteenth.
      {-0.0001000165939331115, "-0.000100016593933112"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStr(c.Value), c.Text) << static_cast<double>(c.Value);
}

TEST_F(NumberText, FloatToStrUsesTheDecimalSeparator) {
  SetDecimalSeparator(',');
  EXPECT_EQ(FloatToStr(-1.5L), "-1,5");
  EXPECT_EQ(FloatToStr(2.5e-10L), "2,5E-10");
  EXPECT_EQ(WithDecimalSeparator("0.6666666"), "0,6666666");
  EXPECT_EQ(WithDecimalPoint("-1,5E-10"), "-1.5E-10");
  // Goes through "0,125" and back to the point.
  EXPECT_EQ(WithDecimalPoint(FloatToStr(0.125L)), "0.125");
}

}  // namespace
}  // namespace swaylab
