#include "ui/horizons_dialog.h"

#include "model/markers.h"
#include "ui/brush_editor.h"
#include "ui/file_dialogs.h"
#include "view/fills.h"
#include "view/section_document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvero {

namespace {

constexpr int LargestWidth = 20;
const QSize ListSwatch(48, 18);
const QSize ButtonSwatch(40, 16);

Qt::PenStyle PenStyleOf(int32_t style) {
    return style == 1 ? Qt::DashLine : style == 2 ? Qt::DotLine : Qt::SolidLine;
}

int MarkerCount(const Section& section, const std::string& name) {
    int count = 0;
    for (const carotagedata& entry : section.Boreholes)
        for (const Marker& marker : entry.Markers)
            count += marker.Name == name;
    return count;
}

} // namespace

QIcon HorizonSwatch(const Horizon& horizon, QSize size) {
    QPixmap swatch(size);
    swatch.fill(Qt::white);
    QPainter painter(&swatch);
    const int middle = size.height() / 2;
    if (horizon.FillPattern >= 0)
        PaintFill(painter, QRect(0, middle, size.width(), size.height() - middle),
                  horizon.FillPattern, horizon.FillColor);
    QPen pen(ColorFromValue(horizon.LineColor), std::clamp(horizon.Width, 1, 4),
             PenStyleOf(horizon.Style), Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(0, middle, size.width(), middle);
    painter.setPen(Qt::gray);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    return QIcon(swatch);
}

HorizonsDialog::HorizonsDialog(SectionDocument& doc, FileDialogs& dialogs, QWidget* parent)
    : QDialog(parent), Doc(doc), Dialogs(dialogs) {
    setWindowTitle(tr("Horizons"));
    List = new QListWidget;
    List->setIconSize(ListSwatch);
    List->setMinimumWidth(220);
    List->setToolTip(tr("Horizons in their order, the top one first"));

    LineColorButton = new QToolButton;
    LineColorButton->setIconSize(ButtonSwatch);
    LineColorButton->setToolTip(tr("Line colour"));
    StyleBox = new QComboBox;
    StyleBox->addItems({tr("Solid"), tr("Dashed"), tr("Dotted")});
    WidthBox = new QSpinBox;
    WidthBox->setRange(1, LargestWidth);
    WidthBox->setSuffix(tr(" px"));
    FillBox = new QCheckBox(tr("Fill the unit below"));
    FillButton = new QToolButton;
    FillButton->setIconSize(ButtonSwatch);
    FillButton->setToolTip(tr("Pattern and colour of the unit below the horizon"));
    SpanBox = new QCheckBox(tr("Line across entries without this horizon"));
    SpanBox->setToolTip(tr("Off: the line breaks at an entry that has no marker of it"));

    auto* fillRow = new QHBoxLayout;
    fillRow->addWidget(FillBox);
    fillRow->addWidget(FillButton);
    fillRow->addStretch();
    auto* form = new QFormLayout;
    form->addRow(tr("Line colour"), LineColorButton);
    form->addRow(tr("Line style"), StyleBox);
    form->addRow(tr("Line width"), WidthBox);
    form->addRow(tr("Unit"), fillRow);
    form->addRow(QString(), SpanBox);

    AddButton = new QPushButton(tr("Add..."));
    RenameButton = new QPushButton(tr("Rename..."));
    DeleteButton = new QPushButton(tr("Delete"));
    UpButton = new QPushButton(tr("Up"));
    DownButton = new QPushButton(tr("Down"));
    auto* orderButtons = new QHBoxLayout;
    for (QPushButton* button : {AddButton, RenameButton, DeleteButton, UpButton, DownButton})
        orderButtons->addWidget(button);

    auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
    CloseButton = close->button(QDialogButtonBox::Close);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(List, 1);
    top->addLayout(form);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(orderButtons);
    layout->addWidget(close);

    connect(List, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    connect(LineColorButton, &QToolButton::clicked, this, &HorizonsDialog::ChooseLineColor);
    connect(StyleBox, &QComboBox::activated, this,
            [this](int style) { ChangeSelected([style](Horizon& h) { h.Style = style; }); });
    connect(WidthBox, &QSpinBox::valueChanged, this,
            [this](int width) { ChangeSelected([width](Horizon& h) { h.Width = width; }); });
    connect(FillBox, &QCheckBox::clicked, this, &HorizonsDialog::FillToggled);
    connect(FillButton, &QToolButton::clicked, this, &HorizonsDialog::ChooseFill);
    connect(SpanBox, &QCheckBox::clicked, this,
            [this](bool on) { ChangeSelected([on](Horizon& h) { h.Span = on; }); });
    connect(AddButton, &QPushButton::clicked, this, &HorizonsDialog::AddHorizon);
    connect(RenameButton, &QPushButton::clicked, this, &HorizonsDialog::RenameSelected);
    connect(DeleteButton, &QPushButton::clicked, this, &HorizonsDialog::DeleteSelected);
    connect(UpButton, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(DownButton, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(&Doc, &SectionDocument::Changed, this, [this] { Refill(); });
    Refill();
    if (List->count() > 0)
        Select(0);
}

int HorizonsDialog::Selected() const {
    return List->currentRow();
}

void HorizonsDialog::Select(int index) {
    List->setCurrentRow(index);
    ShowSelected();
}

const Horizon* HorizonsDialog::SelectedHorizon() const {
    const std::vector<Horizon>& horizons = Doc.Model().Horizons;
    const int row = Selected();
    if (row < 0 || static_cast<size_t>(row) >= horizons.size())
        return nullptr;
    return &horizons[static_cast<size_t>(row)];
}

void HorizonsDialog::Refill() {
    const std::vector<Horizon>& horizons = Doc.Model().Horizons;
    const int selected = Selected();
    filling_ = true;
    List->clear();
    for (const Horizon& horizon : horizons)
        List->addItem(new QListWidgetItem(HorizonSwatch(horizon, ListSwatch),
                                          QString::fromStdString(horizon.Name)));
    filling_ = false;
    const int count = static_cast<int>(horizons.size());
    Select(count == 0 ? -1 : std::clamp(selected, 0, count - 1));
}

void HorizonsDialog::ShowSelected() {
    const Horizon* horizon = SelectedHorizon();
    const int row = Selected();
    for (QWidget* control :
         std::initializer_list<QWidget*>{LineColorButton, StyleBox, WidthBox, FillBox, FillButton,
                                         SpanBox, RenameButton, DeleteButton})
        control->setEnabled(horizon != nullptr);
    UpButton->setEnabled(horizon && row > 0);
    DownButton->setEnabled(horizon && row + 1 < List->count());
    if (!horizon)
        return;
    filling_ = true;
    QPixmap line(ButtonSwatch);
    line.fill(ColorFromValue(horizon->LineColor));
    LineColorButton->setIcon(QIcon(line));
    StyleBox->setCurrentIndex(std::clamp(horizon->Style, 0, 2));
    WidthBox->setValue(horizon->Width);
    FillBox->setChecked(horizon->FillPattern >= 0);
    QPixmap fill(ButtonSwatch);
    fill.fill(Qt::white);
    if (horizon->FillPattern >= 0) {
        QPainter painter(&fill);
        PaintFill(painter, fill.rect(), horizon->FillPattern, horizon->FillColor);
    }
    FillButton->setIcon(QIcon(fill));
    FillButton->setToolTip(horizon->FillPattern >= 0 ? PatternName(horizon->FillPattern)
                                                     : tr("No fill"));
    SpanBox->setChecked(horizon->Span);
    filling_ = false;
}

template <typename Change> void HorizonsDialog::ChangeSelected(Change change) {
    const Horizon* selected = SelectedHorizon();
    if (filling_ || !selected)
        return;
    Horizon changed = *selected;
    change(changed);
    Doc.SetHorizonStyle(static_cast<size_t>(Selected()), changed);
    // A refused change leaves the document as it was: the controls show it again.
    ShowSelected();
}

void HorizonsDialog::ChooseLineColor() {
    const Horizon* selected = SelectedHorizon();
    if (!selected)
        return;
    if (const std::optional<QColor> color = Dialogs.GetColor(ColorFromValue(selected->LineColor)))
        ChangeSelected([value = ValueFromColor(*color)](Horizon& h) { h.LineColor = value; });
}

void HorizonsDialog::FillToggled(bool on) {
    if (on)
        ChooseFill(); // Cancel leaves the unit unfilled
    else
        ChangeSelected([](Horizon& h) { h.FillPattern = -1; });
    ShowSelected();
}

void HorizonsDialog::ChooseFill() {
    const Horizon* selected = SelectedHorizon();
    if (!selected)
        return;
    // An unfilled unit starts from a solid fill in the colour it last had.
    const Fill handed{std::max(selected->FillPattern, 0), selected->FillColor};
    if (const std::optional<Fill> chosen = Dialogs.EditFill(handed)) {
        const Fill fill = FillChosenFor(handed, *chosen);
        ChangeSelected([fill](Horizon& h) {
            h.FillPattern = fill.PatternCode;
            h.FillColor = fill.Color;
        });
    }
}

void HorizonsDialog::AddHorizon() {
    const std::vector<Horizon>& horizons = Doc.Model().Horizons;
    const std::optional<QString> text = Dialogs.GetText(
        tr("New horizon"), tr("Name"), tr("Horizon %1").arg(static_cast<int>(horizons.size()) + 1));
    if (!text)
        return;
    const std::string name = text->trimmed().toStdString();
    if (name.empty())
        return;
    for (const Horizon& horizon : horizons)
        if (horizon.Name == name) {
            Dialogs.ShowError(tr("There is a horizon named \"%1\" already.").arg(*text));
            return;
        }
    Doc.AddHorizon(DefaultHorizon(horizons, name));
    Select(List->count() - 1); // a new horizon goes to the bottom of the order
}

void HorizonsDialog::RenameSelected() {
    const Horizon* selected = SelectedHorizon();
    if (!selected)
        return;
    const QString former = QString::fromStdString(selected->Name);
    const std::optional<QString> text = Dialogs.GetText(tr("Rename horizon"), tr("Name"), former);
    if (!text || text->trimmed().isEmpty() || text->trimmed() == former)
        return;
    if (!Doc.RenameHorizon(static_cast<size_t>(Selected()), text->trimmed().toStdString()))
        Dialogs.ShowError(tr("There is a horizon named \"%1\" already.").arg(text->trimmed()));
}

void HorizonsDialog::DeleteSelected() {
    const Horizon* selected = SelectedHorizon();
    if (!selected)
        return;
    const int markers = MarkerCount(Doc.Model(), selected->Name);
    const QString name = QString::fromStdString(selected->Name);
    const QString question =
        markers == 0   ? tr("Delete the horizon \"%1\"?").arg(name)
        : markers == 1 ? tr("Delete the horizon \"%1\" and its marker?").arg(name)
                       : tr("Delete the horizon \"%1\" and its %2 markers?").arg(name).arg(markers);
    if (Dialogs.Confirm(question))
        Doc.DeleteHorizon(static_cast<size_t>(Selected()));
}

void HorizonsDialog::MoveSelected(int delta) {
    const int row = Selected();
    if (row < 0 || !Doc.MoveHorizon(static_cast<size_t>(row), delta))
        return;
    Select(row + delta);
}

} // namespace kalvero
