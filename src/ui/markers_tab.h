#pragma once

#include "model/section.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QTableView;

namespace kalvero {

// The rows of the Markers tab: one per marker of the entry, in the entry's order, so that a row
// is the marker's index. Edits are handed to the window and never stored here: the tab shows
// them once the document has taken them.
class MarkerTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int NameColumn = 0;
    static constexpr int DepthColumn = 1;

    explicit MarkerTableModel(QObject* parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rows come and go at the end, so that the current cell stays where it was.
    void SetMarkers(std::vector<Marker> markers);
    const std::vector<Marker>& Markers() const { return Markers_; }

    // A typed text of a cell, as the user left the editor.
    std::function<void(int row, int col, const QString& text)> Edited;

private:
    std::vector<Marker> Markers_;
};

// The Markers tab beside the layer table: the current entry's markers, the horizon of each
// chosen among the section's horizons or typed anew, the depth typed like a bottom depth.
class MarkersTab : public QWidget {
    Q_OBJECT
public:
    explicit MarkersTab(QWidget* parent = nullptr);

    // The entry's markers, and the horizons its name editor offers.
    void ShowMarkers(const std::vector<Marker>& markers, const std::vector<Horizon>& horizons);
    // The marker row of the current cell, -1 when there is none.
    int CurrentRow() const;
    void SetCurrentCell(int row, int col);
    // Rows as shown, and the text of a cell.
    int RowCount() const;
    QString CellText(int row, int col) const;
    // Closes an open editor, handing its text over first.
    void CommitEditor();

    QStringList HorizonNames;
    QTableView* Table = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* DeleteButton = nullptr;

    std::function<void(int row, const QString& name)> NameEdited;
    std::function<void(int row, const QString& text)> DepthEdited;
    std::function<void()> AddRequested;
    std::function<void(int row)> DeleteRequested;

private:
    MarkerTableModel* Model = nullptr;
};

} // namespace kalvero
