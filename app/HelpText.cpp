/*
 * Builds the help page as one HTML string, and a plain-text tooltip on the run's measures. The
 * page is a contents line followed by four sections, joined to it by shared anchor constants.
 * Keys, fields and measures come from tables, so their rows follow the tables, while the text
 * about windows and the model is written out here. The measures' table feeds both the page and the
 * tooltip.
 */
#include "HelpText.h"

#include <array>
#include <string_view>

#include "DesignToQt.h"
#include "FieldTips.h"
#include "KeyList.h"
#include "sim/RunParameters.h"

namespace swaylab {
namespace {

// One measure as plain text, without markup: the help page escapes it and the tooltip takes it as
// it is. The views point into string literals, which live as long as the program, so nothing here
// owns or copies text.
struct TMeasureMeaning {
  std::string_view Name;
  std::string_view Meaning;
};

// Two sentences each: what the number is, then how to read it.
constexpr std::array<TMeasureMeaning, 3> kMeasureMeanings = {{
    {"λ₁",
     "The largest Lyapunov exponent, per second: the rate at which two motions that start "
     "infinitesimally close draw apart, their distance growing about as e^(λ₁ t). Positive "
     "(beyond its ± standard error) means nearby starts part exponentially, which is chaos; "
     "negative means they fall together onto an attracting periodic motion."},
    {"period",
     "The smallest number of drive periods, up to 64, after which the section's crossings "
     "repeat, angle and angular velocity each within 1e-5. \"period 1\" repeats every drive "
     "period, \"period 2\" every second one; no period is shown when nothing repeats, as in "
     "chaos or a transient that has not settled."},
    {"verdict",
     "\"chaotic\" when λ₁ lies more than three standard errors above 0 and no period repeats; "
     "\"period N\" (periodic) when the crossings repeat and λ₁ is not clearly positive. "
     "\"undetermined\" otherwise: the run is too short or still in a slow transient, so make it "
     "longer (Ctrl+R continues it)."},
}};

// For table text that goes between tags: a "<" or "&" in a label would otherwise be read as the
// start of a tag or an entity.
QString Escaped(std::string_view text) { return ToQString(text).toHtmlEscaped(); }

// The named anchor inside the heading is the target of a "#" link in the contents. The title goes
// in unescaped, so it must already be valid HTML. Both values are given to a single arg() call,
// which fills the markers in one pass: a "%2" inside the first value would stay text, whereas
// chained calls would replace it.
QString Section(QLatin1String anchor, const QString& title) {
  return QStringLiteral("<h2><a name=\"%1\"></a>%2</h2>").arg(anchor, title);
}

QString KeysSection() {
  QString html = Section(kHelpKeys, QStringLiteral("Keys and mouse"));
  html += QStringLiteral(
      "<p>Every action is also in the menu bar, and the plot's right-click menu holds the same "
      "ones.</p><table cellpadding=\"3\">");
  // One table row per key, in the order of kWindowKeys; a key added there appears here without a
  // change to this function.
  for (const TKeyHelp& key : kWindowKeys)
    html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                .arg(Escaped(key.Keys), Escaped(key.What));
  html += QStringLiteral(
      "</table><p>During a run the window takes no click or key except Esc, Exit and its close "
      "button; the other windows keep answering.</p>");
  return html;
}

// The body is a fixed literal with its own tags, neither escaped nor passed through arg(). The
// keys named in it do not come from kWindowKeys, so a changed shortcut has to be edited here as
// well.
QString WindowsSection() {
  return Section(kHelpWindows, QStringLiteral("The windows")) +
         QStringLiteral(
             "<p><b>Swaylab</b>, the main window: the Poincaré section, the pendulum's angle θ "
             "(across) and angular velocity ω (up) each time the drive's phase passes the "
             "section position, drawn as small squares in the yellow frame. The fields on the "
             "right are the run's parameters; the readouts under them show the newest section "
             "point; the foot tells how the run stands and its measures.</p>"
             "<p><b>Motion</b> (Ctrl+M): the run as a swinging pendulum with the drive's dial, "
             "beside its phase portrait, θ and ω over the last drive periods, and its energy. "
             "Space pauses, + and − change the speed, a click in the portrait starts from "
             "there.</p>"
             "<p><b>Bifurcation diagram</b> (Ctrl+B): one parameter swept over a range, each "
             "value's section drawn as a column, with λ₁ of every value in a strip below "
             "(blue periodic, red chaotic, grey undetermined). F5 computes; a drag zooms; a "
             "click on a column takes its value into the main window and runs it.</p>"
             "<p><b>Basins of attraction</b> (Ctrl+Shift+A): a grid of starts (θ0, ω0), each "
             "coloured by the motion it settles on, with the attractors and their shares "
             "beside it. F5 computes; Esc stops.</p>"
             "<p><b>Parameter plane</b> (Ctrl+Shift+P): two parameters varied at once, each "
             "point coloured by what its run settles into (its period, its turning, chaos by "
             "λ₁). F5 computes and the points come as they finish; Esc stops; hovering a point "
             "shows its measures, a click puts it into the main window, a right click opens its "
             "bifurcation diagram along either axis, a drag zooms and Backspace goes back.</p>"
             "<p>Each window's tool bar, menus and status bar name its own keys.</p>");
}

QString MeasuresSection() {
  QString html = Section(kHelpMeasures, QStringLiteral("What the foot's measures mean"));
  // The line is a fixed sample, not a real run's result. It agrees with the verdict rule in the
  // table: three standard errors are 3 × 0.006 = 0.018, and 0.111 lies above that, hence
  // "chaotic".
  html += QStringLiteral(
      "<p>After every run the foot shows a line such as <i>λ₁ = 0.111 ± 0.006 /s · chaotic · "
      "rotation −0.047</i>, computed from every step of the run after the skipped ones.</p>");
  for (const auto& measure : kMeasureMeanings)
    html +=
        QStringLiteral("<p><b>%1</b>: %2</p>").arg(Escaped(measure.Name), Escaped(measure.Meaning));
  // Written here rather than in the table, so the tooltip does not explain rotation. As a reading
  // of the sample's −0.047: 1 / 0.047 is about 21, one net backward turn in some 21 drive periods.
  html += QStringLiteral(
      "<p><b>rotation</b>: the mean number of turns per drive period of a pendulum that goes "
      "over the top (−1: once a period, the other way round); it is shown only when not "
      "0.</p>");
  return html;
}

QString ModelSection() {
  QString html = Section(kHelpModel, QStringLiteral("The model"));
  html += QStringLiteral(
      "<p>A pendulum with damping, driven by a periodic force:</p>"
      "<p align=\"center\"><b>θ″ = −θ′/q − sin θ + g cos(ω<sub>D</sub> t)</b></p>"
      "<p>θ is the angle from the bottom in radians, θ′ = ω the angular velocity in rad/s, t "
      "the time in seconds. The equation is scaled so that the undamped pendulum's small "
      "swings have the angular frequency 1 rad/s; each term is an angular acceleration in "
      "rad/s².</p>"
      "<p>The <b>Map</b> engine (the program's classic numbers) makes steps of h = 0.0001 s in "
      "extended precision: the angle moves by h·ω, then ω by h times the right-hand side at the "
      "new angle. The <b>ODE</b> engine solves the same equation by classical Runge-Kutta. "
      "Right-click the plot, or the Run menu, for Engine.</p>"
      "<p>The fields:</p><table cellpadding=\"3\">");
  // Rows follow kParameterFields, with the label and the tip looked up by the same entry, so a
  // field's name and its explanation cannot get out of step.
  for (const auto& info : kParameterFields)
    html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                .arg(Escaped(info.Label), Escaped(FieldTip(info.Field)));
  html += QStringLiteral("</table>");
  return html;
}

}  // namespace

// Each entry ends with a blank line, which also sets the closing sentence apart from the last
// measure.
std::string MeasuresTip() {
  std::string tip;
  for (const auto& measure : kMeasureMeanings) {
    tip += measure.Name;
    tip += ": ";
    tip += measure.Meaning;
    tip += "\n\n";
  }
  return tip + "Click for the help.";
}

QString HelpHtml() {
  // arg() binds tighter than +, so only the contents line has its markers filled, and percent
  // signs in the sections stay untouched. The anchors are passed in the order of the links, which
  // is also the order of the sections below; a new section needs a link with its marker, its
  // constant in this call and its function in the sum.
  return QStringLiteral(
             "<h1>Swaylab</h1><p>Contents: <a href=\"#%1\">keys and mouse</a> · "
             "<a href=\"#%2\">the windows</a> · <a href=\"#%3\">the measures</a> · "
             "<a href=\"#%4\">the model</a></p>")
             .arg(kHelpKeys, kHelpWindows, kHelpMeasures, kHelpModel) +
         KeysSection() + WindowsSection() + MeasuresSection() + ModelSection();
}

}  // namespace swaylab
