#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// What the recording fakes share: each call is written as words into a log, the test's own
// when it gives one (so that the calls to several fakes are seen in their order), and then
// onCall runs with those words (to throw, or to look at the program's state at the call).
class CallLog {
public:
    explicit CallLog(QStringList* log = nullptr) : log_(log ? log : &own_) {}
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    const QStringList& calls() const { return *log_; }
    int count(const QString& call) const { return int(log_->count(call)); }

    std::function<void(const QString& call)> onCall;

protected:
    void record(const QString& call) {
        log_->append(call);
        if (onCall) onCall(call);
    }

private:
    QStringList own_;
    QStringList* log_;
};
