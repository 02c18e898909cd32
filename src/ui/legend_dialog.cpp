#include "ui/legend_dialog.h"

#include "model/figure_legend.h"
#include "view/fills.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kalvero {

namespace {

const QSize SwatchSize(40, 18);
constexpr int MaxRowsInSight = 12;

QIcon Swatch(const Fill& fill) {
    QPixmap pixmap(SwatchSize);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    const QRect box(QPoint(0, 0), SwatchSize - QSize(1, 1));
    PaintFill(painter, box, fill.PatternCode, fill.Color);
    painter.setPen(Qt::black);
    painter.drawRect(box);
    return QIcon(pixmap);
}

} // namespace

LegendDialog::LegendDialog(const Section& section, QWidget* parent)
    : QDialog(parent), Fills(FillsInUse(section)), Start(section.LegendNames) {
    setWindowTitle(tr("Legend names"));
    auto* note = new QLabel(tr("The lithology legend names each fill of the section. A blank "
                               "name gives the fill its pattern's name."));
    note->setWordWrap(true);
    Table = new QTableWidget(int(Fills.size()), 2);
    Table->setHorizontalHeaderLabels({tr("Fill"), tr("Name in the legend")});
    Table->setIconSize(SwatchSize);
    Table->verticalHeader()->hide();
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < int(Fills.size()); ++row) {
        const Fill& fill = Fills[size_t(row)];
        auto* pattern = new QTableWidgetItem(Swatch(fill), PatternName(fill.PatternCode));
        pattern->setFlags(Qt::ItemIsEnabled);
        pattern->setToolTip(ColorFromValue(fill.Color).name());
        Table->setItem(row, 0, pattern);
        const auto own = Start.find(fill);
        Table->setItem(row, NameColumn,
                       new QTableWidgetItem(
                           own == Start.end() ? QString() : QString::fromStdString(own->second)));
    }
    Table->resizeColumnToContents(0);
    Table->setMinimumWidth(420);
    // Every row in sight up to a dozen; more scroll.
    const int rows = std::min(int(Fills.size()), MaxRowsInSight);
    Table->setMinimumHeight(Table->horizontalHeader()->sizeHint().height() +
                            rows * Table->verticalHeader()->defaultSectionSize() +
                            2 * Table->frameWidth());
    adjustSize();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(Table);
    layout->addWidget(buttons);
}

FillNames LegendDialog::Names() const {
    FillNames names = Start;
    for (int row = 0; row < int(Fills.size()); ++row) {
        const QString text = Table->item(row, NameColumn)->text().trimmed();
        if (text.isEmpty())
            names.erase(Fills[size_t(row)]);
        else
            names[Fills[size_t(row)]] = text.toUtf8().toStdString();
    }
    return names;
}

} // namespace kalvero
