#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include "MotionFixture.h"
#include "PdfPage.h"
#include "app/WindowSettings.h"
#include "motion/PendulumView.h"
#include "motion/PhasePortraitView.h"
#include "motion/StripChartView.h"
#include "ode/OdeGroup.h"
#include "ode/OdeStepper.h"
#include "runtime/FloatEnvironment.h"
#include "runtime/NumberText.h"
#include "sim/RunPendulum.h"
#include "tests/RecordingObserver.h"

namespace swaylab {
namespace {

using F = TParameterField;
using test::ExecWithWatchdog;
using test::Motion;
using test::SendCloseRequest;

TEST_F(Motion, CtrlMOpensItMovingAtRealTime) {
  EXPECT_TRUE(motion_->isVisible());
  EXPECT_EQ(motion_->windowTitle(), "Motion");
  EXPECT_TRUE(motion_->IsMoving());
  EXPECT_EQ(motion_->Speed(), 1.0);
  EXPECT_FALSE(motion_->isModal());
  EXPECT_FALSE(motion_->testAttribute(Qt::WA_QuitOnClose));  // the main window ends the program
  const std::int64_t before = StepsDone();
  Frames(60);  // one second
  EXPECT_NEAR(StepsDone() - before, 10000, 1);
  EXPECT_EQ(motion_->Pendulum()->Pose().Theta, motion_->Track()->State().Theta);
  // Ctrl+M again brings the same window to the front, as it is.
  QTest::keyClick(form_->windowHandle(), Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(form_->MotionWindow(), motion_);
  EXPECT_GE(StepsDone(), before + 9999);
}

TEST_F(Motion, ThePlotMenuOpensItToo) {
  motion_->close();
  QAction* open = nullptr;
  for (QAction* action : form_->PlotMenu()->actions())
    if (action->text() == "Motion…") open = action;
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
  motion_->Faster();
  open->trigger();
  EXPECT_TRUE(motion_->isVisible());
  EXPECT_EQ(motion_->Speed(), 1.0);  // opening starts at 1x
  EXPECT_EQ(StepsDone(), 0);         // from the fields' start
}

TEST_F(Motion, SpacePausesAndResumes) {
  Frames(10);
  Key(Qt::Key_Space);
  EXPECT_FALSE(motion_->IsMoving());
  const std::int64_t paused = StepsDone();
  Frames(30);
  EXPECT_EQ(StepsDone(), paused);
  EXPECT_TRUE(motion_->StatusText().contains("Paused"));
  Key(Qt::Key_Space);
  EXPECT_TRUE(motion_->IsMoving());
  Frames(6);
  EXPECT_NEAR(StepsDone() - paused, 1000, 1);  // the pause is not caught up
}

TEST_F(Motion, PlusAndMinusDoubleAndHalveTheSpeed) {
  struct TKeys {
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> Keys;
    double Speed;
  };
  const TKeys cases[] = {
      {{{Qt::Key_Plus, {}}}, 2},
      {{{Qt::Key_Equal, {}}, {Qt::Key_Equal, {}}}, 4},
      {{{Qt::Key_Plus, Qt::KeypadModifier}}, 2},
      {{{Qt::Key_Minus, {}}}, 0.5},
      {{{Qt::Key_Minus, Qt::KeypadModifier}, {Qt::Key_Minus, {}}}, 0.25},
      {std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>(12, {Qt::Key_Plus, {}}), 1000},
      {std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>(6, {Qt::Key_Minus, {}}), 0.1},
  };
  for (const auto& c : cases) {
    while (motion_->Speed() > 1) motion_->Slower();
    while (motion_->Speed() < 1) motion_->Faster();
    for (const auto& [key, modifiers] : c.Keys) Key(key, modifiers);
    EXPECT_DOUBLE_EQ(motion_->Speed(), c.Speed) << c.Keys.size() << " keys";
    EXPECT_EQ(motion_->findChild<QLabel*>("SpeedLabel")->text(),
              QString::number(c.Speed, 'g', 4) + "×");
    // Thirty frames a second up to real time, sixty above.
    EXPECT_EQ(motion_->findChild<QTimer*>("FrameTimer")->interval(), c.Speed <= 1 ? 33 : 16);
  }
  // From 0.1x, seven doublings give 12.8x: a second of frames makes 128,000 steps.
  for (int i = 0; i < 7; ++i) Key(Qt::Key_Plus);
  const std::int64_t before = StepsDone();
  Frames(60);
  EXPECT_NEAR(StepsDone() - before, 128000, 1);
}

TEST_F(Motion, TakeFromMainWindowGivesTheMainWindowsErrorsAndKeepsTheMotion) {
  struct TCase {
    F Field;
    const char* Text;
  };
  const TCase cases[] = {
      {F::ThetaStart, "abc"},      {F::TotalSteps, "1.5"}, {F::ForceAmplitude, "1E400"},
      {F::VerticalScale, "1E300"},  // fails in the run's first axes, before any step
      {F::QualityFactor, ""},
  };
  Frames(30);
  for (const auto& c : cases) {
    const QString previous = Edit(c.Field)->text();
    Edit(c.Field)->setText(c.Text);
    // What the main window's Run shows for the same fields.
    const test::TErrorBoxSeen main = Click("Button3");
    ASSERT_EQ(main.Count, 1) << c.Text;
    const TMotionTrack* track = motion_->Track();
    const std::int64_t steps = StepsDone();
    Key(Qt::Key_T, Qt::ControlModifier);  // Take from main window
    EXPECT_EQ(CloseErrorBox(), main.Text) << c.Text;
    EXPECT_EQ(errorBoxTitle_, main.Title);
    EXPECT_EQ(motion_->Track(), track);  // the motion shown stays
    EXPECT_EQ(StepsDone(), steps);
    EXPECT_TRUE(motion_->IsMoving());
    Edit(c.Field)->setText(previous);
  }
  Edit(F::ThetaStart)->setText("0.5");
  Key(Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(CloseErrorBox(), "");
  EXPECT_EQ(motion_->Track()->Run().Parameters().ThetaStart, 0.5);
  EXPECT_EQ(StepsDone(), 0);
}

TEST_F(Motion, FieldsThatDoNotConvertOnOpeningShowTheErrorAndNoMotion) {
  form_.reset();
  motion_ = nullptr;
  SetDecimalSeparator(',');  // the default texts are written with ','
  form_ = std::make_unique<TForm1>();
  form_->show();
  form_->ParameterEdit(F::DriveFrequency)->setText("0.5");  // '.' does not convert
  form_->ShowMotion();
  motion_ = form_->MotionWindow();
  EXPECT_EQ(CloseErrorBox(), "'0.5' is not a valid floating point value.");
  EXPECT_EQ(motion_->Track(), nullptr);
  EXPECT_FALSE(motion_->IsMoving());
  form_->ParameterEdit(F::DriveFrequency)->setText("0,5");
  motion_->Restart();  // with nothing shown yet, it takes the fields
  ASSERT_NE(motion_->Track(), nullptr);
  EXPECT_EQ(motion_->Track()->Run().Parameters().DriveFrequency, 0.5);
}

TEST_F(Motion, AClickInThePhasePortraitRestartsFromThatState) {
  Frames(120);
  TPhasePortraitView* portrait = motion_->Portrait();
  const TPhaseFrame frame = portrait->Frame();
  const struct {
    double Theta, Omega;
    bool ThroughTheWindow;  // as the window system delivers it, or straight to the view
  } cases[] = {{1, 0.5, false}, {-2.5, -1.25, true}, {0, 0, true}};
  for (const auto& c : cases) {
    const QPoint point = frame.ToPoint(c.Theta, c.Omega).toPoint();
    if (c.ThroughTheWindow)
      QTest::mouseClick(motion_->windowHandle(), Qt::LeftButton, {},
                        portrait->mapTo(motion_, point));
    else
      QTest::mouseClick(portrait, Qt::LeftButton, {}, point);
    const TRunParameters& params = motion_->Track()->Run().Parameters();
    // The state under the pixel, rounded to 4 decimals as the main window's click writes it.
    EXPECT_DOUBLE_EQ(params.ThetaStart, std::round(frame.ThetaAt(point.x()) * 1e4) / 1e4);
    EXPECT_DOUBLE_EQ(params.OmegaStart, std::round(frame.OmegaAt(point.y()) * 1e4) / 1e4);
    EXPECT_NEAR(params.ThetaStart, c.Theta, 0.03);
    EXPECT_NEAR(params.OmegaStart, c.Omega, 0.03);
    EXPECT_EQ(StepsDone(), 0);
    EXPECT_EQ(motion_->Track()->Dots().size(), 0u);
    EXPECT_TRUE(motion_->IsMoving());
    EXPECT_EQ(Edit(F::ThetaStart)->text(), "1");  // the main window's fields stay
  }
  // A click outside the plane, or with the right button, restarts nothing.
  Frames(10);
  QTest::mouseClick(portrait, Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mouseClick(portrait, Qt::RightButton, {}, frame.ToPoint(1, 1).toPoint());
  EXPECT_GT(StepsDone(), 0);
}

/// The section steps of the run of the main window's fields, with TotalSteps replaced.
std::vector<TSectionStep> RunRows(TForm1& form, const char* totalSteps,
                                  TSectionKind section = TSectionKind::Cosine) {
  test::TFieldTable fields;
  for (const auto& info : kParameterFields)
    fields.Set(info.Field, form.ParameterEdit(info.Field)->text().toStdString());
  fields.Set(F::TotalSteps, totalSteps);
  test::TRecordingObserver observer;
  RunPendulum(fields.Parameters(), observer, {}, {.Section = section});
  return std::move(observer.SectionSteps);
}

/// The points shown are those of the run's rows, bit for bit.
void ExpectDotsOfRows(const std::vector<TSectionDot>& dots, const std::vector<TSectionStep>& rows) {
  ASSERT_EQ(dots.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(dots[i].ThetaPlot, rows[i].ThetaPlot) << "point " << i;
    EXPECT_EQ(dots[i].Omega, rows[i].Omega) << "point " << i;
  }
}

TEST_F(Motion, StepPeriodShowsTheRunsOwnStatesAndSectionPoints) {
  Edit(F::SectionPosition)->setText("3.14159265");
  Key(Qt::Key_T, Qt::ControlModifier);
  for (int period = 0; period < 5; ++period) Key(Qt::Key_Right);
  EXPECT_FALSE(motion_->IsMoving());
  EXPECT_GT(motion_->Pendulum()->Pose().Flash, 0.9);  // the period crossed the section
  const std::int64_t done = StepsDone();
  EXPECT_EQ(done, 5 * 94248);
  // The run's rows up to the step reached: the points shown are theirs, bit for bit.
  const std::vector<TSectionStep> rows = RunRows(*form_, std::to_string(done - 1).c_str());
  EXPECT_GT(rows.size(), 100u);
  ExpectDotsOfRows(motion_->Track()->Dots(), rows);
  // The pendulum shows the state after the last step made, that of a plain stepper.
  TPendulumStepper stepper(motion_->Track()->Run().Parameters(),
                           StartState(motion_->Track()->Run().Parameters()));
  for (std::int64_t i = 0; i < done; ++i) stepper.Step();
  EXPECT_EQ(motion_->Pendulum()->Pose().Theta, stepper.State().Theta);
  EXPECT_EQ(motion_->Pendulum()->Pose().DrivePhase, stepper.State().DrivePhase);
}

TEST_F(Motion, ItTakesTheMainWindowsSectionAtTheExactPhaseFromItsNextStart) {
  QAction* exactPhase = MenuItem("Section at the exact phase");
  ASSERT_FALSE(exactPhase->isChecked());
  Edit(F::SectionPosition)->setText("3.14159265");
  Edit(F::SkippedSteps)->setText("0");
  exactPhase->trigger();
  EXPECT_EQ(motion_->SectionKind(), TSectionKind::Phase);
  Key(Qt::Key_T, Qt::ControlModifier);
  for (int period = 0; period < 4; ++period) Key(Qt::Key_Right);
  const std::string last = std::to_string(StepsDone() - 1);
  // One point a drive period: the rows of the main window's run at the exact phase.
  const std::vector<TSectionStep> rows = RunRows(*form_, last.c_str(), TSectionKind::Phase);
  EXPECT_EQ(rows.size(), 4u);
  ExpectDotsOfRows(motion_->Track()->Dots(), rows);
  // Off again: the cosine test's rows from the next start.
  exactPhase->trigger();
  Key(Qt::Key_T, Qt::ControlModifier);
  for (int period = 0; period < 4; ++period) Key(Qt::Key_Right);
  EXPECT_GT(motion_->Track()->Dots().size(), 100u);  // a run of steps at each crossing
  ExpectDotsOfRows(motion_->Track()->Dots(), RunRows(*form_, last.c_str()));
}

TEST_F(Motion, WithTheEquationItMovesAtTheSameSpeedThroughTheEquationsOwnStatesAndRows) {
  struct TMapAfterwards {
    ~TMapAfterwards() { TWindowSettings::SetEngine(TEngine::Map); }
  } mapAfterwards;
  Edit(F::SkippedSteps)->setText("0");
  Edit(F::SectionPosition)->setText("1");
  MenuItem("ODE: the pendulum's equation, RK4 at 600 steps a period")->trigger();
  EXPECT_EQ(motion_->Engine().Engine, TEngine::Ode);
  Key(Qt::Key_T, Qt::ControlModifier);  // the next start takes it
  EXPECT_EQ(motion_->windowTitle(), "Motion · the pendulum's equation (RK4)");
  // Real time, as with the map: a second of frames makes a second of the run's time.
  Frames(60);
  EXPECT_NEAR(static_cast<double>(StepsDone()), 10000, 2);
  for (int period = 0; period < 5; ++period) Key(Qt::Key_Right);
  const double time = motion_->Track()->Run().Time();
  // The points are the equation's rows up to the time reached, bit for bit.
  test::TRecordingObserver observer;
  const TRunParameters& params = motion_->Track()->Run().Parameters();
  RunOde(params, kDefaultStepsPerPeriod, observer);
  std::vector<TSectionStep> rows;
  for (const TSectionStep& row : observer.SectionSteps)
    if (row.SectionTime <= time) rows.push_back(row);
  EXPECT_EQ(rows.size(), 5u);  // one a drive period
  ExpectDotsOfRows(motion_->Track()->Dots(), rows);
  // The pendulum shows the equation's state after its last step by then.
  const TX87ControlScope controlWord;
  TOdeStepper stepper(params, kDefaultStepsPerPeriod);
  while (stepper.Grid().TimeOf(stepper.StepsMade() + 1) <= time) stepper.Step();
  EXPECT_EQ(motion_->Pendulum()->Pose().Theta, stepper.Theta());

  // Back on the map, its next start is the map's run again.
  MenuItem("Map: the program's classic numbers")->trigger();
  Key(Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(motion_->windowTitle(), "Motion");
  EXPECT_EQ(motion_->Track()->Run().Engine().Engine, TEngine::Map);
}

TEST_F(Motion, AFaultStopsTheMotionWithTheErrorBoxAndKeepsWhatWasDrawn) {
  Edit(F::QualityFactor)->setText("-2");  // runaway: the mapping fails near step 780,000
  Key(Qt::Key_T, Qt::ControlModifier);
  motion_->SetWallClock([this] { return now_; });
  for (int i = 0; i < 10; ++i) motion_->Faster();  // 1000x
  QString error;
  for (int frame = 0; frame < 200 && error.isEmpty(); ++frame) {
    Frames(1, 0.05);
    error = CloseErrorBox();
  }
  EXPECT_EQ(error, "Invalid floating point operation.");
  EXPECT_FALSE(motion_->IsMoving());
  const TSteppedRun& run = motion_->Track()->Run();
  EXPECT_TRUE(run.Faulted());
  EXPECT_TRUE(motion_->StatusText().startsWith("Stopped at step "))
      << motion_->StatusText().toStdString();
  EXPECT_TRUE(motion_->StatusText().endsWith(": Invalid floating point operation."));
  EXPECT_GT(motion_->Track()->Samples().Size(), 1000u);  // the plots keep their curves
  // Nothing moves on: neither frames, nor Space, nor a period's step.
  const std::int64_t steps = StepsDone();
  Key(Qt::Key_Space);
  Key(Qt::Key_Right);
  Frames(10);
  EXPECT_EQ(StepsDone(), steps);
  EXPECT_EQ(CloseErrorBox(), "");
  // The main window's run meets the same fault.
  Edit(F::TotalSteps)->setText("2000000");
  EXPECT_EQ(Click("Button3").Text, error);
}

TEST_F(Motion, AtAThousandTimesItSaysWhenItCannotKeepUp) {
  Edit(F::TotalSteps)->setText("2000000000");
  Key(Qt::Key_T, Qt::ControlModifier);
  for (int i = 0; i < 10; ++i) Key(Qt::Key_Plus);
  ASSERT_EQ(motion_->Speed(), 1000);
  // Frames 0.1 s apart owe a million steps each, more than a frame's time for steps allows.
  Frames(12, 0.1);
  EXPECT_LT(StepsDone(), 12 * 1000000);
  EXPECT_TRUE(motion_->StatusText().contains("Cannot keep up at 1000×: about "))
      << motion_->StatusText().toStdString();
  // At 1x it keeps up again.
  for (int i = 0; i < 10; ++i) Key(Qt::Key_Minus);
  Frames(120);
  EXPECT_FALSE(motion_->StatusText().contains("Cannot keep up"));
}

TEST_F(Motion, TheRunsEndStopsTheMotion) {
  Edit(F::TotalSteps)->setText("1000");
  Key(Qt::Key_T, Qt::ControlModifier);
  Frames(10);
  EXPECT_EQ(StepsDone(), 1001);  // steps 0 to 1000, as the run makes them
  EXPECT_FALSE(motion_->IsMoving());
  EXPECT_EQ(motion_->StatusText(), "The run has made its last step.");
  Key(Qt::Key_R, Qt::ControlModifier);  // Restart
  EXPECT_TRUE(motion_->IsMoving());
  EXPECT_EQ(StepsDone(), 0);
}

TEST_F(Motion, CtrlSSavesThePicture) {
  QTemporaryDir dir;
  QString answer = dir.filePath("motion.png");
  QStringList proposed;
  motion_->SetSavePathAsker(
      [&](const TSaveQuestion& question, std::function<void(const TSaveAnswer&)> done) {
        proposed << question.Proposed;
        done({answer, question.Filters});
      });
  Frames(30);
  Key(Qt::Key_S, Qt::ControlModifier);
  const QImage saved(answer);
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), motion_->Picture().size());
  EXPECT_EQ(proposed, QStringList{QDir::home().filePath("motion.png")});
  // A name ending in .pdf: the window's painting on a page of its size.
  answer = dir.filePath("motion.pdf");
  Key(Qt::Key_S, Qt::ControlModifier);
  QFile pdf(answer);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const std::optional<QSizeF> page = test::PdfPageSize(pdf.readAll().toStdString());
  ASSERT_TRUE(page);
  EXPECT_NEAR(page->width(), saved.width() * 0.75, 0.5);
  EXPECT_NEAR(page->height(), saved.height() * 0.75, 0.5);
  QFile::remove(answer);
  answer.clear();  // cancelled
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(proposed.last(), dir.filePath("motion.png"));  // the last folder used
  answer = "/nonexistent-folder/motion.png";               // the error box: SaveActionTest
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_NE(CloseErrorBox(), "");
  EXPECT_TRUE(motion_->IsMoving());  // a failed save loses nothing
}

TEST_F(Motion, ItKeepsAnsweringDuringAMainWindowRun) {
  Edit(F::TotalSteps)->setText("100000000");
  QElapsedTimer steady;  // real time: the window's timer makes the frames during the run
  steady.start();
  motion_->SetWallClock([&steady] { return static_cast<double>(steady.nsecsElapsed()) * 1e-9; });
  bool done = false, pausedDuringRun = false, resumedDuringRun = false;
  std::int64_t movedDuringRun = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (done || !form_->IsRunning() || form_->ProgressBar()->value() < 2) return;
    done = true;
    const std::int64_t before = StepsDone();
    QTest::qWait(200);  // frames go on while the main window's run holds the thread
    movedDuringRun = StepsDone() - before;
    Key(Qt::Key_Space);
    pausedDuringRun = !motion_->IsMoving();
    Key(Qt::Key_Space);
    Key(Qt::Key_Plus);
    resumedDuringRun = motion_->IsMoving() && motion_->Speed() == 2;
    QTest::keyClick(form_->windowHandle(), Qt::Key_Escape);
  });
  timer.start(1);
  Click("Button3");
  EXPECT_TRUE(done);
  EXPECT_GT(movedDuringRun, 0);
  EXPECT_TRUE(pausedDuringRun);
  EXPECT_TRUE(resumedDuringRun);
  EXPECT_FALSE(form_->IsRunning());
  motion_->SetWallClock([this] { return now_; });
}

TEST_F(Motion, ClosingTheMainWindowEndsTheProgramWithTheMotionWindowOpen) {
  ASSERT_TRUE(motion_->isVisible());
  QTimer::singleShot(0, [&] { SendCloseRequest(form_->windowHandle()); });
  EXPECT_EQ(ExecWithWatchdog(), 0);
  // Closing the motion window alone leaves the program going.
  form_->show();
  motion_->show();
  QTimer::singleShot(0, [&] {
    motion_->close();
    QTimer::singleShot(50, [] { QCoreApplication::exit(7); });
  });
  EXPECT_EQ(QApplication::exec(), 7);
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(Motion, KeyDRunsASecondPendulumBesideTheFirstAndItsDistanceStrip) {
  EXPECT_FALSE(motion_->HasSecondPendulum());
  EXPECT_FALSE(motion_->DistanceStrip()->isVisible());
  EXPECT_EQ(motion_->Track()->Neighbour(), nullptr);
  Frames(30);
  Key(Qt::Key_D);
  // It starts again, with the second pendulum 1e-6 further in the angle.
  ASSERT_TRUE(motion_->HasSecondPendulum());
  EXPECT_TRUE(motion_->DistanceStrip()->isVisible());
  ASSERT_NE(motion_->Track()->Neighbour(), nullptr);
  EXPECT_EQ(StepsDone(), 0);
  EXPECT_NEAR(motion_->Track()->Neighbour()->State().Theta - motion_->Track()->State().Theta, 1e-6,
              1e-15);
  // The line beside the distance rises at the equation's λ₁ of the default (chaotic) fields.
  EXPECT_GT(motion_->GuideLambda1(), 0.05);
  EXPECT_TRUE(motion_->StatusText().contains("Second pendulum from θ0 + 1e-6"))
      << motion_->StatusText().toStdString();
  Frames(120);
  const TSampleRing& samples = motion_->Track()->Samples();
  EXPECT_NEAR(samples[0].Log10Distance, -6, 1e-9);
  EXPECT_TRUE(std::isfinite(samples.Newest().Log10Distance));
  EXPECT_LT(samples.Newest().Log10Distance, -3);  // two seconds in, still close
  EXPECT_EQ(motion_->Pendulum()->Pose().NeighbourTheta,
            motion_->Track()->Neighbour()->State().Theta);
  // The strip's axis runs from 10^-7 to 10^1 at least.
  const std::vector<double> ticks = motion_->DistanceStrip()->AxisTicks(0);
  ASSERT_GE(ticks.size(), 2u);
  EXPECT_LE(ticks.front() - (ticks[1] - ticks[0]), -7);
  EXPECT_GE(ticks.back() + (ticks[1] - ticks[0]), 1);
  // The first pendulum is the run's own, with or without the second.
  TSteppedRun alone(motion_->Track()->Run().Parameters(), motion_->SectionKind(),
                    motion_->Engine());
  while (alone.StepsDone() < StepsDone()) alone.Advance(StepsDone() - alone.StepsDone());
  EXPECT_EQ(alone.State().Theta, motion_->Track()->State().Theta);
  // D again: the motion goes on without it, and the strip goes.
  const std::int64_t before = StepsDone();
  Key(Qt::Key_D);
  EXPECT_FALSE(motion_->HasSecondPendulum());
  EXPECT_FALSE(motion_->DistanceStrip()->isVisible());
  EXPECT_EQ(motion_->Track()->Neighbour(), nullptr);
  EXPECT_EQ(StepsDone(), before);
  Frames(6);
  EXPECT_GT(StepsDone(), before);
  EXPECT_TRUE(std::isnan(motion_->Pendulum()->Pose().NeighbourTheta));
}

TEST_F(Motion, TheSecondPendulumFollowsTheEquationToo) {
  motion_->SetEngine({TEngine::Ode, kDefaultStepsPerPeriod});
  Key(Qt::Key_D);
  Frames(60);
  ASSERT_NE(motion_->Track()->Neighbour(), nullptr);
  const TSampleRing& samples = motion_->Track()->Samples();
  EXPECT_NEAR(samples[0].Log10Distance, -6, 1e-9);
  EXPECT_LT(samples.Newest().Log10Distance, -3);
}

TEST_F(Motion, TheStripsAxesHaveTicksFromTheFirstFrameAndShareTheirTimeAxis) {
  // From rest the angle and the angular velocity are 0 at first: each axis still has ticks
  // around it, not one "0".
  motion_->RestartFrom(0, 0);
  for (std::size_t series : {0u, 1u}) {
    const std::vector<double> ticks = motion_->SeriesStrip()->AxisTicks(series);
    EXPECT_GE(ticks.size(), 3u) << "series " << series;
    if (!ticks.empty()) {
      EXPECT_LE(ticks.front(), -0.5);
      EXPECT_GE(ticks.back(), 0.5);
    }
  }
  EXPECT_GE(motion_->EnergyStrip()->AxisTicks(0).size(), 2u);
  Key(Qt::Key_D);
  Frames(90);
  QApplication::processEvents();
  // The strips stacked in one column: the same plot's left and right edges, the same times.
  const QWidget* reference = motion_->SeriesStrip();
  for (const TStripChartView* strip : {motion_->EnergyStrip(), motion_->DistanceStrip()}) {
    EXPECT_EQ(
        strip->mapTo(motion_, strip->PlotArea().topLeft().toPoint()).x(),
        reference->mapTo(motion_, motion_->SeriesStrip()->PlotArea().topLeft().toPoint()).x());
    EXPECT_EQ(strip->PlotArea().width(), motion_->SeriesStrip()->PlotArea().width());
    EXPECT_EQ(strip->TimeRange(), motion_->SeriesStrip()->TimeRange());
  }
}

}  // namespace
}  // namespace swaylab
