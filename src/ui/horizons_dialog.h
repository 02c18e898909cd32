#pragma once

#include "model/section.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kalvero {

class FileDialogs;
class SectionDocument;

// "Horizons": the section's horizons in their order, top first, with the drawing of the one
// selected. Every change is made at once, as one undo step of the document, and the dialog shows
// what the document holds afterwards; Close only closes it.
class HorizonsDialog : public QDialog {
    Q_OBJECT
public:
    HorizonsDialog(SectionDocument& doc, FileDialogs& dialogs, QWidget* parent = nullptr);

    // The selected horizon's place in the order, -1 when there is none.
    int Selected() const;
    void Select(int index);

    QListWidget* List = nullptr;
    QToolButton* LineColorButton = nullptr;
    QComboBox* StyleBox = nullptr; // solid, dashed, dotted: the style's number
    QSpinBox* WidthBox = nullptr;
    QCheckBox* FillBox = nullptr;      // the unit below is filled
    QToolButton* FillButton = nullptr; // the fill, through the brush editor
    QCheckBox* SpanBox = nullptr;      // the line runs across entries without the marker
    QPushButton* AddButton = nullptr;
    QPushButton* RenameButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* UpButton = nullptr;
    QPushButton* DownButton = nullptr;
    QPushButton* CloseButton = nullptr;

private:
    // Shows the document's horizons, keeping the selection where it was.
    void Refill();
    void ShowSelected();
    // Stores the selected horizon with one field changed.
    template <typename Change> void ChangeSelected(Change change);
    void ChooseLineColor();
    void FillToggled(bool on);
    void ChooseFill();
    void AddHorizon();
    void RenameSelected();
    void DeleteSelected();
    void MoveSelected(int delta);
    const Horizon* SelectedHorizon() const;

    SectionDocument& Doc;
    FileDialogs& Dialogs;
    bool filling_ = false; // controls are being set from the document, not by the user
};

// The picture of a horizon in a list: its line over its unit's fill.
QIcon HorizonSwatch(const Horizon& horizon, QSize size);

} // namespace kalvero
