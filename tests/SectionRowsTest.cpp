#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sim/SectionRows.h"

namespace swaylab {
namespace {

std::string Printed(const TSectionStep& s) {
  char line[256];
  std::snprintf(line, sizeof line, "%lld,%.17g,%.17g,%.17g,%.17g,%d,%d\n",
                static_cast<long long>(s.StepIndex), s.SectionTime, s.Theta, s.Omega, s.ThetaPlot,
                s.PixelX, s.PixelY);
  return line;
}

TEST(SectionRows, RowsAreWrittenAsPrintfWritesThemInTheCLocale) {
  const TSectionStep steps[] = {
      {94226, 9.4226999999913783, -5.5302368358415377, -0.31095094775409141, 0.75294847215846, 481,
       363},
      {0, 0.0001, -0.0, 1e-5, 5e-324, -2147483647 - 1, 2147483647},
      {2147483647, 1e300, 1.7976931348623157e308, -2.2250738585072014e-308, 123456789012345678.0, 0,
       -1},
  };
  for (const auto& step : steps) {
    std::string row;
    AppendSectionRow(row, step);
    EXPECT_EQ(row, Printed(step));
  }
}

TEST(SectionRows, TheStoreKeepsEveryRowInOrderBeyondItsMemory) {
  TSectionRowStore store(3);  // three rows in memory, the rest in the temporary file
  std::string expected = SectionCsvHeader();
  for (int i = 0; i < 10; ++i) {
    const TSectionStep step{i, i * 0.5, -i * 0.25, i * 1e-3, 0.1 * i, i, -i};
    store.Add(step);
    expected += Printed(step);
  }
  EXPECT_EQ(store.Size(), 10u);
  std::string written;
  ASSERT_TRUE(store.WriteCsv([&](const std::string& text) {
    written += text;
    return true;
  }));
  EXPECT_EQ(written, expected);
  // A failing writer stops the writing.
  EXPECT_FALSE(store.WriteCsv([](const std::string&) { return false; }));
  store.Clear();
  written.clear();
  ASSERT_TRUE(store.WriteCsv([&](const std::string& text) {
    written += text;
    return true;
  }));
  EXPECT_EQ(written, SectionCsvHeader());
}

}  // namespace
}  // namespace swaylab
