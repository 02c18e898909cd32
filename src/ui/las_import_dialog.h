#pragma once

#include "files/las_file.h"
#include "view/las_transfer.h"

#include <QDialog>

#include <map>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;

namespace kalvero {

// The curves of a LAS file to choose from: mnemonic, unit, description, depth range and count of
// present values, a small plot of the highlighted curve, the file's warnings; and where the
// chosen curves go (position, one group or one each, depths in metres or as written).
class LasImportDialog : public QDialog {
    Q_OBJECT
public:
    // header: the file read without values; the plot reads a curve's values when first shown.
    LasImportDialog(const QString& path, const LasFile& header, double position,
                    QWidget* parent = nullptr);

    // The choice as the controls hold it; nothing when no curve is ticked or the position is
    // unreadable.
    std::optional<LasImportChoice> Choice() const;

    QTreeWidget* Curves = nullptr; // one checkable row per curve but the depth
    QLineEdit* Position = nullptr;
    QCheckBox* OneGroup = nullptr;
    QCheckBox* KeepUnits = nullptr;
    QListWidget* Warnings = nullptr;
    QWidget* Plot = nullptr;

private:
    void ShowCurve(size_t curve);
    void UpdateOk();

    QString Path;
    const LasFile& Header;
    std::map<size_t, arofcomplexM> Plotted; // values read for the plot, by curve
    class QPushButton* Ok = nullptr;
};

} // namespace kalvero
