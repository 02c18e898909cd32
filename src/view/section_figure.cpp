// The section document's part in figures for reports: what the section keeps of them, and the
// window chart's view option of labels and axis titles.
#include "view/chart_furniture.h"
#include "view/figure_options.h"
#include "view/fills.h"
#include "view/section_commands.h"
#include "view/section_document.h"

#include <algorithm>

namespace kalvero {

namespace {

std::string Trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

} // namespace

void SectionDocument::SetFigureOptions(std::vector<std::pair<std::string, std::string>> options) {
    if (options == Model_.FigureOptions)
        return;
    Push(new SectionFieldCommand(*this, tr("Figure settings"), &Section::FigureOptions,
                                 std::move(options)));
}

void SectionDocument::SetFigureChoices(const FigureChoices& choices) {
    FigureOptionList options = FigureOptionsOf(choices);
    if (options == FigureOptionsOf(FigureChoicesFrom(Model_.FigureOptions)))
        return;
    const FigureOptionList known = options;
    for (const auto& option : Model_.FigureOptions) {
        const bool ours = std::any_of(known.begin(), known.end(),
                                      [&](const auto& k) { return k.first == option.first; });
        if (!ours)
            options.push_back(option);
    }
    SetFigureOptions(std::move(options));
}

void SectionDocument::SetLegendName(const Fill& fill, const std::string& name) {
    FillNames names = Model_.LegendNames;
    names[fill] = name;
    SetLegendNames(std::move(names));
}

void SectionDocument::SetLegendNames(FillNames names) {
    for (auto it = names.begin(); it != names.end();) {
        it->second = Trimmed(it->second);
        const bool own =
            !it->second.empty() && it->second != PatternName(it->first.PatternCode).toStdString();
        it = own ? std::next(it) : names.erase(it);
    }
    if (names == Model_.LegendNames)
        return;
    Push(new SectionFieldCommand(*this, tr("Legend names"), &Section::LegendNames,
                                 std::move(names)));
}

void SectionDocument::SetShowChartFurniture(bool show) {
    if (show == ChartFurniture_)
        return;
    ChartFurniture_ = show;
    emit Changed(RefreshView);
}

void SectionDocument::PaintOverChart(QPainter& painter) const {
    if (ChartFurniture_ && !Model_.Empty())
        PaintChartFurniture(painter, Model_, Chart1);
}

} // namespace kalvero
