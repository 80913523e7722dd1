#pragma once
#include "framework/FolderItem.h"
#include "framework/Seam.h"

#include <QString>

// Message boxes and file dialogs for the whole program.
//
// Texts keep their carriage returns (chr 13) as the program writes them; only the display
// turns them into line breaks, so a test sees the text exactly as built.
//
// Called on a cooperative thread, a request is handed to the main context and the thread
// waits (State::Waiting) until it has been answered; a modal dialog never runs its event
// loop on a fiber. Requests from threads are shown one after another. Called on the main
// context, the dialog is shown at once.
//
// Dialogs::instance() is the Qt implementation unless a test put another one in
// (framework/Seam.h; tests/support/FakeDialogs).

enum class DialogKind { Message, SelectFolder, OpenFile, SaveFile };
enum class DialogIcon { None, Note, Caution, Stop, Question };
enum class DialogButtons { OK, OKCancel, YesNo };
enum class DialogButton { OK, Cancel, Yes, No };

struct DialogRequest {
    DialogKind kind = DialogKind::Message;
    QString text;  // message text
    QString title; // window title
    DialogIcon icon = DialogIcon::None;
    DialogButtons buttons = DialogButtons::OK;
    FolderItem startFolder; // file dialogs: where to start; nil for the default
    QString defaultName;    // save dialog: the proposed file name
    QString filter;         // open dialog: Qt name filter; empty for every file
};

struct DialogAnswer {
    DialogButton button = DialogButton::OK; // messages
    FolderItem item;                        // file dialogs: nil when cancelled
};

class Dialogs : public Seam<Dialogs> {
public:
    // Requests of threads still queued for this one get a default answer (OK, nil).
    virtual ~Dialogs();

    // The Qt dialogs.
    static Dialogs& own();

    // Shows the request (see above for threads) and returns the answer.
    DialogAnswer request(const DialogRequest& r);

    DialogButton message(const QString& text, DialogIcon icon = DialogIcon::None,
                         DialogButtons buttons = DialogButtons::OK, const QString& title = {});
    // Yes/No question; true for Yes.
    bool askYesNo(const QString& text, DialogIcon icon = DialogIcon::Caution,
                  const QString& title = {});
    FolderItem selectFolder(const QString& title, const FolderItem& startFolder = {});
    FolderItem openFile(const QString& title, const FolderItem& startFolder = {},
                        const QString& filter = {});
    FolderItem saveFile(const QString& title, const FolderItem& startFolder = {},
                        const QString& defaultName = {});

    // The text as shown on screen: CR, CR LF and LF each become one line break.
    static QString displayText(const QString& text);

protected:
    // Shows one request on the main context.
    virtual DialogAnswer show(const DialogRequest& r) = 0;

private:
    static void drain(); // shows the queued requests of threads, in order
};

// The Qt dialogs.
class QtDialogs : public Dialogs {
protected:
    DialogAnswer show(const DialogRequest& r) override;
};

// The message box most handlers show: the text with an OK button.
void MsgBox(const QString& text);
