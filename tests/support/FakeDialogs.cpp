/*
 * Plays the user's part in dialogs from a script. The queue functions append answers at the back,
 * and show takes one from the front for each request, after storing the request and running the
 * hook.
 */
#include "support/FakeDialogs.h"

FakeDialogs& FakeDialogs::global() {
    static FakeDialogs fake;
    return fake;
}

void FakeDialogs::queueButton(DialogButton b) {
    DialogAnswer a;
    a.button = b;
    answers_.push_back(a);
}

void FakeDialogs::queueItem(const FolderItem& item) {
    DialogAnswer a;
    a.item = item;
    a.button = item.isNil() ? DialogButton::Cancel : DialogButton::OK;
    answers_.push_back(a);
}

void FakeDialogs::queueAnswer(const DialogAnswer& a) {
    answers_.push_back(a);
}

QStringList FakeDialogs::messages() const {
    QStringList out;
    for (const auto& r : requests_)
        if (r.kind == DialogKind::Message) out << r.text;
    return out;
}

QString FakeDialogs::lastMessage() const {
    const QStringList m = messages();
    return m.isEmpty() ? QString() : m.last();
}

void FakeDialogs::clear() {
    requests_.clear();
    answers_.clear();
    onRequest_ = nullptr;
}

DialogAnswer FakeDialogs::show(const DialogRequest& r) {
    requests_.push_back(r);
    // Runs before the queue is examined, so the hook can still queue the answer to this very
    // request.
    if (onRequest_) onRequest_(r);
    DialogAnswer a;
    if (!answers_.empty()) {
        // A queued answer is returned whatever the request's kind, so the queue order must match
        // the order of the dialogs.
        std::swap(a, answers_.front());
        answers_.pop_front();
        return a;
    }
    if (r.kind == DialogKind::Message)
        a.button = r.buttons == DialogButtons::YesNo ? DialogButton::Yes : DialogButton::OK;
    else
        a.button = DialogButton::Cancel;
    return a;
}
