/*
 * Checks the placing and wording of axis ticks and the drawn bifurcation diagram, with ranges up
 * to the limits of a double. The parameterised cases do their work in a forked child with a time
 * limit, which sends its result through a pipe as raw bytes: a step and its ticks, or a whole PNG.
 * The parent rebuilds the result and does the checking, since a failed expectation in the child
 * would be lost. The picture tests count pixels at places taken from the same layout function, so
 * its arguments must agree with those of the drawing.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QImage>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "diagram/DiagramPicture.h"
#include "platform/canvas/DiagramAxes.h"
#include "platform/canvas/PngEncoding.h"
#include "plot/NiceTicks.h"

namespace swaylab {
namespace {

/// The bytes that `work` gives, computed in a child process that an alarm ends after ten
/// seconds, so that a range never finished (where the ticks also grow without bound) fails its
/// case instead of hanging the tests. Nothing when the child did not finish.
template <class Work>
std::optional<std::string> InChildWithin10Seconds(Work&& work) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    // SIGALRM's default action kills the process, so the parent finds WIFEXITED false and gives
    // nothing.
    alarm(10);
    const std::string bytes = work();
    // write may take fewer bytes than offered, above all when the pipe is full, so the rest is
    // offered again.
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t written = write(pipeEnds[1], bytes.data() + done, bytes.size() - done);
      if (written <= 0) _exit(2);
      done += static_cast<std::size_t>(written);
    }
    // _exit, not exit: the child holds a copy of the parent's unflushed output and exit handlers,
    // which must not run a second time.
    _exit(0);
  }
  // The parent's copy of the writing end has to go, or read would never see the end of the data.
  // After a failed fork this also makes the read loop end at once.
  close(pipeEnds[1]);
  std::string received;
  char buffer[65536];
  ssize_t n;
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) received.append(buffer, n);
  // The pipe is emptied before the child is waited for. The other way round, a result larger than
  // the pipe's buffer would leave the child blocked in write and the parent in waitpid.
  close(pipeEnds[0]);
  int status = 0;
  // A failed fork is tested first because waitpid(-1) would wait for any child. Bytes from a child
  // that was killed or exited with an error are dropped, so a partial result is never returned.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return std::nullopt;
  return received;
}

// The message is the step followed by the tick values, all as raw doubles. That needs no
// conversion, since both ends are the same program on the same machine, and it keeps each value to
// the last bit.
std::optional<TTicks> TicksOrTimeout(double low, double high, int count) {
  const std::optional<std::string> bytes = InChildWithin10Seconds([&] {
    const TTicks ticks = NiceTicks(low, high, count);
    std::string message(reinterpret_cast<const char*>(&ticks.Step), sizeof(double));
    message.append(reinterpret_cast<const char*>(ticks.Values.data()),
                   ticks.Values.size() * sizeof(double));
    return message;
  });
  // Zero bytes would pass the divisibility test and then make the count below wrap around, hence
  // the separate check.
  if (!bytes || bytes->size() % sizeof(double) != 0 || bytes->empty()) return std::nullopt;
  TTicks ticks;
  std::memcpy(&ticks.Step, bytes->data(), sizeof(double));
  // One double is the step: 96 bytes are 12 doubles and so 11 ticks.
  ticks.Values.resize(bytes->size() / sizeof(double) - 1);
  std::memcpy(ticks.Values.data(), bytes->data() + sizeof(double),
              ticks.Values.size() * sizeof(double));
  return ticks;
}

// The neighbouring doubles of `x`. Below(-1.0) is therefore the one further from zero.
double Below(double x) { return std::nextafter(x, -INFINITY); }
double Above(double x) { return std::nextafter(x, INFINITY); }

struct TTickCase {
  const char* Name;
  double Low, High;
  int Count;
  std::size_t AtLeast;  // ticks expected at the least
};

// GoogleTest finds this by the argument's type and prints the name instead of the struct's raw
// bytes.
void PrintTo(const TTickCase& c, std::ostream* out) { *out << c.Name; }

class NiceTicksTest : public testing::TestWithParam<TTickCase> {};

TEST_P(NiceTicksTest, FinishesWithFewDistinctTicksInTheRange) {
  const TTickCase& c = GetParam();
  const std::optional<TTicks> ticks = TicksOrTimeout(c.Low, c.High, c.Count);
  ASSERT_TRUE(ticks.has_value()) << "NiceTicks did not finish";
  const std::vector<double>& values = ticks->Values;
  EXPECT_GE(values.size(), c.AtLeast);
  // Rounding the step to a nice value may give a few ticks more than asked: up to 13 for a count
  // of 10, and up to 4 for a count of 0, which is treated as 1.
  EXPECT_LE(values.size(), static_cast<std::size_t>(std::max(c.Count, 1)) + 3);
  // Within the range, up to a rounding of the step's multiple.
  const double largest = std::max(std::fabs(c.Low), std::fabs(c.High));
  // The larger of a millionth of a step and the gap between doubles at the range's larger end.
  // From 0 to 1 the step's part decides; between 1 and its neighbour the gap of 2.2e-16 does. At
  // DBL_MAX the gap is infinite, which leaves the isfinite check to bound the ticks.
  const double slack = std::max(ticks->Step * 1e-6, Above(largest) - largest);
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_TRUE(std::isfinite(values[i])) << i;
    EXPECT_GE(values[i], c.Low - slack) << i;
    EXPECT_LE(values[i], c.High + slack) << i;
    // Strictly rising, so two ticks that rounded to the same double fail.
    if (i > 0) {
      EXPECT_LT(values[i - 1], values[i]) << i;
    }
  }
}

// From -kMax to kMax the width overflows to infinity if it is taken by plain subtraction.
constexpr double kMax = DBL_MAX;
// The smallest double above zero: dividing a range this wide by the count of ticks gives 0, and a
// step of 0 would never advance.
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

INSTANTIATE_TEST_SUITE_P(
    AnyFiniteRange, NiceTicksTest,
    testing::Values(
        TTickCase{"Unit", 0, 1, 10, 11}, TTickCase{"Amplitudes", 1.0, 1.5, 10, 6},
        TTickCase{"Negative", -3.3, -0.7, 8, 5},
        // Ends that are neighbouring doubles: the tick index passes 2^53 at a step of 2.5e-17.
        TTickCase{"NeighboursAtOne", 1, 1.0000000000000002, 10, 1},
        TTickCase{"NeighboursAt2To53", 9007199254740992.0, 9007199254740994.0, 10, 1},
        TTickCase{"NeighboursAt1e300", 1e300, Above(1e300), 10, 1},
        TTickCase{"NeighboursBelowZero", Below(-1.0), -1.0, 8, 1},
        TTickCase{"FewUlpsAtOne", 1, 1 + 16 * DBL_EPSILON, 10, 1},
        TTickCase{"SingleValue", 1.5, 1.5, 10, 1}, TTickCase{"SingleZero", 0, 0, 10, 1},
        TTickCase{"SingleLargest", kMax, kMax, 10, 1}, TTickCase{"Subnormals", 0, kTiny, 10, 1},
        TTickCase{"AroundZero", -kTiny, kTiny, 10, 1}, TTickCase{"Tiny", -1e-300, 1e-300, 10, 5},
        TTickCase{"Huge", -1e308, 1e308, 10, 5}, TTickCase{"Widest", -kMax, kMax, 10, 3},
        TTickCase{"WidestOneTick", -kMax, kMax, 1, 1},
        TTickCase{"UpToTheLargest", kMax / 2, kMax, 10, 3}, TTickCase{"NoCountAsked", 0, 1, 0, 1}),
    [](const testing::TestParamInfo<TTickCase>& info) { return std::string(info.param.Name); });

TEST(NiceTicks, NoTicksForAnEmptyOrInfiniteRange) {
  EXPECT_TRUE(NiceTicks(2, 1, 10).Values.empty());
  EXPECT_TRUE(NiceTicks(0, INFINITY, 10).Values.empty());
  // NaN compares false with everything, so a test for low > high alone would let it through.
  EXPECT_TRUE(NiceTicks(NAN, 1, 10).Values.empty());
}

TEST(NiceTicks, RoundValuesForAnOrdinaryRange) {
  const TTicks ticks = NiceTicks(1.0, 1.5, 10);
  EXPECT_DOUBLE_EQ(ticks.Step, 0.05);
  // 0.5 / 10 = 0.05, and both ends bear a tick, hence 11. The size is asserted first because front
  // and back need a value to read.
  ASSERT_EQ(ticks.Values.size(), 11u);
  EXPECT_DOUBLE_EQ(ticks.Values.front(), 1.0);
  EXPECT_DOUBLE_EQ(ticks.Values.back(), 1.5);
}

TEST(TickText, AsManyDecimalsAsTheStepNeeds) {
  struct TCase {
    double Value, Step;
    const char* Text;
  };
  // The step sets the decimals, not the value: 1.0 by 0.5 keeps its zero to match its neighbours,
  // while 3 by 1 has none.
  const TCase cases[] = {
      {1.2, 0.1, "1.2"},   {0.75, 0.25, "0.75"},       {-0.25, 0.25, "-0.25"}, {7.5, 2.5, "7.5"},
      {75, 25, "75"},      {0.15, 0.05, "0.15"},       {1.0, 0.5, "1.0"},      {3, 1, "3"},
      {1250, 250, "1250"}, {0.0125, 0.0025, "0.0125"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TickText(c.Value, c.Step).toStdString(), c.Text) << c.Value << " by " << c.Step;
}

/// A diagram of the amplitude from `from` to `to` in `count` values, each with section points
/// at the heights given and the verdict given.
TDiagramResults Diagram(const char* from, const char* to, int count,
                        const std::vector<double>& heights,
                        TVerdict verdict = TVerdict::Undetermined) {
  TDiagramSettings settings;
  settings.From = from;
  settings.To = to;
  settings.Count = count;
  settings.Texts = DefaultFieldTexts();
  TDiagramResults results(settings, kDesignLevels, TRowKeeping::CountedOnly);
  // lambda1 rises by 0.1 a value, so five values bear 0 to 0.4 and the strip has different heights
  // to draw.
  for (int k = 0; k < count; ++k) {
    TValueResult result;
    for (const double height : heights) result.Rows.Add({.Omega = height});
    result.Measures = TRunMeasures{.Lambda1 = 0.1 * k, .Verdict = verdict};
    results.Add(result);
  }
  return results;
}

/// Pixels darker than mid-grey strictly inside `frame`, whose own lines are left out.
int DarkInside(const QImage& image, QRect frame) {
  int dark = 0;
  // QRect's bottom and right are the last pixels inside it, so the loops include them.
  const QRect inside = frame.adjusted(2, 2, -2, -2);
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) dark += qGray(image.pixel(x, y)) < 128;
  return dark;
}

/// Pixels of `colour` anywhere.
int PixelsOf(const QImage& image, const QColor& colour) {
  // Only exact matches count. Pixels blended at a smoothed edge are missed, so the result is a
  // lower bound on what was drawn.
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour.rgb();
  return n;
}

struct TPictureCase {
  const char* Name;
  const char* From;
  const char* To;
  int Count;
  bool Inside;  // false where the values fall on the frame
};

void PrintTo(const TPictureCase& c, std::ostream* out) { *out << c.Name; }

class DiagramPictureRange : public testing::TestWithParam<TPictureCase> {};

TEST_P(DiagramPictureRange, DrawsTicksAndPoints) {
  const TPictureCase& c = GetParam();
  // The size, the font and the title must be those that DesignPicture uses, or the pixels below
  // would be read at the wrong places.
  const TDiagramLayout layout = DiagramLayout(kDesignSize, DiagramFont(), {.Titled = true});
  const std::optional<std::string> png = InChildWithin10Seconds([&] {
    const TDiagramResults results = Diagram(c.From, c.To, c.Count, {-1.0, 2.0, 0.5});
    return PngBytes(DesignPicture(&results));
  });
  ASSERT_TRUE(png.has_value()) << "the picture was not drawn";
  const QImage image = QImage::fromData(QByteArray::fromStdString(*png));
  ASSERT_EQ(image.size(), kDesignSize);
  // The marks hang below the diagram's frame.
  int marks = 0;
  // Two pixels below the frame's last row, so that the frame's own line is not counted as a mark.
  for (int x = layout.Diagram.left(); x <= layout.Diagram.right(); ++x)
    marks += qGray(image.pixel(x, layout.Diagram.bottom() + 2)) < 128;
  EXPECT_GE(marks, 1);
  // DarkInside leaves out the frame, so points lying on it cannot be relied on. Elsewhere three
  // heights a value must give more than one dark pixel a point: over 9 for three values.
  if (c.Inside) {
    EXPECT_GT(DarkInside(image, layout.Diagram), 3 * c.Count);
  }
}

INSTANTIATE_TEST_SUITE_P(
    AnyFiniteRange, DiagramPictureRange,
    testing::Values(TPictureCase{"Ordinary", "1.0", "1.5", 3, true},
                    TPictureCase{"NeighbouringValues", "1", "1.0000000000000002", 2, false},
                    TPictureCase{"SingleValue", "1.07", "1.07", 1, true},
                    TPictureCase{"Huge", "-1e308", "1e308", 1, false},
                    TPictureCase{"Widest", "-1.7976931348623157e308", "1.7976931348623157e308", 1,
                                 false},
                    TPictureCase{"SingleLargest", "1.7976931348623157e308",
                                 "1.7976931348623157e308", 1, false}),
    [](const testing::TestParamInfo<TPictureCase>& info) { return std::string(info.param.Name); });

/// The strip of lambda1 and the legend of the verdicts' colours are drawn where asked, and
/// without the strip the diagram takes its room.
TEST(DiagramPicture, TheStripAndItsLegendOnlyWhereAsked) {
  const TDiagramResults results = Diagram("1.0", "1.5", 5, {-1.0, 2.0}, TVerdict::Chaotic);
  const QColor chaotic = VerdictColour(TVerdict::Chaotic);
  EXPECT_GT(PixelsOf(DesignPicture(&results, true), chaotic), 5 * 4);  // dots and the legend
  // Zero also shows that nothing else in the picture uses the verdict's colour.
  EXPECT_EQ(PixelsOf(DesignPicture(&results, false), chaotic), 0);
  const TDiagramLayout with = DiagramLayout(kDesignSize, DiagramFont(), {.Titled = true});
  const TDiagramLayout without =
      DiagramLayout(kDesignSize, DiagramFont(), {.Titled = true, .Strip = false});
  EXPECT_FALSE(without.HasStrip());
  // The same foot with and without the strip means that the diagram grows into the strip's room
  // and the picture's lower edge stays put.
  EXPECT_EQ(without.Foot(), with.Foot());
  // swaylab-sweep's levels: at least two per pixel row of either diagram.
  EXPECT_GE(kDesignLevels, 2 * without.Diagram.height());
}

}  // namespace
}  // namespace swaylab
