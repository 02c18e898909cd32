#include "ui/markers_tab.h"

#include "model/numbers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace kalvero {

namespace {

constexpr int RowHeight = 21;

// The horizon column edits in a combo of the section's horizons that takes a new name as well;
// the depth column in a line, as the layer table does.
class MarkerDelegate : public QStyledItemDelegate {
public:
    explicit MarkerDelegate(MarkersTab* tab) : QStyledItemDelegate(tab), tab_(tab) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.column() != MarkerTableModel::NameColumn)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(tab_->HorizonNames);
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QString name = index.data(Qt::EditRole).toString();
            const int found = combo->findText(name);
            if (found >= 0)
                combo->setCurrentIndex(found);
            combo->setEditText(name);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        QString text;
        if (const auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        else if (const auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        else
            return;
        if (text != index.data(Qt::EditRole).toString())
            model->setData(index, text, Qt::EditRole);
    }

private:
    MarkersTab* tab_;
};

} // namespace

int MarkerTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Markers_.size());
}

int MarkerTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant MarkerTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Marker& marker = Markers_[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return index.column() == NameColumn
                   ? QString::fromStdString(marker.Name)
                   : QString::fromStdString(NumberToText(0, 1, marker.Depth));
    if (role == Qt::TextAlignmentRole && index.column() == DepthColumn)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

bool MarkerTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !Edited)
        return false;
    // The document answers with a change, which shows through SetMarkers; a refused text leaves
    // the former one.
    Edited(index.row(), index.column(), value.toString());
    return true;
}

QVariant MarkerTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section == NameColumn ? tr("Horizon") : tr("Depth");
}

Qt::ItemFlags MarkerTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void MarkerTableModel::SetMarkers(std::vector<Marker> markers) {
    const int before = rowCount();
    const int after = static_cast<int>(markers.size());
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        Markers_.resize(markers.size());
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        Markers_.resize(markers.size());
        endInsertRows();
    }
    Markers_ = std::move(markers);
    if (after > 0)
        emit dataChanged(index(0, 0), index(after - 1, 1));
}

MarkersTab::MarkersTab(QWidget* parent) : QWidget(parent) {
    Model = new MarkerTableModel(this);
    Model->Edited = [this](int row, int col, const QString& text) {
        if (col == MarkerTableModel::NameColumn && NameEdited)
            NameEdited(row, text.trimmed());
        else if (col == MarkerTableModel::DepthColumn && DepthEdited)
            DepthEdited(row, text);
    };
    Table = new QTableView;
    Table->setModel(Model);
    Table->setItemDelegate(new MarkerDelegate(this));
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    Table->verticalHeader()->setDefaultSectionSize(RowHeight);
    Table->horizontalHeader()->setSectionResizeMode(MarkerTableModel::NameColumn,
                                                    QHeaderView::Stretch);
    Table->setTabKeyNavigation(false);

    AddButton = new QPushButton(tr("Add"));
    AddButton->setToolTip(tr("Add a marker to this entry"));
    DeleteButton = new QPushButton(tr("Delete"));
    DeleteButton->setToolTip(tr("Delete the selected marker"));
    connect(AddButton, &QPushButton::clicked, this, [this] {
        CommitEditor();
        if (AddRequested)
            AddRequested();
    });
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        CommitEditor();
        if (DeleteRequested && CurrentRow() >= 0)
            DeleteRequested(CurrentRow());
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton);
    buttons->addWidget(DeleteButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Table);
    layout->addLayout(buttons);
}

void MarkersTab::ShowMarkers(const std::vector<Marker>& markers,
                             const std::vector<Horizon>& horizons) {
    HorizonNames.clear();
    for (const Horizon& horizon : horizons)
        HorizonNames << QString::fromStdString(horizon.Name);
    Model->SetMarkers(markers);
    DeleteButton->setEnabled(!markers.empty());
}

int MarkersTab::CurrentRow() const {
    const QModelIndex current = Table->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void MarkersTab::SetCurrentCell(int row, int col) {
    Table->setCurrentIndex(Model->index(row, col));
}

int MarkersTab::RowCount() const {
    return Model->rowCount();
}

QString MarkersTab::CellText(int row, int col) const {
    return Model->data(Model->index(row, col), Qt::DisplayRole).toString();
}

void MarkersTab::CommitEditor() {
    QWidget* editor = Table->indexWidget(Table->currentIndex());
    if (!editor)
        return;
    auto* delegate = Table->itemDelegate();
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace kalvero
