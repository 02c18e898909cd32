#include "ui/las_import_dialog.h"

#include "model/numbers.h"
#include "ui/window_paths.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kalvero {

namespace {

constexpr int PlotWidth = 160;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString Number(double value) {
    return QString::fromStdString(NumberToText(0, 1, value));
}

// A curve drawn down its depth, value across, gaps left open.
class CurvePlot : public QWidget {
public:
    CurvePlot() { setMinimumSize(PlotWidth, 220); }
    void Show(const arofcomplexM* points) {
        Points = points;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::gray);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (!Points || Points->empty())
            return;
        double top = INFINITY, bottom = -INFINITY, low = INFINITY, high = -INFINITY;
        for (const auto& [depth, value] : *Points) {
            top = std::min(top, depth);
            bottom = std::max(bottom, depth);
            if (value != MissingValue && std::isfinite(value)) {
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
        if (!(low <= high) || !(top <= bottom))
            return;
        const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
        const auto at = [&](double depth, double value) {
            const double x = high > low ? (value - low) / (high - low) : 0.5;
            const double y = bottom > top ? (depth - top) / (bottom - top) : 0.5;
            return QPointF(area.left() + x * area.width(), area.top() + y * area.height());
        };
        QPainterPath path;
        bool open = false;
        for (const auto& [depth, value] : *Points) {
            if (value == MissingValue || !std::isfinite(value)) {
                open = false;
                continue;
            }
            open ? path.lineTo(at(depth, value)) : path.moveTo(at(depth, value));
            open = true;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::darkBlue, 1));
        painter.drawPath(path);
    }

private:
    const arofcomplexM* Points = nullptr;
};

} // namespace

LasImportDialog::LasImportDialog(const QString& path, const LasFile& header, double position,
                                 QWidget* parent)
    : QDialog(parent), Path(path), Header(header) {
    setWindowTitle(tr("Import LAS"));
    Curves = new QTreeWidget(this);
    Curves->setHeaderLabels(
        {tr("Curve"), tr("Unit"), tr("Description"), tr("Depths"), tr("Values")});
    Curves->setRootIsDecorated(false);
    Curves->setMinimumWidth(520);
    const QString depthUnit = Text(header.DepthUnit);
    const QString depths =
        header.MinDepth ? QStringLiteral("%1 – %2 %3")
                              .arg(Number(*header.MinDepth), Number(*header.MaxDepth), depthUnit)
                        : tr("none");
    for (size_t c = 1; c < header.Curves.size(); ++c) {
        const LasCurve& curve = header.Curves[c];
        auto* row = new QTreeWidgetItem(Curves, {Text(curve.Mnemonic), Text(curve.Unit),
                                                 Text(curve.Description), depths,
                                                 QString::number(curve.PresentCount)});
        row->setData(0, Qt::UserRole, static_cast<qulonglong>(c));
        row->setCheckState(0, Qt::Unchecked);
    }
    Curves->header()->resizeSections(QHeaderView::ResizeToContents);
    Plot = new CurvePlot;

    Position = new QLineEdit(Number(position), this);
    OneGroup = new QCheckBox(tr("The curves form one group"), this);
    OneGroup->setChecked(true);
    KeepUnits = new QCheckBox(tr("Keep the file's depth unit (%1)").arg(depthUnit), this);
    if (!LengthUnitOf(header.DepthUnit)) {
        KeepUnits->setChecked(true);
        KeepUnits->setEnabled(false);
        KeepUnits->setToolTip(tr("The depth unit is no length Kalvero knows; depths stay as "
                                 "written."));
    }
    Warnings = new QListWidget(this);
    Warnings->setMaximumHeight(90);
    for (const LasWarning& warning : header.Warnings)
        Warnings->addItem(warning.Line ? tr("Line %1: %2").arg(warning.Line).arg(Text(warning.Text))
                                       : Text(warning.Text));
    if (header.Warnings.empty())
        Warnings->addItem(tr("No warnings"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Curves, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            ShowCurve(item->data(0, Qt::UserRole).toULongLong());
    });
    connect(Curves, &QTreeWidget::itemChanged, this, &LasImportDialog::UpdateOk);
    connect(Position, &QLineEdit::textChanged, this, &LasImportDialog::UpdateOk);

    auto* top = new QHBoxLayout;
    top->addWidget(Curves, 1);
    top->addWidget(Plot);
    auto* form = new QFormLayout;
    form->addRow(tr("Horizontal position"), Position);
    form->addRow(QString(), OneGroup);
    form->addRow(QString(), KeepUnits);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Tick the curves to add:"), this));
    layout->addLayout(top, 1);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("Warnings"), this));
    layout->addWidget(Warnings);
    layout->addWidget(buttons);
    UpdateOk();
}

void LasImportDialog::ShowCurve(size_t curve) {
    auto found = Plotted.find(curve);
    if (found == Plotted.end()) {
        LasReadOptions options;
        options.Values = LasValues::Chosen;
        options.Chosen = {curve};
        LasFile file;
        arofcomplexM points;
        if (!ReadLasFile(LocalPath(Path), options, file))
            points = CurvePoints(file, curve, false);
        found = Plotted.emplace(curve, std::move(points)).first;
    }
    static_cast<CurvePlot*>(Plot)->Show(&found->second);
}

std::optional<LasImportChoice> LasImportDialog::Choice() const {
    LasImportChoice choice;
    for (int i = 0; i < Curves->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = Curves->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked)
            choice.Curves.push_back(row->data(0, Qt::UserRole).toULongLong());
    }
    choice.Position = TextToNumber(Position->text().toStdString(), true, 0, 0);
    if (choice.Curves.empty() || choice.Position == MissingValue)
        return std::nullopt;
    choice.OneGroup = OneGroup->isChecked();
    choice.KeepUnits = KeepUnits->isChecked();
    return choice;
}

void LasImportDialog::UpdateOk() {
    Ok->setEnabled(Choice().has_value());
}

} // namespace kalvero
