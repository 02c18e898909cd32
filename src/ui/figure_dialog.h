#pragma once

#include "view/figure_options.h"

#include <QDialog>
#include <QImage>
#include <QTimer>

#include <array>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kalvero {

class FileDialogs;
class SectionDocument;

// The one figure dialog of Export figure, Print and Print preview: scales (or fitted to the page),
// page and orientation, title, author, the furniture shown and the resolution, beside a live
// preview of the first page painted by the figure itself. It holds only its controls: the
// choices go to the document when the window takes them, and the legend names it offers to edit
// go there at once, through the legend dialog.
class FigureDialog : public QDialog {
    Q_OBJECT
public:
    // acceptText names what OK does ("Export", "Print...", "Preview"); target names the file an
    // export writes, for the dialog's title ("" for printing).
    FigureDialog(SectionDocument& doc, FileDialogs& dialogs, const FigureChoices& start,
                 const QString& acceptText, const QString& target, QWidget* parent = nullptr);

    // The choices as the controls hold them.
    FigureChoices Choices() const;
    // Paints the preview and the summary now rather than after the next pause in typing.
    void UpdatePreview();

    // Controls, named as the tests reach them.
    QCheckBox* FitAcross = nullptr;
    QDoubleSpinBox* AcrossScale = nullptr; // the N of 1:N
    QCheckBox* FitDown = nullptr;
    QDoubleSpinBox* DownScale = nullptr;
    QComboBox* PageBox = nullptr; // "Fit the figure", then the paper sizes in PaperSize's order
    QComboBox* OrientationBox = nullptr; // portrait, landscape
    QLineEdit* TitleEdit = nullptr;
    QLineEdit* AuthorEdit = nullptr;
    QSpinBox* DpiBox = nullptr;
    // In the order of FigureFurniture's fields.
    std::array<QCheckBox*, 7> Furniture{};
    QPushButton* LegendButton = nullptr;
    QLabel* Preview = nullptr;
    QLabel* Summary = nullptr; // the scales and pages the figure gets, or why it cannot be made
    QDialogButtonBox* Buttons = nullptr;
    // The preview as last painted: the first page, scaled to the preview's box.
    QImage PreviewImage;

private:
    void Build(const QString& acceptText);
    void Show(const FigureChoices& choices);
    void SchedulePreview();
    void EditLegendNames();

    SectionDocument& Doc;
    FileDialogs& Dialogs;
    QTimer PreviewTimer;
};

} // namespace kalvero
