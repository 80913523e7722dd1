/*
 * Every question to the user becomes a DialogRequest that passes through request() to the show()
 * of the current implementation. On the main context that is a direct call. A cooperative thread
 * instead queues a Pending entry, has drain() posted to the event loop and parks until its entry
 * is done. drain() answers the queue first in, first out, and carries an exception from show()
 * back to the thread that asked. The queue and its two flags are shared by all Dialogs objects.
 */
#include "framework/Dialogs.h"

#include "framework/Thread.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <deque>
#include <memory>

namespace {
// One waiting question, held by both the queue and the asking thread's stack, so it outlives its
// removal from the queue. The waiter is a weak reference: a queued question does not keep its
// thread alive.
struct Pending {
    DialogRequest request;
    DialogAnswer answer;
    std::exception_ptr error;
    std::weak_ptr<Thread> waiter;
    Dialogs* target = nullptr;
    bool done = false;
};

std::deque<std::shared_ptr<Pending>> g_queue;
// These two flags keep at most one drain() on its way and one at work.
bool g_drainPosted = false;
bool g_showing = false;

QString startPath(const FolderItem& f) {
    return f.isNil() ? QString() : f.path();
}
// Qt's file dialogs return an empty path when cancelled, which becomes a nil item here.
FolderItem itemFor(const QString& path) {
    return path.isEmpty() ? FolderItem() : FolderItem(path);
}
} // namespace

Dialogs::~Dialogs() {
    // The entries stay queued with no target; drain() then skips show() but still marks them done
    // and wakes their threads, which would otherwise wait forever.
    for (auto& p : g_queue)
        if (p->target == this) p->target = nullptr;
}

Dialogs& Dialogs::own() {
    static QtDialogs qtDialogs;
    return qtDialogs;
}

DialogAnswer Dialogs::request(const DialogRequest& r) {
    Thread* t = Thread::current();
    if (!t) return show(r);
    auto p = std::make_shared<Pending>();
    p->request = r;
    p->waiter = t->weak_from_this();
    p->target = this;
    g_queue.push_back(p);
    // While a dialog is showing nothing needs posting, because the loop in drain() looks at the
    // queue again after each answer.
    if (!g_drainPosted && !g_showing) {
        g_drainPosted = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &Dialogs::drain,
                                  Qt::QueuedConnection);
    }
    // Being woken is not proof of an answer, so the flag is tested again after every park.
    while (!p->done)
        Thread::park();
    if (p->error) std::rethrow_exception(p->error);
    return p->answer;
}

void Dialogs::drain() {
    g_drainPosted = false;
    if (g_showing) return; // the outer drain picks up what is queued
    g_showing = true;
    while (!g_queue.empty()) {
        // The entry leaves the queue before its dialog opens, since the dialog's own event loop
        // can let other threads run and append to the queue.
        std::shared_ptr<Pending> p = g_queue.front();
        g_queue.pop_front();
        try {
            // Nothing may escape from here: an exception would leave g_showing set, so that no
            // later request got a drain, and would end in the event loop instead of with the
            // caller.
            if (p->target) p->answer = p->target->show(p->request);
        } catch (...) {
            p->error = std::current_exception();
        }
        // Set before the wake, so the thread finds its answer ready when it leaves its loop.
        p->done = true;
        if (auto w = p->waiter.lock()) w->wake();
    }
    g_showing = false;
}

DialogButton Dialogs::message(const QString& text, DialogIcon icon, DialogButtons buttons,
                              const QString& title) {
    DialogRequest r;
    r.kind = DialogKind::Message;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    r.title = title;
    return request(r).button;
}

bool Dialogs::askYesNo(const QString& text, DialogIcon icon, const QString& title) {
    // Closing the box with Escape also counts as No, so only a real Yes gives true.
    return message(text, icon, DialogButtons::YesNo, title) == DialogButton::Yes;
}

FolderItem Dialogs::selectFolder(const QString& title, const FolderItem& startFolder) {
    DialogRequest r;
    r.kind = DialogKind::SelectFolder;
    r.title = title;
    r.startFolder = startFolder;
    return request(r).item;
}

FolderItem Dialogs::openFile(const QString& title, const FolderItem& startFolder,
                             const QString& filter) {
    DialogRequest r;
    r.kind = DialogKind::OpenFile;
    r.title = title;
    r.startFolder = startFolder;
    r.filter = filter;
    return request(r).item;
}

FolderItem Dialogs::saveFile(const QString& title, const FolderItem& startFolder,
                             const QString& defaultName) {
    DialogRequest r;
    r.kind = DialogKind::SaveFile;
    r.title = title;
    r.startFolder = startFolder;
    r.defaultName = defaultName;
    return request(r).item;
}

QString Dialogs::displayText(const QString& text) {
    QString s = text;
    // The pairs go first: were single returns replaced before them, "a\r\nb" would come out with
    // two line breaks instead of one.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

DialogAnswer QtDialogs::show(const DialogRequest& r) {
    DialogAnswer a;
    QWidget* parent = QApplication::activeWindow();
    switch (r.kind) {
    case DialogKind::Message: {
        QMessageBox box(parent);
        box.setText(displayText(r.text));
        if (!r.title.isEmpty()) box.setWindowTitle(r.title);
        switch (r.icon) {
        case DialogIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case DialogIcon::Note:
            box.setIcon(QMessageBox::Information);
            break;
        case DialogIcon::Caution:
            box.setIcon(QMessageBox::Warning);
            break;
        case DialogIcon::Stop:
            box.setIcon(QMessageBox::Critical);
            break;
        case DialogIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        }
        switch (r.buttons) {
        case DialogButtons::OK:
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case DialogButtons::OKCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case DialogButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        }
        const int res = box.exec();
        switch (res) {
        case QMessageBox::Ok:
            a.button = DialogButton::OK;
            break;
        case QMessageBox::Yes:
            a.button = DialogButton::Yes;
            break;
        case QMessageBox::No:
            a.button = DialogButton::No;
            break;
        default: // Cancel, or the box closed by Escape
            // Each set of buttons gets an answer it really offers, so a caller that asked Yes/No
            // never has to handle Cancel.
            a.button = r.buttons == DialogButtons::YesNo ? DialogButton::No
                       : r.buttons == DialogButtons::OK  ? DialogButton::OK
                                                         : DialogButton::Cancel;
            break;
        }
        break;
    }
    case DialogKind::SelectFolder:
        a.item =
            itemFor(QFileDialog::getExistingDirectory(parent, r.title, startPath(r.startFolder)));
        break;
    case DialogKind::OpenFile:
        a.item = itemFor(
            QFileDialog::getOpenFileName(parent, r.title, startPath(r.startFolder), r.filter));
        break;
    case DialogKind::SaveFile: {
        QString start = startPath(r.startFolder);
        // With folder /home/a and name list.txt the dialog starts at /home/a/list.txt; without a
        // folder the name is passed alone.
        if (!r.defaultName.isEmpty())
            start = start.isEmpty() ? r.defaultName : start + QChar('/') + r.defaultName;
        a.item = itemFor(QFileDialog::getSaveFileName(parent, r.title, start));
        break;
    }
    }
    // File dialogs set only the item, so their button is derived from it: nil means Cancel,
    // anything else OK. A message keeps the button chosen above.
    a.button = r.kind == DialogKind::Message ? a.button
               : a.item.isNil()              ? DialogButton::Cancel
                                             : DialogButton::OK;
    return a;
}

// Goes through instance(), so a test's replacement receives these messages too.
void MsgBox(const QString& text) {
    Dialogs::instance().message(text);
}
