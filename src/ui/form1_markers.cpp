// The window's markers and horizons: the Markers tab, picking on the chart, the Horizons dialog
// and the flattening of the view.
#include "ui/form1.h"

#include "model/markers.h"
#include "model/numbers.h"
#include "ui/chart_widget.h"
#include "ui/file_dialogs.h"
#include "ui/horizons_dialog.h"
#include "ui/layer_table.h"
#include "ui/marker_picking.h"
#include "ui/markers_tab.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace kalvero {

namespace {

constexpr int HorizonBoxWidth = 110;
constexpr int MessageMs = 5000;

QString DepthText(double depth) {
    return QString::fromStdString(NumberToText(0, 1, depth));
}

// "Horizon 1", "Horizon 2", ...: the first such name no horizon has.
std::string NewHorizonName(const std::vector<Horizon>& horizons) {
    for (size_t k = horizons.size() + 1;; ++k) {
        std::string name = "Horizon " + std::to_string(k);
        if (!FindHorizon(horizons, name))
            return name;
    }
}

PickView ViewOf(const SectionDocument& doc) {
    return {doc.Chart1.BottomAxis.Mapping(), doc.Chart1.LeftAxis.Mapping()};
}

} // namespace

void TForm1::CreateMarkerTools() {
    PickMarkers1 =
        new QAction(QIcon(QStringLiteral(":/icons/pick_markers.svg")), tr("Pick markers"), this);
    PickMarkers1->setCheckable(true);
    PickMarkers1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    PickMarkers1->setToolTip(tr("Pick markers (Ctrl+M)"));
    connect(PickMarkers1, &QAction::toggled, this, &TForm1::PickMarkers1Click);
    HorizonBox1 = new QComboBox;
    HorizonBox1->setEditable(true);
    HorizonBox1->setInsertPolicy(QComboBox::NoInsert);
    HorizonBox1->setFixedWidth(HorizonBoxWidth);
    HorizonBox1->setToolTip(tr("The horizon picked markers get; a name typed here makes a new "
                               "one"));
    HorizonBox1->lineEdit()->setPlaceholderText(tr("Horizon"));
    // Before the position boxes, which the palette strip follows.
    QAction* before = ToolBar1->actions().at(ToolBar1->actions().indexOf(SpeedButton11) + 1);
    ToolBar1->insertAction(before, PickMarkers1);
    ToolBar1->insertWidget(before, HorizonBox1);
    if (auto* button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(PickMarkers1)))
        button->setFocusPolicy(Qt::NoFocus);

    Horizons1 = new QAction(tr("Horizons..."), this);
    OnTrigger(Horizons1, [this] { Horizons1Click(); });
    OptionsMenu->addSeparator();
    OptionsMenu->addAction(PickMarkers1);
    OptionsMenu->addAction(Horizons1);
    ViewMenu->addSeparator();
    FlattenMenu1 = ViewMenu->addMenu(tr("Flatten on"));

    connect(Chart1View, &ChartWidget::PickPressed, this, &TForm1::Chart1PickPressed);
    connect(Chart1View, &ChartWidget::PickDragged, this, &TForm1::Chart1PickDragged);
    connect(Chart1View, &ChartWidget::PickReleased, this, &TForm1::Chart1PickReleased);
    connect(Chart1View, &ChartWidget::DeletePressed, this, &TForm1::Chart1DeletePressed);

    MarkersTab1->NameEdited = [this](int row, const QString& name) {
        if (!Doc.Model().HasCurrent() || name.isEmpty())
            return;
        const size_t entry = static_cast<size_t>(Doc.Model().CurrentBorehole);
        if (!Doc.RenameMarker(entry, static_cast<size_t>(row), name.toStdString()))
            statusBar()->showMessage(
                tr("This entry has a marker of \"%1\" already, or the name cannot be a "
                   "horizon's")
                    .arg(name),
                MessageMs);
    };
    MarkersTab1->DepthEdited = [this](int row, const QString& text) {
        if (Doc.Model().HasCurrent())
            Doc.EditMarkerDepth(static_cast<size_t>(Doc.Model().CurrentBorehole),
                                static_cast<size_t>(row), text.toStdString());
    };
    MarkersTab1->AddRequested = [this] { MarkersTabAdd(); };
    MarkersTab1->DeleteRequested = [this](int row) {
        if (!Doc.Model().HasCurrent())
            return;
        const carotagedata& entry = Doc.Model().Current();
        if (static_cast<size_t>(row) < entry.Markers.size())
            Doc.RemoveMarker(static_cast<size_t>(Doc.Model().CurrentBorehole),
                             entry.Markers[static_cast<size_t>(row)].Name);
    };
    RefillMarkers();
}

void TForm1::RefillMarkers() {
    const Section& section = Doc.Model();
    static const std::vector<Marker> none;
    MarkersTab1->ShowMarkers(section.HasCurrent() ? section.Current().Markers : none,
                             section.Horizons);
    MarkersTab1->AddButton->setEnabled(section.HasCurrent());

    // The combo keeps the name shown, typed or chosen, while its list follows the horizons.
    const QString shown = HorizonBox1->currentText();
    HorizonBox1->clear();
    for (const Horizon& horizon : section.Horizons)
        HorizonBox1->addItem(QString::fromStdString(horizon.Name));
    const int found = HorizonBox1->findText(shown);
    if (found >= 0)
        HorizonBox1->setCurrentIndex(found);
    else
        HorizonBox1->setEditText(
            shown.isEmpty() && HorizonBox1->count() > 0 ? HorizonBox1->itemText(0) : shown);

    FlattenMenu1->clear();
    auto* group = new QActionGroup(FlattenMenu1);
    const auto add = [&](const QString& text, const QString& name) {
        QAction* action = FlattenMenu1->addAction(text);
        action->setCheckable(true);
        action->setChecked(name.toStdString() == section.FlattenOn);
        action->setActionGroup(group);
        connect(action, &QAction::triggered, this, [this, name] { FlattenOn(name); });
    };
    add(tr("None"), QString());
    FlattenMenu1->addSeparator();
    for (const Horizon& horizon : section.Horizons) {
        const QString name = QString::fromStdString(horizon.Name);
        // An ampersand in a name is shown, not taken for a shortcut.
        add(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")), name);
    }
}

void TForm1::PickMarkers1Click(bool on) {
    Chart1View->SetPicking(on);
    draggedMarker_.reset();
    UpdateStatusNote(); // how to see the whole section again
    if (on) {
        Chart1View->setFocus();
        LeftTabs->setCurrentWidget(MarkersTab1);
    }
}

std::string TForm1::PickedHorizon() {
    std::string name = HorizonBox1->currentText().trimmed().toStdString();
    if (name.empty()) {
        name = NewHorizonName(Doc.Model().Horizons);
        HorizonBox1->setEditText(QString::fromStdString(name));
    }
    return name;
}

void TForm1::Chart1PickPressed(QPoint pixel) {
    draggedMarker_.reset();
    const std::optional<MarkerPick> pick = PickAt(Doc.Model(), ViewOf(Doc), pixel);
    if (!pick) {
        statusBar()->showMessage(tr("Click in a column or beside a curve to place a marker"),
                                 MessageMs);
        return;
    }
    const carotagedata& entry = Doc.Model().Boreholes[pick->Entry];
    if (pick->Marker) {
        // A press on a tick takes it for a drag; the press alone changes nothing.
        draggedMarker_ = DraggedMarker{pick->Entry, entry.Markers[*pick->Marker].Name, entry.Shift};
        return;
    }
    const std::string name = PickedHorizon();
    if (!IsHorizonName(name)) {
        statusBar()->showMessage(tr("\"%1\" cannot name a horizon").arg(HorizonBox1->currentText()),
                                 MessageMs);
        return;
    }
    const double shift = entry.Shift;
    if (Doc.AddMarker(pick->Entry, name, pick->Depth))
        draggedMarker_ = DraggedMarker{pick->Entry, name, shift};
}

void TForm1::Chart1PickDragged(QPoint pixel) {
    if (!draggedMarker_ || draggedMarker_->Entry >= Doc.Model().Boreholes.size())
        return;
    const size_t entry = draggedMarker_->Entry;
    Doc.DragMarker(
        entry, draggedMarker_->Horizon,
        DepthAtRow(Doc.Model().Boreholes[entry], draggedMarker_->Shift, ViewOf(Doc), pixel.y()));
}

void TForm1::Chart1PickReleased(QPoint) {
    if (draggedMarker_)
        Doc.EndMarkerDrag();
    draggedMarker_.reset();
}

void TForm1::Chart1DeletePressed(QPoint pixel) {
    const std::optional<MarkerPick> pick = PickAt(Doc.Model(), ViewOf(Doc), pixel);
    if (!pick || !pick->Marker)
        return;
    Doc.RemoveMarker(pick->Entry, Doc.Model().Boreholes[pick->Entry].Markers[*pick->Marker].Name);
}

QString TForm1::MarkerReadout(QPoint pixel) const {
    const std::optional<MarkerPick> pick = PickAt(Doc.Model(), ViewOf(Doc), pixel);
    if (!pick)
        return QString();
    const carotagedata& entry = Doc.Model().Boreholes[pick->Entry];
    if (pick->Marker) {
        const Marker& marker = entry.Markers[*pick->Marker];
        return tr("%1 at %2").arg(QString::fromStdString(marker.Name), DepthText(marker.Depth));
    }
    if (!Chart1View->Picking())
        return QString();
    return tr("%1 at %2").arg(HorizonBox1->currentText().trimmed(), DepthText(pick->Depth));
}

void TForm1::MarkersTabAdd() {
    if (!Doc.Model().HasCurrent())
        return;
    const carotagedata& entry = Doc.Model().Current();
    const std::vector<Horizon>& horizons = Doc.Model().Horizons;
    // The horizon chosen for picking when the entry lacks it, else the first one it lacks, else
    // a new one; at the entry's top, for the user to type its depth.
    std::string name = HorizonBox1->currentText().trimmed().toStdString();
    if (!IsHorizonName(name) || FindMarker(entry, name)) {
        name.clear();
        for (const Horizon& horizon : horizons)
            if (!FindMarker(entry, horizon.Name)) {
                name = horizon.Name;
                break;
            }
        if (name.empty())
            name = NewHorizonName(horizons);
    }
    if (!Doc.AddMarker(static_cast<size_t>(Doc.Model().CurrentBorehole), name, 0))
        return;
    if (const std::optional<size_t> row = FindMarker(Doc.Model().Current(), name)) {
        MarkersTab1->SetCurrentCell(static_cast<int>(*row), MarkerTableModel::DepthColumn);
        MarkersTab1->Table->edit(MarkersTab1->Table->currentIndex());
    }
}

void TForm1::Horizons1Click() {
    HorizonsDialog dialog(Doc, *dialogs_, this);
    dialogs_->RunModal(dialog);
}

void TForm1::FlattenOn(const QString& horizon) {
    Doc.SetFlatten(horizon.toStdString());
    RefillMarkers(); // a refused choice leaves the former one checked
}

} // namespace kalvero
