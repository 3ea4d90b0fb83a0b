/*
 * Checks the texts a sweep gives to an integer parameter: each value between the bounds is rounded
 * to a whole number and written out in full, never with an exponent. The cases run through one
 * parameterised test that compares the whole list of texts, from rounding at halves up to the
 * largest double.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sweep/SweepValues.h"

namespace swaylab {
namespace {

// The bounds are texts, as a user would type them, and Texts holds one expected text for each of
// the Count values.
struct TIntegerTextCase {
  const char* Name;
  const char* From;
  const char* To;
  int Count;
  std::vector<std::string> Texts;
};

// GoogleTest finds this by the argument's type and shows the case's name in place of its raw
// bytes.
void PrintTo(const TIntegerTextCase& c, std::ostream* out) { *out << c.Name; }

class IntegerValueTexts : public testing::TestWithParam<TIntegerTextCase> {};

// An integer parameter's text is every digit of the rounded value, however long.
TEST_P(IntegerValueTexts, HaveEveryDigit) {
  const TIntegerTextCase& c = GetParam();
  // The last argument asks for the texts of an integer parameter.
  EXPECT_EQ(SweepValueTexts(c.From, c.To, c.Count, true), c.Texts);
}

// From 0.5 to 2.5 the values are 0.5, 1.5 and 2.5, and halves go to the even neighbour: 0, 2, 2.
// Rounding -0.4 gives a negative zero, which must lose its sign. 1e64 has no exact double, so its
// 65 digits are those of the nearest one. The names end up in the test names, so they hold letters
// alone.
INSTANTIATE_TEST_SUITE_P(
    SweepValues, IntegerValueTexts,
    testing::Values(
        TIntegerTextCase{"TiesToEven", "0.5", "2.5", 3, {"0", "2", "2"}},
        TIntegerTextCase{"NoNegativeZero", "-0.4", "-0.4", 1, {"0"}},
        TIntegerTextCase{"Sixtyfive",
                         "1e64",
                         "1e64",
                         1,
                         {"10000000000000000213204190094543968723012578712679649467743338496"}},
        TIntegerTextCase{
            "ThreeHundredAndOne",
            "1e300",
            "1e300",
            1,
            {"10000000000000000525047602552044202487044685811081591549158541155118024579889081"
             "95786371375080447864043704443832883878176942523235360430575644792184786706982848"
             "38720092657580373783023379478809005936895323497079994508111903896764088007465274"
             "2780142494579258788820056842838115669472196386865459400540160"}},
        TIntegerTextCase{
            "NegativeThreeHundredAndTwo",
            "-1e300",
            "-1e300",
            1,
            {"-"
             "10000000000000000525047602552044202487044685811081591549158541155118024579889081"
             "95786371375080447864043704443832883878176942523235360430575644792184786706982848"
             "38720092657580373783023379478809005936895323497079994508111903896764088007465274"
             "2780142494579258788820056842838115669472196386865459400540160"}},
        TIntegerTextCase{
            "TheLargest",
            "1.7976931348623157e308",
            "1.7976931348623157e308",
            1,
            {"17976931348623157081452742373170435679807056752584499659891747680315726078002853"
             "87605895586327668781715404589535143824642343213268894641827684675467035375169860"
             "49910576551282076245490090389328944075868508455133942304583236903222948165808559"
             "332123348274797826204144723168738177180919299881250404026184124858368"}}),
    [](const testing::TestParamInfo<TIntegerTextCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace swaylab
