#pragma once
#include "platform/Launcher.h"
#include "platform/ProcessRunner.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// A process runner for tests: it records every command and gives scripted answers instead of
// running anything. ScopedFakeProcessRunner is installed while it lives.
//   ScopedFakeProcessRunner runner;
//   runner.answer("ping", 0, "1 packets transmitted, 1 received");
//   ... code under test ...
//   EXPECT_EQ(runner.callsOf("killall").size(), 2u);
class FakeProcessRunner : public Platform::ProcessRunner {
public:
    struct Call {
        QString program;
        QStringList arguments;
        int timeoutMs = 0;
    };

    FakeProcessRunner() = default;
    FakeProcessRunner(const FakeProcessRunner&) = delete;
    FakeProcessRunner& operator=(const FakeProcessRunner&) = delete;

    // Queues the answer to the next run of `program` (answers are used in the order queued).
    void answer(const QString& program, const Platform::ProcessResult& result);
    void answer(const QString& program, int exitCode, const QByteArray& output = {});
    // Answer used when nothing is queued for a program: by default started, exit code 0, no
    // output.
    void setDefaultAnswer(const Platform::ProcessResult& result) { defaultAnswer_ = result; }
    // Consulted before the queues; returning std::nullopt falls through to them.
    void setHandler(std::function<std::optional<Platform::ProcessResult>(const Call&)> h) {
        handler_ = std::move(h);
    }

    // The answer of a program that is not installed.
    static Platform::ProcessResult notFound();
    static Platform::ProcessResult exited(int exitCode, const QByteArray& output = {});

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsOf(const QString& program) const;
    void clearCalls() { calls_.clear(); }

    Platform::ProcessResult run(const QString& program, const QStringList& arguments,
                                int timeoutMs) override;

private:
    std::vector<Call> calls_;
    QMap<QString, std::deque<Platform::ProcessResult>> queued_;
    Platform::ProcessResult defaultAnswer_ = exited(0);
    std::function<std::optional<Platform::ProcessResult>(const Call&)> handler_;
};

// A launcher for tests: it records what would have been opened and opens nothing.
// ScopedFakeLauncher is installed while it lives.
class FakeLauncher : public Platform::Launcher {
public:
    enum class Kind { Document, DocumentWith, Url };
    struct Open {
        Kind kind;
        QString application; // DocumentWith only
        QString document;    // Document and DocumentWith
        QString url;         // Url only
        bool inFront = false;
    };

    FakeLauncher() = default;
    FakeLauncher(const FakeLauncher&) = delete;
    FakeLauncher& operator=(const FakeLauncher&) = delete;

    bool openDocument(const FolderItem& document) override;
    bool openDocumentWith(const FolderItem& application, const FolderItem& document,
                          bool inFront) override;
    bool openUrl(const QString& url) override;

    std::vector<Open> opens;
    bool result = true; // what every open answers
};

using ScopedFakeProcessRunner = ScopedOverride<FakeProcessRunner>;
using ScopedFakeLauncher = ScopedOverride<FakeLauncher>;
