#include "Form1.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <map>

#include "FormRunView.h"
#include "WindowDesign.h"
#include "platform/runtime/NumberText.h"
#include "platform/window/ErrorBox.h"
#include "platform/window/InputBlocker.h"
#include "plot/PlotFrame.h"
#include "sim/Readouts.h"
#include "sim/RunSimulation.h"

namespace swaylab {
namespace {

/// The plot image always covers at least the design's extent, so that nothing drawn is lost
/// while the window is smaller.
constexpr QSize kMinimumPlotSize(1024, 768);

QColor ToQColor(TColor color) { return QColor(color.R, color.G, color.B); }

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QRect ToQRect(const TBox& box) { return QRect(box.Left, box.Top, box.Width, box.Height); }

void PaintLabel(QPainter& painter, const TDesignLabel& label) {
  const QFont font = ToQFont(label.Font);
  const QFontMetrics metrics(font);
  painter.setFont(font);
  painter.setPen(ToQColor(label.Font.Color));
  const QStringList lines = ToQString(label.Caption).split('\n');
  // A label shows its lines from its top; a fixed-size label cuts what lies below its box.
  painter.save();
  painter.setClipRect(QRect(label.Box.Left, label.Box.Top, 4096, label.Box.Height));
  for (int i = 0; i < lines.size(); ++i)
    painter.drawText(label.Box.Left, label.Box.Top + i * metrics.height() + metrics.ascent(),
                     lines[i]);
  painter.restore();
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName("Form1");
  setWindowTitle(ToQString(WindowCaption()));
  setFont(ToQFont(WindowFont()));
  setGeometry(ToQRect(kWindowDesignBounds));
  setAttribute(Qt::WA_OpaquePaintEvent);
  EnsurePlotCovers(kMinimumPlotSize);
  CreateControls();
  SetTabOrder();
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
  for (const auto& row : kParameterRows) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(ToQString(row.EditName));
    edit->setGeometry(kFieldLeft, row.Top, kFieldWidth, kFieldHeight);
    // The design's texts, written with the user's decimal separator so that they convert.
    edit->setText(QString::fromStdString(DefaultFieldText(row.Field)));
    edits_[static_cast<std::size_t>(row.Field)] = edit;
  }
  const std::map<std::string_view, int> readoutIndex = {
      {"MaskEdit1", 0}, {"MaskEdit2", 1}, {"MaskEdit3", 2}};
  for (const auto& row : kReadoutRows) {
    auto* readout = new QLineEdit(this);
    readout->setObjectName(ToQString(row.Name));
    readout->setGeometry(kFieldLeft, row.Top, kFieldWidth, kFieldHeight);
    readout->setFont(ToQFont(ReadoutFont()));
    readout->setMaxLength(static_cast<int>(kReadoutLength));
    // Typing takes five digit positions (digit, sign or blank); the run writes any text.
    readout->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9+\\- ]{0,5}"), readout));
    readout->setText(QString(static_cast<int>(kReadoutLength), ' '));
    readouts_[readoutIndex.at(row.Name)] = readout;
  }
  for (const auto& design : kButtons) {
    auto* button = new QPushButton(ToQString(design.Caption), this);
    button->setObjectName(ToQString(design.Name));
    button->setGeometry(design.Left, kButtonTop, kButtonWidth, kButtonHeight);
    button->setFont(ToQFont(ButtonFont()));
    button->setAutoDefault(false);
    if (design.Name == "Button3") runButton_ = button;
    if (design.Name == "Button5") clearButton_ = button;
    if (design.Name == "Button4") exitButton_ = button;
  }
  QPalette runPalette = runButton_->palette();
  runPalette.setColor(QPalette::ButtonText, ToQColor(clBlack));
  runButton_->setPalette(runPalette);
  connect(runButton_, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(clearButton_, &QPushButton::clicked, this, &TForm1::Button5Click);
  connect(exitButton_, &QPushButton::clicked, this, &TForm1::Button4Click);

  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName("ProgressBar1");
  progressBar_->setGeometry(ToQRect(kProgressBarBox));
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);
}

void TForm1::SetTabOrder() {
  std::map<int, QWidget*> byOrder;
  for (const auto& row : kParameterRows) byOrder[row.TabOrder] = ParameterEdit(row.Field);
  for (const auto& row : kReadoutRows)
    byOrder[row.TabOrder] = findChild<QLineEdit*>(ToQString(row.Name));
  for (const auto& design : kButtons)
    byOrder[design.TabOrder] = findChild<QPushButton*>(ToQString(design.Name));
  // The progress bar holds a place in the order but takes no focus.
  QWidget* previous = nullptr;
  for (const auto& [order, widget] : byOrder) {
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

QLineEdit* TForm1::ParameterEdit(TParameterField field) const {
  return edits_[static_cast<std::size_t>(field)];
}

void TForm1::EnsurePlotCovers(const QSize& size) {
  const QSize needed = size.expandedTo(plot_.size()).expandedTo(kMinimumPlotSize);
  if (needed == plot_.size()) return;
  QImage larger(needed, QImage::Format_RGB32);
  larger.fill(ToQColor(kWindowColor));
  if (plot_.isNull()) {
    plot_ = larger;
    canvas_ = std::make_unique<TImageCanvas>(plot_);
    PaintGround(plot_.rect());
    return;
  }
  {
    QPainter painter(&larger);
    painter.drawImage(0, 0, plot_);
  }
  // The canvas draws into plot_ by reference and a run may hold it while the window grows:
  // the image is replaced in place and the canvas, with its pen and brush, stays the same.
  plot_ = larger;
}

void TForm1::PaintGround(const QRect& area) {
  canvas_->SetBrushColor(kWindowColor);
  canvas_->FillRect(Rect(area.left(), area.top(), area.right() + 1, area.bottom() + 1));
  PaintPlotFrame(*canvas_);
  QPainter painter(&plot_);
  for (const auto& label : kDesignLabels) PaintLabel(painter, label);
  canvas_->SetFont(WindowFont());
}

void TForm1::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), plot_, event->rect());
}

void TForm1::resizeEvent(QResizeEvent*) { EnsurePlotCovers(size()); }

void TForm1::Button3Click() {
  if (running_) return;
  running_ = true;
  QString error;
  {
    const TInputBlocker blocker;
    TFormRunView view(*this);
    try {
      RunSimulation(view);
    } catch (const std::exception& fault) {
      error = QString::fromUtf8(fault.what());
    }
    view.Finish();
  }
  running_ = false;
  if (!error.isNull()) ShowErrorBox(this, error.toStdString());
}

void TForm1::Button4Click() { QCoreApplication::quit(); }

void TForm1::Button5Click() {
  PaintGround(plot_.rect());
  update();
}

}  // namespace swaylab
