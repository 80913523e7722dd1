#include "settings/SettingsWindow.h"

#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/StartupSequence.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "device/SharedHelpers.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "framework/Placement.h"
#include "framework/Text.h"
#include "framework/Thread.h"
#include "framework/WindowAccessor.h"
#include "mobiledevice/MobileDeviceState.h"

#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// Throws instead of returning null, so callers can use the result unchecked. The exception ends
// the handler that asked, and the steps after that call do not run.
MainWindow& mainWindow() {
    MainWindow* w = MainWindow::existing();
    if (!w) throw NilObjectException("NilObjectException: main window");
    return *w;
}

// The four song lists, in the order the options are applied to them.
std::array<ListBox*, 4> songLists(const MainWindow& w) {
    // The pointers are fetched anew at each call and are not kept between handlers.
    return {&need(w.ListBox1), &need(w.ListBox1b), &need(w.ListBox1c), &need(w.ListBox1d)};
}

// Width field i (0-based) of a column-widths text, and the number it begins with.
QString widthField(const QString& widths, int i) {
    // NthField counts fields from 1 while columns count from 0, hence the plus one: for "30,0,120"
    // and column 2 it asks for field 3, "120".
    return NthField(widths, QStringLiteral(","), i + 1);
}

// Positions are given relative to the window; a control inside a group box is placed at the
// same spot of the window.
void place(QWidget* w, const char* name, int left, int top, int width, int height) {
    // Passing the window as the reference lets the tables below use window coordinates throughout.
    // The first column box at 32, 40 inside GroupBox1 at 20, 14 therefore sits 12 right of and 26
    // below the group's corner.
    Placement::place(w, name, w->window(), left, top, width, height);
}

void noteInDeviceLog(const QString& note) {
    MobileDevice::appendLog(note);
}

} // namespace

// ---- Check boxes

WrappingCheckBox::WrappingCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent) {}

// Paints in two passes, because the style draws a check box caption without word wrap: first the
// indicator with no text, then the caption wrapped into the contents area. Captions such as the
// iTunes warning ones are too long for one line of their box.
void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    // The option must carry no text while the control is drawn, or the caption would appear twice,
    // once unwrapped.
    opt.text.clear();
    p.drawControl(QStyle::CE_CheckBox, opt);
    opt.text = caption;
    const QRect area = style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this);
    style()->drawItemText(&p, area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                          opt.palette, isEnabled(), caption, QPalette::WindowText);
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const {
    // The whole box answers, also the caption's further lines.
    return rect().contains(pos);
}

// The index is the 0-based ListBox1 column that the box shows or hides.
ID3Checkbox::ID3Checkbox(int index, const QString& caption, QWidget* parent)
    : WrappingCheckBox(caption, parent), index_(index) {}

// ---- The window

SettingsWindow::SettingsWindow() : QDialog(MainWindow::existing()) {
    // The order matters: Event_Open writes through the control pointers that CreateControls sets,
    // and the controls are placed in a window that already has its size and font.
    Layout();
    CreateControls();
    shielded(QStringLiteral("SettingsWindow.Open"), [&] { Event_Open(); });
}

SettingsWindow& SettingsWindow::instance() {
    return Single<SettingsWindow>::get();
}

// Asks only whether the window is there, whereas instance() makes one when there is none.
bool SettingsWindow::exists() {
    return Single<SettingsWindow>::exists();
}

// Without modal the call returns at once. With modal it returns after the window is closed or
// destroyed, waiting in a local event loop. An existing window is reused as it stands: its
// controls are not loaded again, so unsaved edits stay.
void SettingsWindow::Open(bool modal) {
    SettingsWindow& w = instance();
    if (!modal) {
        w.show();
        w.raise();
        w.activateWindow();
        return;
    }
    // A window already open without waiting is the same window: it becomes modal. Not
    // QDialog::exec, which takes the window's delete-on-close away while it runs, so that the
    // accessor would make a second window meanwhile.
    if (w.isVisible() && w.windowModality() != Qt::ApplicationModal) w.hide();
    // Qt takes up a changed modality only when a window is shown afresh, which is why a visible
    // window is hidden first.
    w.setWindowModality(Qt::ApplicationModal);
    // The window may be deleted on closing, so from here on its life is checked through a guarded
    // pointer that turns null by itself.
    QPointer<SettingsWindow> window(&w);
    QEventLoop loop;
    // Both signals are needed: finished covers an ordinary close, destroyed covers a window
    // deleted without one. With only the first, the loop could go on waiting for a window that is
    // gone.
    connect(&w, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(&w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w.show();
    w.raise();
    w.activateWindow();
    // A quit sent before the loop runs has no effect. If the window was already closed or deleted
    // while being shown, entering the loop would wait for a signal that has passed.
    if (window && window->isVisible()) loop.exec(QEventLoop::DialogExec);
}

void SettingsWindow::Layout() {
    setObjectName(QStringLiteral("SettingsWindow"));
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(false);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // The control positions are laid out for this size: OK ends at 426 + 69 = 495, 20 short of the
    // right edge, and at 584 + 20 = 604, 18 short of the bottom.
    resize(515, 622);
    setFont(pixelFont(12));
}

void SettingsWindow::CreateControls() {
    _CreateControls0();
}

void SettingsWindow::_CreateControls0() {
    auto groupBox = [this](const char* name, const QString& caption, int l, int t, int w, int h) {
        auto* g = new QGroupBox(caption, this);
        place(g, name, l, t, w, h);
        return g;
    };
    auto checkBox = [](QWidget* parent, const char* name, const QString& caption, int l, int t,
                       int w, int h, const QString& help = {}) {
        QCheckBox* c = new WrappingCheckBox(caption, parent);
        place(c, name, l, t, w, h);
        if (!help.isEmpty()) c->setToolTip(help);
        return c;
    };
    auto button = [this](const char* name, const QString& caption, int l, int t, int w) {
        auto* b = new QPushButton(caption, this);
        place(b, name, l, t, w, 20);
        b->setAutoDefault(false);
        return b;
    };
    auto popup = [](QWidget* parent, const char* name, const QStringList& items, int l, int t,
                    int w, const QString& help = {}) {
        auto* p = new QComboBox(parent);
        p->addItems(items);
        p->setCurrentIndex(0);
        place(p, name, l, t, w, 20);
        if (!help.isEmpty()) p->setToolTip(help);
        return p;
    };
    auto label = [](QWidget* parent, const char* name, const QString& text, int l, int t, int w) {
        auto* s = new QLabel(text, parent);
        place(s, name, l, t, w, 20);
        s->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return s;
    };

    GroupBox1 = groupBox("GroupBox1", QStringLiteral("ID3 Tag Display"), 20, 14, 260, 320);
    // Where each column's check box stands; the captions are the song row's.
    struct Place {
        int left, top, width;
    };
    static const Place places[SongRow::kColumnCount] = {
        {32, 40, 80},   {32, 70, 80},   {32, 100, 80},  {32, 130, 80},  {32, 160, 80},
        {32, 190, 80},  {32, 220, 93},  {32, 250, 93},  {32, 280, 93},  {32, 310, 93},
        {124, 39, 93},  {124, 70, 93},  {124, 100, 93}, {124, 130, 93}, {124, 160, 93},
        {124, 190, 93}, {124, 220, 104}, {124, 250, 93}, {124, 280, 93}, {124, 310, 93},
    };
    for (int i = 0; i < SongRow::kColumnCount; ++i) {
        const Place& c = places[i];
        const char* const own = SongRow::kColumns[size_t(i)].caption;
        const QString caption = own                 ? QString::fromLatin1(own)
                                : i == SongRow::Num ? Language::kNumber()
                                                    : Language::kSongTitle();
        auto* box = new ::ID3Checkbox(i, caption, GroupBox1);
        place(box, "ID3Checkbox", c.left, c.top, c.width, 20);
        box->setProperty("index", i);
        box->setFont(pixelFont(10));
        ID3Checkbox[static_cast<size_t>(i)] = box;
    }

    PushButton1 = button("PushButton1", QStringLiteral("OK"), 426, 584, 69);
    PushButton1->setDefault(true);

    GroupBox2 = groupBox("GroupBox2", QStringLiteral("Copy/Backup"), 292, 14, 199, 266);
    CopyOrigCheckbox = checkBox(
        GroupBox2, "CopyOrigCheckbox", QStringLiteral("Copy Over Originals"), 299, 94, 150, 20,
        QStringLiteral("This option will force a file to be copied into a folder  even if it "
                       "already exists. This option should be unchecked for fast Backups."));
    ChangeCharsForPCCheckbox =
        checkBox(GroupBox2, "ChangeCharsForPCCheckbox", QStringLiteral("Remove Special Characters"),
                 299, 150, 181, 20,
                 QStringLiteral("This option will remove characters that can not be used on MS "
                                "Windows formatted harddrives and replace them with a "
                                "underscore. "));
    RenameSongsPopup = popup(
        GroupBox2, "RenameSongsPopup",
        {QStringLiteral("Do Not Change"), QStringLiteral("Song Name"),
         QStringLiteral("Track_Song Name"), QStringLiteral("Artist - Song Name"),
         QStringLiteral("ID Number - Song Name"), QStringLiteral("Song Name - Artist - ID Number"),
         QStringLiteral("Track_Song Name_Artist")},
        308, 247, 167,
        QStringLiteral("This option allows you to specify how file names will appear after a "
                       "copy or backup."));
    StaticText1 = label(GroupBox2, "StaticText1", QStringLiteral("File Naming:"), 308, 218, 164);
    NewModCheckbox = checkBox(
        GroupBox2, "NewModCheckbox", QStringLiteral("Only If Newer"), 318, 117, 162, 25,
        QStringLiteral("This option will only copy over original files if the modification "
                       "dates are newer."));
    NewModCheckbox->setEnabled(false);
    FreeSpaceCheckbox = checkBox(
        GroupBox2, "FreeSpaceCheckbox", QStringLiteral("Disable 'Free Space' Check"), 299, 188,
        181, 20,
        QStringLiteral(
            "This option will disable the check for enough free space on the selected volume."));
    DestPopup = popup(GroupBox2, "DestPopup",
                      {QStringLiteral("None"), QStringLiteral("Artist"),
                       QStringLiteral("Artist / Album"), QStringLiteral("Composer / Album"),
                       QStringLiteral("Album")},
                      307, 61, 172,
                      QStringLiteral("This specifies what folders will be created when using the "
                                     "Copy or Backup function."));
    // The system's default size for pop-up menus.
    DestPopup->setFont(pixelFont(13));
    StaticText2 =
        label(GroupBox2, "StaticText2", QStringLiteral("Folder Structure:"), 308, 38, 129);

    GroupBox3 = groupBox("GroupBox3", QStringLiteral("Internet"), 20, 402, 260, 52);
    AutoCheckVersionCheckbox =
        checkBox(GroupBox3, "AutoCheckVersionCheckbox", QStringLiteral("Auto-Check for Updates"),
                 27, 423, 171, 20,
                 QStringLiteral("Allows Korvessa to check the Internet for program updates."));

    PushButton2 = button("PushButton2", QStringLiteral("Restore Defaults"), 160, 584, 120);
    PushButton2->setToolTip(QStringLiteral("Restores all program settings to their defaults."));

    GroupBox4 = groupBox("GroupBox4", QStringLiteral("Filtering"), 20, 341, 260, 52);
    FilterPopup = popup(GroupBox4, "FilterPopup",
                        {QStringLiteral("Artist/Album"), QStringLiteral("Composer/Album")}, 38,
                        365, 167);

    GroupBox5 = groupBox("GroupBox5", QStringLiteral("Appearance"), 20, 462, 260, 97);
    PlaylistLeftCheckbox =
        checkBox(GroupBox5, "PlaylistLeftCheckbox", QStringLiteral("Playlist Window on left"), 27,
                 495, 171, 20,
                 QStringLiteral("Attaches the playlist window to the left of the main window."));
    DisableRowShadingCheckbox =
        checkBox(GroupBox5, "DisableRowShadingCheckbox", QStringLiteral("Disable Row Shading"),
                 27, 526, 171, 20, QStringLiteral("Disables Row shading in the main song list."));

    CancelButton = button("CancelButton", QStringLiteral("Cancel"), 334, 584, 69);

    GroupBox6 = groupBox("GroupBox6", QStringLiteral("iTunes Integration"), 292, 292, 199, 189);
    PreserveRatingsCheckbox = checkBox(
        GroupBox6, "PreserveRatingsCheckbox", QStringLiteral("Preserve MetaData"), 299, 318, 137,
        20,
        QStringLiteral("This option will transfer song ratings, play count and last played date "
                       "from your iPod into iTunes."));
    OverwriteTagsCheckbox = checkBox(
        GroupBox6, "OverwriteTagsCheckbox", QStringLiteral("Overwrite Tags"), 299, 346, 123, 20,
        QStringLiteral("This option will overwrite the Song name, Artist name and Album name "
                       "fields with what is displayed in Korvessa when adding to iTunes. This is "
                       "usefull for video files, WAV files, iFM files and any file that does not "
                       "contain ID3 tags. Preserve MetaData must be turned on."));
    DontShowAddCheckbox = checkBox(
        GroupBox6, "DontShowAddCheckbox", QStringLiteral("Don't Show Add to iTunes Warning Dialog"),
        299, 371, 173, 38,
        QStringLiteral("This option will dismiss the standard warning dialog when using the Add "
                       "To iTunes feature."));
    DontShowAddCheckbox->setEnabled(false);
    DontShowCloneCheckbox = checkBox(
        GroupBox6, "DontShowCloneCheckbox", QStringLiteral("Don't Show Clone iTunes Warning Dialog"),
        299, 412, 173, 32,
        QStringLiteral("This option will dismiss the standard warning dialog when using the Clone "
                       "Playlist feature."));
    DontShowCloneCheckbox->setEnabled(false);
    DontShowiPhoneCheckbox = checkBox(
        GroupBox6, "DontShowiPhoneCheckbox", QStringLiteral("Don't Show iPhone Warning"), 299, 442,
        192, 32,
        QStringLiteral("This option will dismiss the standard warning dialog  and leave iTunes "
                       "running when connecting an iPhone."));

    GroupBox7 = groupBox("GroupBox7", QStringLiteral("Finding iPods"), 296, 493, 199, 66);
    EnableiPhoneSupportCheckbox = checkBox(
        GroupBox7, "EnableiPhoneSupportCheckbox",
        QStringLiteral("Enable iPhone and iPod touch Support"), 303, 517, 177, 36,
        QStringLiteral("This option will enable support for the iPhone and iPod touch."));

    // Only the three push buttons follow the bottom right corner.
    for (QPushButton* b : {PushButton1, PushButton2, CancelButton})
        Placement::holdToEdges(b, Placement::LockRight | Placement::LockBottom);

    // The five handled events. A check box's Action is a change of its value by the user.
    connect(PushButton1, &QPushButton::clicked, this,
            [this] { shielded(QStringLiteral("SettingsOK"), [&] { PushButton1_Action(); }); });
    connect(CopyOrigCheckbox, &QCheckBox::clicked, this, [this] {
        shielded(QStringLiteral("CopyOrigCheckbox"), [&] { CopyOrigCheckbox_Action(); });
    });
    connect(PushButton2, &QPushButton::clicked, this, [this] {
        shielded(QStringLiteral("Restore Defaults"), [&] { PushButton2_Action(); });
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
    connect(PreserveRatingsCheckbox, &QCheckBox::clicked, this, [this] {
        shielded(QStringLiteral("PreserveRatingsCheckbox"),
                 [&] { PreserveRatingsCheckbox_Action(); });
    });
}

void SettingsWindow::Event_Open() {
    guarded(QStringLiteral("SettingsOpen"), [&] {
        MainWindow& mw = mainWindow();
        ListBox& list = need(mw.ListBox1);
        // Taken once before the loop, so the column boxes are all set from the same text even
        // though the loop yields.
        const QString w = list.columnWidths();
        // An option outside a pop-up's items shows no item; OK then leaves that option alone.
        DestPopup->setCurrentIndex(Module1::CopyDestFolderType);

        AutoCheckVersionCheckbox->setChecked(Module1::AutoCheckVersion);
        PreserveRatingsCheckbox->setChecked(Module1::preserveRatings);
        OverwriteTagsCheckbox->setChecked(Module1::OverwriteTags);
        CopyOrigCheckbox->setChecked(Module1::copyOverOrig);
        NewModCheckbox->setChecked(Module1::OnlyIfNewerModDate);
        // The stored newer-only option is shown only while copying over is on. With copyOverOrig
        // false and OnlyIfNewerModDate true the box ends up cleared, and a following OK stores
        // false.
        if (!CopyOrigCheckbox->isChecked()) {
            NewModCheckbox->setChecked(false);
            NewModCheckbox->setEnabled(false);
        } else {
            NewModCheckbox->setEnabled(true);
        }

        FilterPopup->setCurrentIndex(Module1::IsComposerFiltered ? 1 : 0);

        for (int i = 0; i < need(mainWindow().ListBox1).columnCount(); ++i) {
            // A column counts as shown when its width is above zero: with "30,0,120" boxes 0 and 2
            // are ticked and box 1 keeps its unticked state from creation.
            if (Val(widthField(w, i)) > 0) {
                // There are 20 boxes, so a shown column numbered 20 or higher has none and stops
                // the loading; a hidden one passes.
                if (i >= static_cast<int>(ID3Checkbox.size())) throw OutOfBoundsException();
                ID3Checkbox[static_cast<size_t>(i)]->setChecked(true);
            }
            yieldPoint();
        }

        PlaylistLeftCheckbox->setChecked(Module1::PlayListSide == Module1::PlayListLeft);
        DisableRowShadingCheckbox->setChecked(Module1::DisableRowShading);
        ChangeCharsForPCCheckbox->setChecked(Module1::changeCharsForPC);
        RenameSongsPopup->setCurrentIndex(Module1::RenameSongsWhenCopied);
        FreeSpaceCheckbox->setChecked(Module1::DisableFreeSpaceCheck);
        DontShowAddCheckbox->setChecked(SongModule::DontShowAddDialog);
        DontShowCloneCheckbox->setChecked(SongModule::DontShowCloneDialog);
        EnableiPhoneSupportCheckbox->setChecked(Module1::EnableiPhoneSupport);
        DontShowiPhoneCheckbox->setChecked(SongModule::DontShowiPhoneWarning);
    });
}

namespace {
// The enable rule of a box that only counts together with another one.
void dependsOn(QCheckBox* master, QCheckBox* dependent) {
    // Switching the master off also clears the dependent box. Switching it on again only enables
    // that box, and the earlier tick does not come back.
    if (master->isChecked()) {
        dependent->setEnabled(true);
    } else {
        dependent->setEnabled(false);
        dependent->setChecked(false);
    }
}

// A pop-up's chosen item into its option; a pop-up showing no item leaves it as it is.
void storeChoice(const QComboBox* popup, int& option) {
    // QComboBox reports -1 when no item is selected. A stored folder type of 7, say, selects none
    // of the five items, so it remains 7 after OK instead of becoming -1.
    if (popup->currentIndex() >= 0) option = popup->currentIndex();
}
} // namespace

void SettingsWindow::CopyOrigCheckbox_Action() {
    dependsOn(CopyOrigCheckbox, NewModCheckbox);
}

void SettingsWindow::PreserveRatingsCheckbox_Action() {
    dependsOn(PreserveRatingsCheckbox, OverwriteTagsCheckbox);
}

// Works from top to bottom without undoing anything: an exception leaves the remaining steps out,
// so the steps before it keep their effect while the prefs are not written and the window is not
// closed.
void SettingsWindow::PushButton1_Action() {
    guarded(QStringLiteral("SettingsOK"), [&] {
        // Column widths: a hidden column is "0", a shown one keeps its width, or gets 100
        // when it was hidden; every field is followed by a comma.
        QString widths;
        // Builds the whole text before any list is touched. With "30,0,120" in ListBox1, box 1
        // newly ticked and box 2 cleared, the result is "30,100,0,".
        for (int i = 0; i < need(mainWindow().ListBox1).columnCount(); ++i) {
            if (i >= static_cast<int>(ID3Checkbox.size())) throw OutOfBoundsException();
            if (!ID3Checkbox[static_cast<size_t>(i)]->isChecked()) {
                widths += QStringLiteral("0,");
                Module1::columnIsSizeable[i] = false;
            } else {
                const QString field = widthField(need(mainWindow().ListBox1).columnWidths(), i);
                // The field's own text is kept, not the number read from it, so whatever follows
                // the digits survives.
                widths += Val(field) == 0 ? QStringLiteral("100,") : field + QLatin1Char(',');
                Module1::columnIsSizeable[i] = true;
            }
            yieldPoint();
        }
        // The widths come from ListBox1 alone and go to all four lists, so their columns stay
        // alike; differing widths in the other three are replaced.
        for (ListBox* list : songLists(mainWindow()))
            list->setColumnWidths(widths);

        // The browse-by choice.
        if (FilterPopup->currentIndex() == 0 && Module1::IsComposerFiltered) {
            // The change flag is raised only when the choice differs from the present one, which
            // spares a reread of the database on an OK that leaves it alone.
            Module1::IsComposerFiltered = false;
            Module1::FilterColHasChanged = true;
        } else if (FilterPopup->currentIndex() != 0 && !Module1::IsComposerFiltered) {
            Module1::IsComposerFiltered = true;
            Module1::FilterColHasChanged = true;
        }

        // Resizability follows the shown columns.
        for (int i = 0; i < need(mainWindow().ListBox1).columnCount(); ++i) {
            // Reads the flags set by the width loop above, so this loop has to come after it.
            const bool sizeable = Module1::columnIsSizeable[i];
            for (ListBox* list : songLists(mainWindow()))
                list->setColumnUserResizable(i, sizeable);
            yieldPoint();
        }

        // The copy options, before the version check reads AutoCheckVersion.
        Module1::OnlyIfNewerModDate = NewModCheckbox->isChecked();
        Module1::DisableFreeSpaceCheck = FreeSpaceCheckbox->isChecked();
        Module1::copyOverOrig = CopyOrigCheckbox->isChecked();
        Module1::AutoCheckVersion = AutoCheckVersionCheckbox->isChecked();
        storeChoice(DestPopup, Module1::CopyDestFolderType);

        // At every OK while automatic checking is on.
        if (Module1::AutoCheckVersion && Module1::IsInternetLive()) mainWindow().CheckVersion();

        // The left list shows artists or composers as chosen once the database is read
        // again.
        if (Module1::FilterColHasChanged) {
            // Runs after IsComposerFiltered has its new value. The flag is cleared only
            // afterwards: if the call throws, it stays raised and the next OK tries again.
            mainWindow().ListAction();
            Module1::FilterColHasChanged = false;
        }

        // The other options. The two don't-show boxes only show theirs: stored back as shown.
        Module1::PlayListSide =
            PlaylistLeftCheckbox->isChecked() ? Module1::PlayListLeft : Module1::PlayListRight;
        Module1::DisableRowShading = DisableRowShadingCheckbox->isChecked();
        Module1::changeCharsForPC = ChangeCharsForPCCheckbox->isChecked();
        Module1::preserveRatings = PreserveRatingsCheckbox->isChecked();
        Module1::OverwriteTags = OverwriteTagsCheckbox->isChecked();
        storeChoice(RenameSongsPopup, Module1::RenameSongsWhenCopied);
        SongModule::DontShowAddDialog = DontShowAddCheckbox->isChecked();
        SongModule::DontShowCloneDialog = DontShowCloneCheckbox->isChecked();
        SongModule::DontShowiPhoneWarning = DontShowiPhoneCheckbox->isChecked();

        // Has to come before the prefs are written, because it may turn the wanted option back off
        // and the saved value should be the outcome, not the wish.
        switchiPhoneSupport();

        // Saved, then closed: after a failure above the window stays open with its edits.
        mainWindow().WritePrefs();
        // Comes last, since closing may delete the window and its controls.
        close();
    });
}

// Brings Module1::EnableiPhoneSupport in line with the box. Only a change from off to on needs the
// device framework, and when that cannot be had the user gets a message and the option stays off.
void SettingsWindow::switchiPhoneSupport() {
    const bool wanted = EnableiPhoneSupportCheckbox->isChecked();
    // Covers three of the four cases: on and still wanted, on and no longer wanted, off and not
    // wanted. In each the option simply takes the box's value, so an OK with support already on
    // does not register the callback again.
    if (Module1::EnableiPhoneSupport || !wanted) {
        // Switching off only clears the option: no unsubscribing, no disconnection.
        Module1::EnableiPhoneSupport = wanted;
        return;
    }
    // With the shell interface, finding the framework is enough: no entry points are checked and
    // no callback is registered on this path.
    if (Module1::useShellInterface) {
        if (mainWindow().locateMobileDeviceFramework()) {
            Module1::EnableiPhoneSupport = true;
        } else {
            MsgBox(StartupSequence::frameworkMissingMessage());
            Module1::EnableiPhoneSupport = false;
        }
        return;
    }
    if (StartupSequence::mobileDeviceEntryPointsAvailable()) {
        Module1::EnableiPhoneSupport = true;
        // Registers only while nothing is connected; otherwise a callback is taken to be in place
        // already. The result of registering chooses the log text and does not alter the option.
        if (!MobileDevice::connected) {
            const bool registered = MobileDevice::Register_Callback();
            noteInDeviceLog(registered ? QStringLiteral("Waiting for MobileDevice... ")
                                       : QStringLiteral("Problem registering main callback. "));
        } else {
            noteInDeviceLog(QStringLiteral("Callback already registered... "));
        }
    } else {
        noteInDeviceLog(QStringLiteral("The Mobile Device Framework could not be loaded. Please "
                                       "re-install the latest version of iTunes and restart "
                                       "Korvessa."));
        MsgBox(StartupSequence::frameworkMissingMessage());
        Module1::EnableiPhoneSupport = false;
    }
}

// Edits in the window are dropped. Closing also avoids showing outdated controls, as they are
// filled only when the window is made; the next one loads the restored values.
void SettingsWindow::PushButton2_Action() {
    mainWindow().RestoreDefaults();
    close();
}

// Nothing has to be undone, because the option globals are written by OK and not while the user
// edits.
void SettingsWindow::CancelButton_Action() {
    close();
}

void SettingsWindow::keyPressEvent(QKeyEvent* e) {
    // No button is the cancel button: Escape does not close the window.
    if (e->key() == Qt::Key_Escape) return;
    // Other keys keep QDialog's handling, among them Enter, which presses the default button.
    QDialog::keyPressEvent(e);
}
