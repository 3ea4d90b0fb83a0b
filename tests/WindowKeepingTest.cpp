// What the window keeps of a run: its rows as CSV, every one or one per crossing, with the
// record beside them, and its picture, with or without a caption.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTest>
#include <string>
#include <vector>

#include "PdfPage.h"
#include "SectionToolRows.h"
#include "WindowFixture.h"
#include "app/FormRun.h"
#include "app/SectionCsv.h"
#include "runtime/ProgramVersion.h"
#include "sim/RunMetadata.h"

namespace swaylab {
namespace {

using F = TParameterField;
using test::ReadFile;
using test::SectionToolRows;

// The dialog's filters are matched by their whole text: the cases answer with one of these two,
// and the offered list must be both joined by ";;", Qt's separator between name filters.
const QString kEveryStep = "CSV, one row per section step (*.csv)";
const QString kPerCrossing = "CSV, one row per crossing (*.csv)";

// A window whose save dialog is answered with rows.csv in the test's own folder, so that the
// record, named after the rows, is rows.json beside it.
class Keeping : public test::Window {
 protected:
  void SetUp() override {
    Window::SetUp();
    answer_ = dir_.filePath("rows.csv");
  }
  void TearDown() override {
    // The exact phase is a remembered setting that outlives the window. Unticking it here, while
    // the window still stands, keeps it from reaching the tests that follow.
    MenuItem("Section at the exact phase")->setChecked(false);
    Window::TearDown();
  }
  /// A fresh window under the decimal separator given, with the exact phase on or off, runs
  /// these fields, and continues the run when asked.
  void RunFields(char separator, bool exactPhase,
                 const std::vector<std::pair<F, const char*>>& fields, bool goOn) {
    // The separator comes before the new window, because the window writes its default texts with
    // it: under a comma the drive frequency starts as 0,6666666. The other way round, fields that
    // a case leaves alone would not convert.
    SetDecimalSeparator(separator);
    Reopen();
    // Set for off as well as on, since the new window starts with whatever the case before left
    // behind.
    MenuItem("Section at the exact phase")->setChecked(exactPhase);
    for (const auto& [field, text] : fields) Edit(field)->setText(text);
    Click("Button3");
    // Going on needs the run just made. Each advance makes one step more than the steps field
    // says, so 200000 run and continued gives 400002 steps.
    if (goOn) form_->ContinueRun();
  }
  // Text that is not a JSON object yields an empty QJsonObject, so a broken record fails the
  // comparisons of its members instead of stopping the test.
  QJsonObject Record(const QString& name = "rows.json") const {
    return QJsonDocument::fromJson(ReadFile(dir_.filePath(name))).object();
  }
};

// One save: what is typed and ticked, which of the two filters is chosen, and the tool's options
// that must lead to the same bytes.
struct TCsvCase {
  const char* Name;
  char Separator;
  // Only the fields that differ from the defaults, or are worth typing anew, written with the
  // case's own separator.
  std::vector<std::pair<F, const char*>> Fields;
  bool ExactPhase, Continue, PerCrossing;
  std::vector<std::string> Tool;  // the options of swaylab-section that give the same rows
};

TEST_F(Keeping, TheCsvHasTheToolsRowsEveryOneOrOnePerCrossingAndItsRecordBeside) {
  // The continued case asks the tool for 400001 steps: the window makes 200001 twice, 400002 in
  // all, and one run numbered 0 to 400001 has as many. In the comma case the tool gets only the
  // amplitude and the steps, as the frequency and quality typed are its defaults.
  const TCsvCase cases[] = {
      {"every step",
       '.',
       {{F::TotalSteps, "300000"}, {F::SkippedSteps, "0"}, {F::SectionPosition, "6.28"}},
       false,
       false,
       false,
       {"--steps", "300000", "--skip", "0", "--position", "6.28"}},
      {"per crossing",
       '.',
       {{F::TotalSteps, "300000"}, {F::SkippedSteps, "0"}, {F::SectionPosition, "6.28"}},
       false,
       false,
       true,
       {"--steps", "300000", "--skip", "0", "--position", "6.28", "--per-crossing"}},
      {"per crossing, continued",
       '.',
       {{F::TotalSteps, "200000"}},
       false,
       true,
       true,
       {"--steps", "400001", "--per-crossing"}},
      {"exact phase",
       '.',
       {{F::TotalSteps, "300000"}, {F::SkippedSteps, "0"}, {F::SectionPosition, "1"}},
       true,
       false,
       false,
       {"--steps", "300000", "--skip", "0", "--position", "1", "--section", "phase"}},
      {"decimal comma",
       ',',
       {{F::TotalSteps, "200000"},
        {F::ForceAmplitude, "1,5"},
        {F::DriveFrequency, "0,6666666"},
        {F::QualityFactor, "2,00"}},
       false,
       false,
       true,
       {"--steps", "200000", "--amplitude", "1.5", "--per-crossing"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    RunFields(c.Separator, c.ExactPhase, c.Fields, c.Continue);
    filterAnswer_ = c.PerCrossing ? kPerCrossing : kEveryStep;
    form_->SaveSectionCsv();
    EXPECT_EQ(offeredFilters_, kEveryStep + ";;" + kPerCrossing);
    const QByteArray rows = ReadFile(answer_);
    // The header is one line, so this asks for two rows at least. Without it, two tables with
    // nothing but a header would pass as equal.
    EXPECT_GT(rows.count('\n'), 2);
    EXPECT_EQ(rows, SectionToolRows(c.Tool));

    // The record: the fields in program notation, the options, the version, and a command
    // that gives the same rows.
    const QJsonObject record = Record();
    EXPECT_EQ(record["program"].toString(), "swaylab");
    EXPECT_EQ(record["version"].toString(), ProgramVersion());
    const QJsonObject fields = record["fields"].toObject();
    EXPECT_EQ(fields.size(), kParameterFieldCount);
    // The frequency is the same in every case, but in the last one it was typed with a comma: the
    // record must have the point all the same.
    EXPECT_EQ(fields["frequency"].toString(), "0.6666666");
    // A continued run keeps the steps field as typed, 200000 in that case. Its real length is told
    // by steps-made, 400002, and by the command.
    EXPECT_EQ(fields["steps"].toString(), Edit(F::TotalSteps)->text());
    const QJsonObject options = record["options"].toObject();
    EXPECT_EQ(options["per-crossing"].toString(), c.PerCrossing ? "true" : "false");
    EXPECT_EQ(options["section"].toString(), c.ExactPhase ? "phase" : "cosine");
    EXPECT_EQ(options["steps-made"].toString().toLongLong(), form_->LastRun()->StepsMade());
    const std::vector<std::string> command = form_->LastRun()->Record(c.PerCrossing).Command;
    EXPECT_EQ(record["command"].toString().toStdString(), ShellCommand(command));
    // The command begins with the program's name, so it goes to the tool whole. Running it shows
    // that the record alone is enough to get these rows again.
    EXPECT_EQ(test::SectionToolOutput(command), rows);
  }
}

TEST_F(Keeping, TheCsvDialogOffersTheRowsChosenLastFirst) {
  Edit(F::TotalSteps)->setText("100000");
  Click("Button3");
  form_->SaveSectionCsv();
  EXPECT_EQ(offeredFirst_, kEveryStep);
  filterAnswer_ = kPerCrossing;
  form_->SaveSectionCsv();
  // An empty answer accepts the filter offered first. The rows of this third save therefore show
  // that the remembered choice is applied, not just listed at the top.
  filterAnswer_.clear();
  form_->SaveSectionCsv();
  EXPECT_EQ(offeredFirst_, kPerCrossing);
  EXPECT_EQ(ReadFile(answer_), SectionToolRows({"--steps", "100000", "--per-crossing"}));
}

TEST(RecordPath, ReplacesTheCsvEndingOrAddsToTheName) {
  // Only an ending .csv is replaced, in either case of letters. Another ending stays and gets
  // .json after it, and a .csv in a folder's name is no ending of the file.
  const std::pair<const char*, const char*> cases[] = {
      {"/d/rows.csv", "/d/rows.json"},     {"/d/ROWS.CSV", "/d/ROWS.json"},
      {"/d/rows", "/d/rows.json"},         {"/d/rows.txt", "/d/rows.txt.json"},
      {"/d.csv/rows", "/d.csv/rows.json"},
  };
  for (const auto& [csv, json] : cases) EXPECT_EQ(RecordPathBeside(csv), json) << csv;
}

TEST_F(Keeping, WithoutARunTheCsvHasItsHeaderAndNoRecord) {
  form_->SaveSectionCsv();
  EXPECT_EQ(ReadFile(answer_), "step,time,theta,omega,theta_plot,pixel_x,pixel_y\n");
  EXPECT_FALSE(QFile::exists(dir_.filePath("rows.json")));
}

TEST_F(Keeping, ARecordThatCannotBeWrittenSaysWhyAndKeepsTheRows) {
  Edit(F::TotalSteps)->setText("100000");
  Click("Button3");
  // A folder of that name makes the writing fail whatever rights the user has, while rows.csv next
  // to it can still be written.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("rows.json"));  // a folder where the record would go
  const test::TErrorBoxSeen seen = WatchingErrorBoxes([&] { form_->SaveSectionCsv(); });
  EXPECT_EQ(seen.Count, 1);
  EXPECT_EQ(seen.Text.toStdString(),
            "Cannot save '" + dir_.filePath("rows.json").toStdString() + "': Is a directory.");
  // The rows are complete although the record failed: an error in the second file must not take
  // back the first.
  EXPECT_EQ(ReadFile(answer_), SectionToolRows({"--steps", "100000"}));
  // Rows that cannot be written leave no record either.
  answer_ = dir_.filePath("missing/rows.csv");
  // One box, not two: when the rows fail, the save ends there and does not try the record.
  EXPECT_EQ(WatchingErrorBoxes([&] { form_->SaveSectionCsv(); }).Count, 1);
  EXPECT_FALSE(QFile::exists(dir_.filePath("missing/rows.json")));
}

TEST_F(Keeping, ThePictureIsThePlotWithoutSliversOfTheLabelsBesideIt) {
  Edit(F::TotalSteps)->setText("2000000");
  Edit(F::PixelSize)->setText("2");
  Click("Button3");
  const QImage picture = form_->PlotPicture();
  // Fatal when wrong, because the counting below reads pixels at fixed coordinates up to (781,
  // 659).
  ASSERT_EQ(picture.size(), QSize(782, 660));
  // The window's own image has the explanation's first columns there ...
  const QRgb explanation = qRgb(227, 227, 227);
  // Counts the explanation's grey in the picture's area only, so the larger window image and the
  // picture are measured over the same 782 x 660 pixels.
  const auto count = [&](const QImage& image) {
    int n = 0;
    for (int y = 0; y < 660; ++y)
      for (int x = 0; x < 782; ++x) n += image.pixel(x, y) == explanation;
    return n;
  };
  // Shows that the grey really occurs there in the window's image. Otherwise the zero for the
  // picture would prove nothing.
  EXPECT_GT(count(form_->Plot()), 0);
  // ... the picture has none: it is the tool's picture, with the window's title above.
  EXPECT_EQ(count(picture), 0);
  // Called for the PNG it writes; the rows it returns are not needed here.
  SectionToolRows(
      {"--steps", "2000000", "--pixel", "2", "--png", dir_.filePath("tool.png").toStdString()});
  const QImage tool = QImage(dir_.filePath("tool.png")).convertToFormat(QImage::Format_RGB32);
  const QRect title(112, 5, 578, 16);
  EXPECT_EQ(picture.copy(title), form_->Plot().copy(title));
  QImage untitled = picture;
  // The tool's picture has plain maroon where the window has its title, so the title is painted
  // over in a copy. The temporary painter ends with this statement, before the images are
  // compared.
  QPainter(&untitled).fillRect(title, QColor(128, 0, 0));
  EXPECT_TRUE(untitled == tool);
  // Clear wipes it as it wipes the window.
  Click("Button5");
  EXPECT_EQ(form_->PlotPicture().pixel(481, 363), qRgb(255, 255, 0));
}

TEST_F(Keeping, ACaptionOfTheFixedParametersGoesUnderThePictureWhenAskedFor) {
  QAction* caption = MenuItem("Caption on saved pictures");
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(caption->isCheckable());
  EXPECT_FALSE(caption->isChecked());
  Edit(F::TotalSteps)->setText("100000");
  Click("Button3");
  const QImage plain = form_->PlotPicture();
  caption->trigger();
  const QImage captioned = form_->PlotPicture();
  EXPECT_EQ(captioned.width(), 782);
  // The caption adds height below the plot, at least 13 rows, and leaves the width alone.
  EXPECT_GT(captioned.height(), 660 + 12);
  EXPECT_EQ(captioned.copy(0, 0, 782, 660), plain);
  // Every pixel below the plot that is not the maroon ground counts as ink, so an empty strip of
  // the right height would fail.
  int ink = 0;
  for (int y = 660; y < captioned.height(); ++y)
    for (int x = 0; x < 782; ++x) ink += captioned.pixel(x, y) != qRgb(128, 0, 0);
  EXPECT_GT(ink, 300);
  // Saved and copied alike.
  answer_ = dir_.filePath("picture.png");
  form_->SavePicture();
  EXPECT_EQ(QImage(answer_).convertToFormat(QImage::Format_RGB32), captioned);
  answer_ = dir_.filePath("picture.pdf");  // a PDF page of the captioned picture's size
  form_->SavePicture();
  const std::optional<QSizeF> page = test::PdfPageSize(ReadFile(answer_).toStdString());
  ASSERT_TRUE(page);
  // At 96 pixels to the inch a pixel is 0.75 points: a picture 700 pixels high would need a page
  // of 525 points.
  EXPECT_NEAR(page->height(), captioned.height() * 0.75, 0.5);
  form_->CopyPicture();
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), captioned);
  caption->trigger();
  // Unticked, the picture is the first one again: the caption is added when a picture is asked for
  // and leaves the plot itself untouched.
  EXPECT_EQ(form_->PlotPicture(), plain);
}

struct TCaptionCase {
  const char* Name;
  char Separator;
  std::vector<std::pair<F, const char*>> Fields;
  bool ExactPhase, Continue;
  const char* Caption;
};

TEST_F(Keeping, TheCaptionNamesTheRunsParametersSectionAndStepsMade) {
  // Steps made are named only for the continued run: 1000 in the field makes 1001 steps, twice
  // that is 2002. Numbers have a point even when typed with a comma. Both runs end before the 2000
  // skipped steps do, so the caption does not depend on there being any rows.
  const TCaptionCase cases[] = {
      {"a run",
       '.',
       {{F::TotalSteps, "1000"}},
       false,
       false,
       "theta0 1, omega0 1, frequency 0.6666666, position 0, quality 2.00, amplitude 1.15, "
       "steps 1000, skip 2000, pixel 1, scale 1; section by the cosine test"},
      {"continued, exact phase, decimal comma",
       ',',
       {{F::TotalSteps, "1000"}, {F::ForceAmplitude, "1,5"}},
       true,
       true,
       "theta0 1, omega0 1, frequency 0.6666666, position 0, quality 2.00, amplitude 1.5, "
       "steps 1000, skip 2000, pixel 1, scale 1; section at the exact phase; 2002 steps made"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    RunFields(c.Separator, c.ExactPhase, c.Fields, c.Continue);
    // The fields may change after the run: the caption is the run's.
    Edit(F::OmegaStart)->setText("7");
    // OmegaStart now reads 7, yet the caption must still say omega0 1.
    EXPECT_EQ(form_->LastRun()->Caption(), c.Caption);
  }
}

}  // namespace
}  // namespace swaylab
