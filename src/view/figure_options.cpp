#include "view/figure_options.h"

#include "files/file_error.h"
#include "view/chart_furniture.h"
#include "view/section_document.h"

#include <array>
#include <charconv>
#include <cmath>

namespace kalvero {

namespace {

constexpr std::string_view Fit = "fit", Shown = "shown", Hidden = "hidden";

struct FurnitureKey {
    const char* Key;
    bool FigureFurniture::*Field;
};

constexpr std::array<FurnitureKey, 7> FurnitureKeys{{
    {"entry-labels", &FigureFurniture::EntryLabels},
    {"axis-titles", &FigureFurniture::AxisTitles},
    {"fill-legend", &FigureFurniture::FillLegend},
    {"curve-legend", &FigureFurniture::CurveLegend},
    {"horizon-legend", &FigureFurniture::HorizonLegend},
    {"scale-bars", &FigureFurniture::ScaleBars},
    {"title-block", &FigureFurniture::TitleBlock},
}};

std::string ScaleOption(const std::optional<double>& scale) {
    if (!scale)
        return std::string(Fit);
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, *scale).ptr;
    return std::string(digits, end);
}

// A scale option: nothing for "fit", the scale for a positive number; false when unreadable.
bool ReadScale(const std::string& text, std::optional<double>& scale) {
    if (text == Fit) {
        scale.reset();
        return true;
    }
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !(value > 0) ||
        !std::isfinite(value))
        return false;
    scale = value;
    return true;
}

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace

FigureOptionList FigureOptionsOf(const FigureChoices& choices) {
    const FigureSettings& s = choices.Settings;
    FigureOptionList options{
        {"hscale", ScaleOption(s.HorizontalScale)},
        {"vscale", ScaleOption(s.VerticalScale)},
        {"page", s.Page ? std::string(PaperSizeName(*s.Page)) : std::string(Fit)},
        {"orientation", s.Landscape ? "landscape" : "portrait"},
        {"title", Utf8(s.Title)},
        {"author", Utf8(s.Author)},
        {"dpi", std::to_string(choices.Dpi)},
    };
    for (const FurnitureKey& k : FurnitureKeys)
        options.emplace_back(k.Key, std::string(s.Show.*k.Field ? Shown : Hidden));
    return options;
}

FigureChoices FigureChoicesFrom(const FigureOptionList& options) {
    FigureChoices choices;
    FigureSettings& s = choices.Settings;
    for (const auto& [key, value] : options) {
        if (key == "hscale" || key == "vscale") {
            std::optional<double> scale;
            if (ReadScale(value, scale))
                (key == "hscale" ? s.HorizontalScale : s.VerticalScale) = scale;
        } else if (key == "page") {
            if (value == Fit)
                s.Page.reset();
            else if (const auto paper = PaperSizeFromName(value))
                s.Page = paper;
        } else if (key == "orientation") {
            if (value == "landscape" || value == "portrait")
                s.Landscape = value == "landscape";
        } else if (key == "title") {
            s.Title = QString::fromStdString(value);
        } else if (key == "author") {
            s.Author = QString::fromStdString(value);
        } else if (key == "dpi") {
            int dpi = 0;
            const auto result = std::from_chars(value.data(), value.data() + value.size(), dpi);
            if (result.ec == std::errc() && result.ptr == value.data() + value.size() &&
                dpi >= MinFigureDpi && dpi <= MaxFigureDpi)
                choices.Dpi = dpi;
        } else {
            for (const FurnitureKey& k : FurnitureKeys)
                if (key == k.Key && (value == Shown || value == Hidden))
                    s.Show.*k.Field = value == Shown;
        }
    }
    return choices;
}

FigureSettings FigureSettingsFor(const SectionDocument& doc, FigureSettings chosen) {
    chosen.ProjectName = doc.ProjectPath().empty()
                             ? QStringLiteral("Untitled")
                             : QString::fromLocal8Bit(FileNameOf(doc.ProjectPath()).c_str());
    chosen.Unit = SectionUnit(doc.Model());
    chosen.LegendNames = &doc.Model().LegendNames;
    return chosen;
}

} // namespace kalvero
