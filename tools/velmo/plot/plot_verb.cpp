/*
 * Takes one log to a finished drawing. Rows inside the time window go into a Thinned made at the
 * first of them, the columns are grouped into panels and picked by axis or by movement, and the
 * text from DrawSvg goes to standard output or through WriteBeside. A null `samples` means,
 * through the rest of Plot, that no row was in the window. Output begins after the whole log has
 * been read, so a bad row, even one outside the window, leaves an existing drawing untouched.
 */
#include "plot_verb.h"

#include "svg_plot.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <system_error>

namespace velmo::plot {

const char kPlotHelp[] =
    "Draws LOG.csv as SVG: a motion log of velmo sim --log, or the rows of\n"
    "velmo watch --csv. One panel per axis that moved, its positions on the\n"
    "left scale and its speeds (NAMEs ending in vel) on the right one, both\n"
    "on one grid with one zero, against time. Long logs are thinned to what\n"
    "the width shows (each pixel column keeps its lowest and highest value),\n"
    "so that the drawing stays small. LOG.csv - reads standard input, -o -\n"
    "writes standard output. The drawing is written beside FILE.svg and then\n"
    "renamed over it: a failed write leaves FILE.svg as it was.\n";

namespace {

constexpr int kFailed = 1;

// "VV000001 axes 0, 1, 2": the panels' names, an axis list per controller.
std::string PanelSummary(const std::vector<Panel> &panels) {
    // An empty axis list marks a global parameter, which is printed by its name alone.
    std::vector<std::pair<std::string, std::vector<int>>> groups;
    std::string text;
    for (const Panel &panel : panels) {
        if (panel.axis < 0) {
            groups.push_back({panel.name, {}});
            continue;
        }
        // The prefix keeps its trailing space ("VV000001 "), so the axis word can follow directly.
        // For a watch log's "axis 2" it is empty, and the text is just "axes 0, 2".
        const std::string prefix = panel.name.substr(0, panel.name.size() - 6);  // without "axis N"
        // A panel joins the last group only: if the panels of two controllers alternate, a prefix
        // appears again instead of the order being changed.
        if (groups.empty() || groups.back().second.empty() || groups.back().first != prefix)
            groups.push_back({prefix, {}});
        groups.back().second.push_back(panel.axis);
    }
    for (const auto &[prefix, axes] : groups) {
        if (!text.empty()) text += "; ";
        text += prefix;
        if (axes.empty()) continue;
        text += axes.size() == 1 ? "axis " : "axes ";
        for (size_t i = 0; i < axes.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(axes[i]);
    }
    return text;
}

// "position and velocity", "pos, tgpos and curvel".
std::string Quantities(const std::vector<Column> &columns, const std::vector<Panel> &panels) {
    // Names stay in the order in which the shown panels first use them, and a quantity that
    // several axes have is named once.
    std::vector<std::string> names;
    for (const Panel &panel : panels)
        for (size_t c : panel.columns)
            if (std::find(names.begin(), names.end(), columns[c].quantity) == names.end())
                names.push_back(columns[c].quantity);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

// A time from a row is at most 1e20 in size, which takes 26 characters with its sign, so it fits
// the buffer.
std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

// Writes `text` to a file beside `path`, then renames it over `path`.
bool WriteBeside(const std::string &path, const std::string &text, std::string &error) {
    const std::filesystem::path target(path);
    // The same folder keeps both names on one file system as a rule, where a rename can replace
    // the target in one step.
    std::filesystem::path part = target;
    part += ".part";
    {
        // Each step tests the stream, so a failed open falls through to the one error branch. The
        // close comes before the last test because it flushes: a full disk may show up only there.
        // It also has to precede the rename.
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        if (file) file.write(text.data(), std::streamsize(text.size()));
        if (file) file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(part, ignored);
            error = part.string() + ": cannot be written";
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(part, target, code);
    if (code) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        error = path + ": " + code.message();
        return false;
    }
    return true;
}

}  // namespace

int Plot(const PlotOptions &options, std::istream &in, const std::string &name, const std::string &when,
         std::ostream &out, std::ostream &err) {
    LogReader reader(in);
    std::string error;
    if (!reader.ReadHeader(error)) {
        err << "velmo plot: " << name << ": " << error << '\n';
        return kFailed;
    }
    const std::vector<Column> &columns = reader.Columns();
    std::unique_ptr<Thinned> samples;
    double time = 0, first = 0, last = 0;
    std::vector<double> values;
    while (reader.Next(time, values, error)) {
        // Both ends of the window are inclusive.
        if ((options.fromGiven && time < options.from) || (options.toGiven && time > options.to)) continue;
        // The start of the axis is fixed at the first row kept. Without a given start, a log
        // beginning at 2.5 gets an axis from 0, one beginning at -1 an axis from -1. Times do not
        // go back, so no later row falls before it.
        if (samples == nullptr) {
            // The simulator's time counts from its start: the axis starts at 0.
            first = options.fromGiven ? options.from : std::min(time, 0.0);
            samples = std::make_unique<Thinned>(first, columns.size(), 2 * kPixelColumns);
        }
        samples->Add(time, values);
        last = time;
    }
    // Next returns false for the end and for a refused row alike; the text of the error tells them
    // apart.
    if (!error.empty()) {
        err << "velmo plot: " << name << ": " << error << '\n';
        return kFailed;
    }

    Drawing drawing;
    std::vector<Panel> shown;
    if (samples != nullptr) {
        for (const Panel &panel : GroupPanels(columns)) {
            // Axes asked for by number are drawn even if they stood still; the test for movement
            // applies when none were named.
            const bool picked = options.axes.empty() ? Changes(panel, *samples)
                                                     : std::find(options.axes.begin(), options.axes.end(),
                                                                 panel.axis) != options.axes.end();
            if (picked) shown.push_back(panel);
        }
        drawing.from = first;
        // A single row at 0 would make the axis 0 long and Frame::X divide by zero; the minimum
        // makes it end at 0.001.
        drawing.to = options.toGiven ? options.to : std::max(last, first + 1e-3);
    }
    if (samples == nullptr) {
        drawing.note = options.fromGiven || options.toGiven ? "no samples in the time window" : "no samples";
    } else if (shown.empty()) {
        drawing.note = options.axes.empty() ? "no axis moved" : "no such axis in the log";
    }
    drawing.title = shown.empty() ? reader.Kind() : PanelSummary(shown) + ": " + Quantities(columns, shown);
    // Messages name the file as given, the drawing by its name alone.
    drawing.subtitle = reader.Kind() + " from " + std::filesystem::path(name).filename().string();
    if (!when.empty()) drawing.subtitle += ", written " + when;
    if (samples != nullptr) {
        drawing.subtitle += "; " + Seconds(drawing.from) + " to " + Seconds(drawing.to) + ", " +
                            std::to_string(samples->Samples()) + " samples";
    }
    // Without samples `shown` is empty too, and DrawSvg then returns with the note before it reads
    // the Thinned.
    const std::string svg = DrawSvg(columns, samples != nullptr ? *samples : Thinned(0, 0, 2), shown, drawing);

    const bool toStandardOutput = options.output == "-";
    if (toStandardOutput) {
        out << svg;
    } else if (!WriteBeside(options.output, svg, error)) {
        err << "velmo plot: " << error << '\n';
        return kFailed;
    }
    // With the drawing on standard output, the summary goes beside it.
    (toStandardOutput ? err : out) << (toStandardOutput ? "standard output" : options.output) << ": " << shown.size()
                                   << " axis panel(s), " << (samples != nullptr ? samples->Samples() : 0)
                                   << " samples\n";
    return 0;
}

}  // namespace velmo::plot
