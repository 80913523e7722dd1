#pragma once
#include "device/SongRow.h"

#include <QCheckBox>
#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// A check box whose caption wraps onto further lines when the box is taller than one line,
// as the captions of the settings window's two-line boxes need.
class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    WrappingCheckBox(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
};

// An element of the settings window's column check boxes: element i stands for column i of
// the song row layout; checked means the column is shown in the four song lists. Every
// element has the object name "ID3Checkbox" and its index.
class ID3Checkbox : public WrappingCheckBox {
    Q_OBJECT
public:
    ID3Checkbox(int index, const QString& caption, QWidget* parent);
    int Index() const { return index_; }

private:
    int index_;
};

// The settings window: where the user edits the options and chooses the columns the four
// song lists show. One instance, reached through instance(); a closed window is gone and the
// next access makes and fills a fresh one. Opening loads the controls from the options and
// from ListBox1's column widths; OK applies and saves everything; Restore Defaults resets the
// options and closes; Cancel and the close box close without changing anything.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    SettingsWindow();

    static SettingsWindow& instance();
    static bool exists();

    // The openings of the toolbar and the menus: modal waits until the window is closed.
    static void Open(bool modal);

    // Controls, in creation (and tab) order.
    QGroupBox* GroupBox1 = nullptr;
    std::array<::ID3Checkbox*, SongRow::kColumnCount> ID3Checkbox{};
    QPushButton* PushButton1 = nullptr; // OK
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* CopyOrigCheckbox = nullptr;
    QCheckBox* ChangeCharsForPCCheckbox = nullptr;
    QComboBox* RenameSongsPopup = nullptr;
    QLabel* StaticText1 = nullptr;
    QCheckBox* NewModCheckbox = nullptr;
    QCheckBox* FreeSpaceCheckbox = nullptr;
    QComboBox* DestPopup = nullptr;
    QLabel* StaticText2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QCheckBox* AutoCheckVersionCheckbox = nullptr;
    QPushButton* PushButton2 = nullptr; // Restore Defaults
    QGroupBox* GroupBox4 = nullptr;
    QComboBox* FilterPopup = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QCheckBox* PlaylistLeftCheckbox = nullptr;
    QCheckBox* DisableRowShadingCheckbox = nullptr;
    QPushButton* CancelButton = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QCheckBox* PreserveRatingsCheckbox = nullptr;
    QCheckBox* OverwriteTagsCheckbox = nullptr;
    QCheckBox* DontShowAddCheckbox = nullptr;
    QCheckBox* DontShowCloneCheckbox = nullptr;
    QCheckBox* DontShowiPhoneCheckbox = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QCheckBox* EnableiPhoneSupportCheckbox = nullptr;

    void Layout();
    void CreateControls();
    void _CreateControls0();

    // OK: applies the column choices and the options, saves the prefs file, closes.
    void PushButton1_Action();
    void CopyOrigCheckbox_Action();
    // Restore Defaults.
    void PushButton2_Action();
    void CancelButton_Action();
    void PreserveRatingsCheckbox_Action();
    void Event_Open();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void switchiPhoneSupport();
};
